// A repository that writes its file at most once per interval of game time.
//
// It has no timer of its own: a change refused by the interval test is written only by a later
// SaveAll, SetItemData, DeleteItem or InstantSaveAll. As the last save time starts at 0, no
// throttled write happens before game time reaches the interval.
#pragma once

#include "Engine/Core/Time.h"
#include "Tessera/Scripts/Entity/EntityRepository.h"

namespace Tessera::Entity {

template <class TSave>
class TimedEntityRepository : public EntityRepository<TSave> {
public:
    using SaveFolder = typename EntityRepository<TSave>::SaveFolder;

    // minSaveInterval: least game time between two writes, in seconds (>= 0).
    TimedEntityRepository(SaveFolder saveFolder, std::string fileName, float minSaveInterval)
        : EntityRepository<TSave>(saveFolder, std::move(fileName)), _minSaveInterval(minSaveInterval) {}

    // Game time of the last write (or write attempt that passed the interval test).
    [[nodiscard]] float LastSaveTime() const { return _lastSaveTime; }

    // Writes when at least the interval has passed since the last write; otherwise nothing.
    void SaveAll() override {
        const float now = Engine::Time::time();
        if (now - _lastSaveTime < _minSaveInterval) return;
        EntityRepository<TSave>::SaveAll();
        _lastSaveTime = now;
    }

    // Writes now, whatever the interval.
    void InstantSaveAll() {
        EntityRepository<TSave>::SaveAll();
        _lastSaveTime = Engine::Time::time();
    }

    void SetItemData(std::shared_ptr<TSave> saveData, bool invalidate) override {
        EntityRepository<TSave>::SetItemData(std::move(saveData), invalidate);
        SaveAll();
    }

    void DeleteItem(const TSave& saveData, bool invalidate) override {
        EntityRepository<TSave>::DeleteItem(saveData, invalidate);
        SaveAll();
    }

private:
    const float _minSaveInterval;
    float _lastSaveTime = 0.0f;
};

} // namespace Tessera::Entity
