// The chapter map.
#include "GAME/Scripts/Chapters/ChapterManager.h"

#include <algorithm>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Text.h"
#include "GAME/Scripts/Basic/PlayerData.h"

namespace GAME::Chapters {

// Spreads the player's level over the chapters in list order, marking points until the level is
// used up, then places the marker, texts and scroll page for the chapter where that happens. At
// level 7 with two chapters of 5 points, the first marks 5 and leaves 2, and the second marks 2
// and becomes current. It only ever marks and shows, so nothing is reset.
void ChapterManager::Init() {
    if (chapterItems.empty()) return;
    const int level = _playerData->GetLevel();
    int remaining = level;
    for (const ChapterItem& chapter : chapterItems) {
        const int points = static_cast<int>(chapter.levelPointsImage.size());
        const int marked = std::min(remaining, points);
        for (int i = 0; i < marked; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (Engine::Image* point = chapter.levelPointsImage[at].get()) point->sprite = completedLevelSprite;
            if (at < chapter.levelMapImage.size())
                if (Engine::GameObject* piece = chapter.levelMapImage[at].get()) piece->SetActive(true);
        }
        remaining -= marked;
        // A level that exactly fills a chapter leaves 0 and stays there: level 5 of 5 points stops
        // here rather than opening the next.
        if (remaining > 0) continue;
        // The current chapter: the hero marker on its last marked point.
        Engine::RectTransform* hero = heroPointRectTransform.get();
        // At level 0 nothing is marked, so the marker is reparented but not moved.
        Engine::Image* last = marked > 0 ? chapter.levelPointsImage[static_cast<std::size_t>(marked - 1)].get() : nullptr;
        if (hero && chapter.levelWrapper) hero->transform().SetParent(&chapter.levelWrapper->transform());
        if (hero && last) {
            last->rectTransform().Sync();
            hero->transform().SetPosition(last->transform().position());
        }
        if (Engine::Text* title = chapterTitleText.get()) title->SetText(chapter.name);
        if (Engine::Text* text = levelText.get()) text->SetText("Level " + std::to_string(level));
        // Pages lie to the right, so chapterID 2 scrolls the content to x = -1900.
        if (Engine::ScrollRect* scroll = chapterScrollWrapper.get())
            if (Engine::RectTransform* content = scroll->content.get())
                content->SetAnchoredPosition({static_cast<float>(chapter.chapterID) * -kChapterPageWidth, 0.0f});
        return;
    }
}

} // namespace GAME::Chapters
