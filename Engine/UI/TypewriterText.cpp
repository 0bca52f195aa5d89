// The typewriter animator.
#include "Engine/UI/TypewriterText.h"

#include <cmath>
#include <stdexcept>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/RichText.h"
#include "Engine/UI/Text.h"

namespace Engine {

// Reveals a label by raising its letter limit. ShowText resets the counters, Update turns elapsed
// time into a letter count, and Finish, reached from Update or SkipTypewriter, lifts the limit and
// raises the event.
void TypewriterText::Awake() { _text = GetComponent<Text>(); }

Text& TypewriterText::target() const {
    Text* text = _text ? _text : GetComponent<Text>();
    if (!text) throw std::logic_error("TypewriterText on " + name() + " needs a Text on the same object");
    return *text;
}

void TypewriterText::ShowText(const std::string& value) {
    Text& text = target();
    text.text = value;
    text.maxVisibleCharacters = 0;
    _total = RichText::VisibleLength(value, text.richText);
    _shown = 0;
    _elapsed = 0.0;
    _showing = true;
}

void TypewriterText::SkipTypewriter() {
    if (_showing) Finish();
}

void TypewriterText::Finish() {
    // Cleared before the event, so a listener may call ShowText at once and the new typing stands.
    _showing = false;
    _shown = _total;
    target().maxVisibleCharacters = -1;
    onTextShowed.Invoke();
}

void TypewriterText::Update() {
    if (!_showing) return;
    const TimeState& time = runtime().time();
    _elapsed += useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    double rate = lettersPerSecond > 0.0f ? lettersPerSecond : 1.0f;
    // A hair of slack, so that 10 frames of 0.1 s at 10 letters per second make 10 letters.
    int letters = static_cast<int>(std::floor(_elapsed * rate + 1e-6));
    _shown = letters < _total ? letters : _total;
    // An empty text has a total of 0 and so finishes on the first Update.
    if (_shown >= _total) {
        Finish();
        return;
    }
    target().maxVisibleCharacters = _shown;
}

} // namespace Engine
