// The mission list: start-up, the change check and the panel.
#include "Tessera/Scripts/Achievements/MissionManager.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/PlayerPrefs.h"

namespace Tessera::Achievements {

using Engine::PlayerPrefs;

// Restores the missions found on this object from the key-value store, gives them list entries and
// writes back later changes. Awake sets level and progress before Init, which derives the amount
// from the level and may complete the mission. Update then compares each mission with the values
// last noted and saves only those that differ. A marker goes on when a mission is already complete
// at start-up and off when the panel is closed.
void MissionManager::Awake() {
    _missions.clear();
    for (MissionBase* mission : GetComponents<MissionBase>()) {
        // Levels never go down: a negative one can only come from a damaged store.
        const int level = std::max(PlayerPrefs::GetInt(LevelKey(mission->saveId), 0), 0);
        const int progress = PlayerPrefs::GetInt(ProgressKey(mission->saveId), 0);
        mission->SetLevel(level);
        mission->SetProgress(progress);
        // Notes the progress as stored, before Init can cap it: a stored 700 against an amount of
        // 500 becomes 500, which the next check sees as a change and saves.
        _missions.push_back(Tracked{mission, progress, level});
        if (Engine::Transform* wrapper = missionUIWrapper.get(); wrapper && missionUIPrefab) {
            Engine::GameObject& entry = runtime().Instantiate(missionUIPrefab, wrapper->position(), wrapper->rotation(), wrapper);
            // Inactive ones too: a mission panel is built hidden until it is opened.
            IMissionUI* ui = entry.GetComponentInChildren<IMissionUI>(true);
            if (!ui) Engine::Debug::LogError("MissionManager: missionUIPrefab carries no IMissionUI");
            // Has to come before Init, which fills the entry through this pointer.
            mission->SetUI(ui);
        }
        mission->Init();
        if (mission->amountNeeded() > 0 && mission->Progress() >= 1.0f) NotifyStatus(true);
    }
}

void MissionManager::Update() {
    _saveTimer -= Engine::Time::deltaTime();
    if (_saveTimer > 0.0f) return;
    // Changes are polled, not saved at once, so progress made several times within one interval
    // costs a single write per key.
    _saveTimer = kCheckInterval;
    for (Tracked& tracked : _missions) {
        MissionBase* mission = tracked.mission.get();
        // Level is compared too, since a claim can leave the progress equal to the noted value.
        if (!mission || (mission->GetProgress() == tracked.progress && mission->Level() == tracked.level)) continue;
        tracked.progress = mission->GetProgress();
        tracked.level = mission->Level();
        SaveMission(*mission);
    }
}

void MissionManager::ShowPopup() {
    if (Engine::Animator* animator = popupAnimatorWrapper.get()) animator->SetBool(Show, true);
}

void MissionManager::HidePopup() {
    if (Engine::Animator* animator = popupAnimatorWrapper.get()) animator->SetBool(Show, false);
    NotifyStatus(false);
}

void MissionManager::NotifyStatus(bool status) {
    if (Engine::GameObject* marker = notifyWrapper.get()) marker->SetActive(status);
}

void MissionManager::SaveMission(MissionBase& mission) {
    PlayerPrefs::SetInt(LevelKey(mission.saveId), mission.Level());
    PlayerPrefs::SetInt(ProgressKey(mission.saveId), mission.GetProgress());
}

std::vector<MissionBase*> MissionManager::missions() const {
    std::vector<MissionBase*> live;
    for (const Tracked& tracked : _missions)
        if (MissionBase* mission = tracked.mission.get()) live.push_back(mission);
    return live;
}

} // namespace Tessera::Achievements
