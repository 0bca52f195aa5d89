// The menu's chapter map: marks the levels done, stands the hero marker on the current one
// and turns to its chapter's page.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Rendering/Sprite.h"
#include "GAME/Scripts/Chapters/ChapterItem.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class RectTransform;
class ScrollRect;
class Text;
} // namespace Engine
namespace GAME::Basic {
class PlayerData;
}

namespace GAME::Chapters {

class ChapterManager : public Engine::Behaviour {
public:
    static constexpr float kChapterPageWidth = 950.0f; // scroll-content units per chapter page

    Engine::Handle<Engine::Text> chapterTitleText;
    Engine::Handle<Engine::Text> levelText;
    Engine::Handle<Engine::ScrollRect> chapterScrollWrapper;
    Engine::Handle<Engine::RectTransform> heroPointRectTransform; // the hero marker
    Engine::SpriteRef completedLevelSprite;
    std::vector<ChapterItem> chapterItems;

    // At player level L the first L level points, counted across the chapters, are marked (the
    // levels reached) and the marker stands on the L-th, the level the next battle plays, which
    // the level text names. Past the last point nothing more is updated.
    void Init();

protected:
    void Start() override { Init(); }

private:
    Tessera::ComponentInjection::ComponentInject<Basic::PlayerData> _playerData;
    int _chapterCount = 0; // not read by the logic
};

} // namespace GAME::Chapters
