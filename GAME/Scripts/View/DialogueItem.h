// One pair of lines of the story dialogue: the enemy's line and the player's answer.
#pragma once

#include <string>

namespace GAME::View {

struct DialogueItem {
    std::string enemyText;
    std::string playerText;

    bool operator==(const DialogueItem&) const = default;
};

} // namespace GAME::View
