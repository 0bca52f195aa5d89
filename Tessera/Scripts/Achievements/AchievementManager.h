// The treasure book: a fixed list of treasures, a chance to drop one into the world, and the
// claimed state of each kept in "achievements.bsf" in the General save folder.
//
// When created (Awake, Init): each listed treasure gets a record (not claimed), the file's
// records replace those of treasures still listed (others are dropped), and one book entry per
// treasure is made from achievementUIPrefab under achievementUIWrapper, in list order.
// TryToSpawnTreasure (the game's call; the developer key S also makes it): unless a treasure is
// out already, the treasures are rolled once each from a random one onward, with wrap-around,
// each passing with its rarity's chance (Common 0.064, Rare 0.032, Legendary 0.024, Epic 0.016);
// the first that passes is made from treasurePrefab within ±10 units in x and z of treasurePoint.
// ClaimTreasure (the treasure object's, when the player walks in): the found pop-up shows it,
// its record and book entry become claimed, the manager may spawn again, and the file is written.
// A treasure destroyed otherwise than by its claim leaves the manager with a treasure out.
//
// The file holds exactly the listed treasures' records, in list order. A missing file starts
// every treasure unclaimed; so does one that holds something else, which is moved aside with one
// log line; one that cannot be read (no permission, an I/O error) is logged and never written
// over, so claims of this run then stay in memory.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Color.h"
#include "Tessera/Scripts/Achievements/IAchievementUI.h"
#include "Tessera/Scripts/Achievements/ITreasureObject.h"
#include "Tessera/Scripts/Achievements/Treasure.h"
#include "Tessera/Scripts/Achievements/TreasureFoundUI.h"
#include "Tessera/Scripts/Achievements/TreasureRarity.h"
#include "Tessera/Scripts/Achievements/TreasureSaveData.h"
#include "Tessera/Scripts/Basic/InterfaceHandle.h"

namespace Tessera::Achievements {

class AchievementManager : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Animator> popupAnimatorWrapper; // the book panel's animator, with a bool "show"
    Engine::Handle<TreasureFoundUI> treasureFoundUI;
    Engine::Handle<Engine::Transform> treasurePoint;       // centre of the spawn area
    Engine::TemplateRef achievementUIPrefab;               // one book entry; carries an IAchievementUI
    Engine::TemplateRef treasurePrefab;                    // the world treasure; carries an ITreasureObject
    Engine::Handle<Engine::Transform> achievementUIWrapper; // parent of the book entries
    std::vector<Engine::Color> rareColors;                 // main colour per rarity, by its value (4 entries)
    std::vector<Engine::Color> rareColorBackground;        // background colour per rarity, likewise
    std::vector<Treasure> treasures;                       // ids unique

    static constexpr int Show = Engine::Animator::StringToHash("show");
    static constexpr const char* kFileName = "achievements.bsf";
    static constexpr float kSpawnRadius = 10.0f; // world units in x and z around treasurePoint

    // Builds the book; runs once, when the component is created. Raises std::invalid_argument
    // for an id listed twice, before anything is built.
    void Init();
    // One try to drop a treasure into the world.
    void TryToSpawnTreasure();
    // Marks a listed treasure found, shows it and saves; throws what the file write throws.
    void ClaimTreasure(const Treasure& treasure);
    // Open and close the book (for its buttons).
    void ShowPopup();
    void HidePopup();
    void LoadAchievements();
    void SaveAchievements();
    // True with the treasure's rarity's chance, drawn from the engine's random generator.
    [[nodiscard]] bool TreasureWillSpawn(const Treasure& treasure);

    // The record of a listed treasure, or nothing for an id not in the list.
    [[nodiscard]] std::optional<TreasureSaveData> SaveDataOf(int id) const;
    // A treasure has been dropped and not claimed since.
    [[nodiscard]] bool treasureOut() const { return _treasureOut; }
    // The spawn chance of a rarity; 0 for a value outside TreasureRarity.
    [[nodiscard]] float Probability(TreasureRarity rarity) const;

protected:
    void Awake() override;
    void Update() override;

private:
    // One listed treasure: the list's copy, its record and its book entry, in list order.
    struct Entry {
        Treasure treasure;
        TreasureSaveData saveData;
        Basic::InterfaceHandle<IAchievementUI> ui;
    };

    [[nodiscard]] Engine::Color ColorOf(const std::vector<Engine::Color>& colors, TreasureRarity rarity) const;
    void Spawn(const Treasure& treasure);

    std::map<int32_t, std::size_t> _treasureById; // id -> index into _entries
    std::vector<Entry> _entries;                  // the records and book entries, in list order
    std::map<TreasureRarity, float> _probability;
    Basic::InterfaceHandle<ITreasureObject> _treasureObject; // the treasure last dropped
    bool _treasureOut = false;   // set by a spawn, cleared only by a claim
    bool _fileUnreadable = false; // the book's file could not be read: it is not written over
};

} // namespace Tessera::Achievements
