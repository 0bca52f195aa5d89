// One chapter of the chapter map: its page, its level points and the map pieces they reveal.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Handle.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
} // namespace Engine

namespace GAME::Chapters {

struct ChapterItem {
    std::string name;                                       // the chapter's title
    int chapterID = 0;                                      // its page in the scroll view
    Engine::Handle<Engine::RectTransform> levelWrapper;     // holds the hero marker in this chapter
    std::vector<Engine::Handle<Engine::Image>> levelPointsImage; // one point per level
    std::vector<Engine::Handle<Engine::GameObject>> levelMapImage; // one per level, shown once reached
};

} // namespace GAME::Chapters
