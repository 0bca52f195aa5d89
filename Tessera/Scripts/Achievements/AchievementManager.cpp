// The treasure book: building it, drops, claims, and its file.
#include "Tessera/Scripts/Achievements/AchievementManager.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Input/Input.h"
#include "Engine/Random/Random.h"
#include "Tessera/Scripts/Basic/FileSystemIO.h"

namespace Tessera::Achievements {

using Basic::FileSystemIO;

// Ties a fixed list of treasures to their saved claims, their book entries and the one treasure
// that may lie in the world. Init has to run first, because it fills the id index and the entry
// list that drops, claims and saves all read. A drop picks an entry by chance and marks a treasure
// as out; a claim finds the entry by id, updates its record and book entry, clears that mark and
// saves the whole book. A load that cannot read its file, or cannot move a bad one aside, sets a
// flag that blocks every later save.
void AchievementManager::Awake() { Init(); }

void AchievementManager::Init() {
    // A rarity left out of this table gets chance 0 from Probability.
    _probability = {{TreasureRarity::Common, 0.064f},
                    {TreasureRarity::Rare, 0.032f},
                    {TreasureRarity::Legendary, 0.024f},
                    {TreasureRarity::Epic, 0.016f}};
    // Ids are checked before the index and entries are cleared, so a throw leaves both as they
    // were. A repeated id must not get through: emplace would keep the first index, and the second
    // entry could never be found by id.
    std::set<int32_t> ids;
    for (const Treasure& treasure : treasures)
        if (!ids.insert(treasure.id).second)
            throw std::invalid_argument("AchievementManager: treasure id " + std::to_string(treasure.id) + " is listed twice");
    _treasureById.clear();
    _entries.clear();
    for (const Treasure& treasure : treasures) {
        // The size before the push is the index the new entry is about to take, so the first
        // treasure maps to 0.
        _treasureById.emplace(treasure.id, _entries.size());
        _entries.push_back(Entry{treasure, TreasureSaveData(treasure.id), {}});
    }
    // Runs after the index is filled, because loading looks up ids in it, and before the book
    // entries are made, so that they show the loaded claims.
    LoadAchievements();
    std::set<TreasureRarity> uncoloured;
    // A rarity needs a colour in both lists, so the shorter one decides: with 4 and 3 colours,
    // rarity value 3 is reported. The set keeps it to one log line per rarity, however many
    // treasures share it.
    for (const Treasure& treasure : treasures)
        if (static_cast<std::size_t>(treasure.rarity) >= std::min(rareColors.size(), rareColorBackground.size()))
            uncoloured.insert(treasure.rarity);
    for (TreasureRarity rarity : uncoloured)
        Engine::Debug::LogError("AchievementManager: rareColors or rareColorBackground has no colour for rarity " +
                                std::to_string(static_cast<int32_t>(rarity)) + "; its treasures are shown white");
    Engine::Transform* wrapper = achievementUIWrapper.get();
    // Without a prefab or a parent no book entries are made, but the records are already in place,
    // so drops, claims and saves still work.
    if (!achievementUIPrefab || !wrapper) return;
    for (Entry& entry : _entries) {
        Engine::GameObject& made = runtime().Instantiate(achievementUIPrefab, wrapper->position(), wrapper->rotation(), wrapper);
        // Inactive ones too: a book panel is built hidden until it is opened.
        IAchievementUI* ui = made.GetComponentInChildren<IAchievementUI>(true);
        if (!ui) {
            Engine::Debug::LogError("AchievementManager: achievementUIPrefab carries no IAchievementUI");
            continue;
        }
        ui->SetData(entry.treasure.title, entry.treasure.sprite, entry.treasure.rarity, ColorOf(rareColors, entry.treasure.rarity),
                    ColorOf(rareColorBackground, entry.treasure.rarity));
        ui->SetClaimed(entry.saveData.claimed);
        // Kept so that ClaimTreasure can mark this entry later; an entry without a UI is skipped
        // there.
        entry.ui = ui;
    }
}

Engine::Color AchievementManager::ColorOf(const std::vector<Engine::Color>& colors, TreasureRarity rarity) const {
    // A negative rarity turns into a huge index here, so it fails the bounds test as well and
    // comes out white.
    const auto index = static_cast<std::size_t>(rarity);
    return index < colors.size() ? colors[index] : Engine::Color::white();
}

float AchievementManager::Probability(TreasureRarity rarity) const {
    auto found = _probability.find(rarity);
    return found == _probability.end() ? 0.0f : found->second;
}

// A draw of 0.03 passes for Common (0.064) and Rare (0.032) but not for Legendary (0.024) or Epic
// (0.016).
bool AchievementManager::TreasureWillSpawn(const Treasure& treasure) { return Engine::Random::value() < Probability(treasure.rarity); }

void AchievementManager::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::S)) TryToSpawnTreasure();
}

void AchievementManager::TryToSpawnTreasure() {
    // The empty test also keeps the modulo below from dividing by zero.
    if (_treasureOut || _entries.empty()) return;
    const int count = static_cast<int>(_entries.size());
    // The first treasure to pass ends the search, so a fixed start would favour the head of the
    // list. With 4 entries and a start of 2 the order is 2, 3, 0, 1. If none passes, nothing is
    // dropped.
    const int start = Engine::Random::Range(0, count);
    for (int i = 0; i < count; ++i) {
        const Treasure& treasure = _entries[static_cast<std::size_t>((start + i) % count)].treasure;
        if (!TreasureWillSpawn(treasure)) continue;
        Spawn(treasure);
        return;
    }
}

void AchievementManager::Spawn(const Treasure& treasure) {
    const Engine::Transform* point = treasurePoint.get();
    // Leaving here keeps _treasureOut false, so a later try can still drop a treasure.
    if (!point || !treasurePrefab) {
        Engine::Debug::LogError("AchievementManager: no treasurePoint or treasurePrefab to drop a treasure with");
        return;
    }
    // Two statements: x is drawn first.
    const float x = Engine::Random::Range(-kSpawnRadius, kSpawnRadius);
    const float z = Engine::Random::Range(-kSpawnRadius, kSpawnRadius);
    Engine::GameObject& made = runtime().Instantiate(treasurePrefab, point->position() + Engine::Vector3{x, 0.0f, z},
                                                     Engine::Quaternion::identity());
    ITreasureObject* object = made.GetComponentInChildren<ITreasureObject>();
    if (!object) {
        // The object just made is removed before the throw, so no unclaimable treasure stays in
        // the world, and _treasureOut is still false.
        runtime().Destroy(made);
        throw std::logic_error("AchievementManager: treasurePrefab carries no ITreasureObject");
    }
    _treasureObject = object;
    // Set before the object gets its data: if it claimed the treasure from within SetData, setting
    // the flag afterwards would undo the claim's reset and block further drops.
    _treasureOut = true;
    object->SetData(*this, treasure);
}

void AchievementManager::ClaimTreasure(const Treasure& treasure) {
    // The lookup goes by id alone, so the caller may pass its own copy of the treasure.
    auto found = _treasureById.find(treasure.id);
    if (found == _treasureById.end()) {
        Engine::Debug::LogError("AchievementManager: treasure " + std::to_string(treasure.id) + " is not in the book");
        return;
    }
    Entry& entry = _entries[found->second];
    if (TreasureFoundUI* popup = treasureFoundUI.get())
        popup->Show(treasure, ColorOf(rareColors, treasure.rarity), ColorOf(rareColorBackground, treasure.rarity));
    entry.saveData = TreasureSaveData(treasure.id, true);
    if (IAchievementUI* ui = entry.ui.get()) ui->SetClaimed(true);
    _treasureObject = nullptr;
    _treasureOut = false;
    // Saving comes last: if the write throws, the claim already stands in memory and new drops are
    // possible.
    SaveAchievements();
}

void AchievementManager::ShowPopup() {
    if (Engine::Animator* animator = popupAnimatorWrapper.get()) animator->SetBool(Show, true);
}

void AchievementManager::HidePopup() {
    if (Engine::Animator* animator = popupAnimatorWrapper.get()) animator->SetBool(Show, false);
}

void AchievementManager::LoadAchievements() {
    FileSystemIO::LoadResult<TreasureSaveData> found =
        FileSystemIO::TryLoad<TreasureSaveData>(FileSystemIO::SaveFolder::General, kFileName);
    switch (found.status) {
    // A first run ends here without a log line, and the unclaimed records made by Init stand.
    case FileSystemIO::LoadStatus::Missing: return;
    case FileSystemIO::LoadStatus::Unreadable:
        // It may hold good claims: keep it, and keep this run's claims in memory.
        _fileUnreadable = true;
        Engine::Debug::LogError("AchievementManager: cannot read " + found.path + " (" + found.reason +
                                "); every treasure starts unclaimed and the file is not written over");
        return;
    case FileSystemIO::LoadStatus::Unusable: {
        std::string error;
        // Moving the file away frees its name, so later claims can be saved to a new one. Only
        // when the move fails does the flag block saving, which keeps the old contents.
        std::optional<std::string> aside = FileSystemIO::MoveAside(FileSystemIO::SaveFolder::General, kFileName, error);
        if (!aside) {
            _fileUnreadable = true;
            Engine::Debug::LogError("AchievementManager: " + found.path + " cannot be loaded (" + found.reason + ") nor moved aside (" +
                                    error + "); every treasure starts unclaimed and the file is not written over");
            return;
        }
        Engine::Debug::LogError("AchievementManager: " + found.path + " cannot be loaded (" + found.reason + "); moved it to " + *aside +
                                " and every treasure starts unclaimed");
        return;
    }
    case FileSystemIO::LoadStatus::Loaded: break;
    }
    // Ids no longer in the list are skipped, and the next save leaves them out of the file. If an
    // id occurs twice, the later record wins.
    for (const TreasureSaveData& record : found.records) {
        auto listed = _treasureById.find(record.id);
        if (listed != _treasureById.end()) _entries[listed->second].saveData = record;
    }
}

void AchievementManager::SaveAchievements() {
    if (_fileUnreadable) {
        Engine::Debug::LogError(std::string("AchievementManager: not saving the treasure book over ") + kFileName +
                                ", which could not be read");
        return;
    }
    std::vector<TreasureSaveData> records;
    records.reserve(_entries.size());
    for (const Entry& entry : _entries) records.push_back(entry.saveData);
    (void)FileSystemIO::Save(records, FileSystemIO::SaveFolder::General, kFileName);
}

std::optional<TreasureSaveData> AchievementManager::SaveDataOf(int id) const {
    // The caller gets a copy, so changing it does not touch the book.
    auto found = _treasureById.find(id);
    if (found == _treasureById.end()) return std::nullopt;
    return _entries[found->second].saveData;
}

} // namespace Tessera::Achievements
