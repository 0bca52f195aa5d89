// TypewriterText: types the Text on its object out letter by letter at a set rate.
//
// ShowText replaces the text and starts typing it from the first letter; each frame's Update
// reveals floor(elapsed × lettersPerSecond) letters of game time (unscaled when asked). Tags of
// rich text are never typed: the text keeps them whole and only letters count. When the last
// letter shows, or on SkipTypewriter, the whole text shows and onTextShowed is raised once.
#pragma once

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Events/Event.h"

namespace Engine {

class Text;

class TypewriterText : public Component {
public:
    float lettersPerSecond = 40.0f;   // > 0; a larger rate types faster
    bool useUnscaledTime = false;     // type on while the game is paused
    Event<> onTextShowed;

    // Replaces the text and types it out from the start.
    void ShowText(const std::string& text);
    // Shows the whole text at once (when typing; otherwise nothing happens).
    void SkipTypewriter();
    bool isShowing() const { return _showing; }
    int visibleLetters() const { return _shown; }

protected:
    void Awake() override;
    void Update() override;

private:
    Text& target() const;
    void Finish();

    Text* _text = nullptr;
    bool _showing = false;
    double _elapsed = 0.0;
    int _shown = 0;
    int _total = 0;
};

} // namespace Engine
