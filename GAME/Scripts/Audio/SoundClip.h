// The game's sound effects and music tracks, each naming a group of recordings.
#pragma once

namespace GAME::Audio {

enum class SoundClip : int {
    Click1 = 0,
    StartBattle = 1,
    CoinCollision = 2,
    PopCoin = 3,
    SwordAttack = 4,
    StunSpell = 5,
    WinPopup = 6,
    HealSpell = 7,
    AddUnit = 8,
    BuyUnits = 9,
    FightButton = 10,
    ArcherAttack = 11,
    MovePin = 12,
    HeroAttack = 13,
    Upgrade = 14,
};
inline constexpr int kSoundClipCount = 15;

enum class MusicClip : int {
    Main = 0,
    MiniGame = 1,
    Battle = 2,
};
inline constexpr int kMusicClipCount = 3;

} // namespace GAME::Audio
