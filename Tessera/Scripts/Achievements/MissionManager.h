// The mission list: the missions on this component's object, their list entries, and their
// level and progress in the key-value store.
//
// When created (Awake), for each MissionBase on its own object, in component order: level and
// progress are read from "Mission_<saveId>_Level" and "Mission_<saveId>_Progress" (0 when
// absent; a stored level below 0 reads as 0), an entry is made from missionUIPrefab under
// missionUIWrapper and given to the mission, the mission's Init fixes its amount and fills the
// entry, and a mission already complete shows the ready-to-claim marker (notifyWrapper).
// Every 2 seconds of game time, from the first frame on, a mission whose progress or level
// differs from what was last written gets both written again (so a claim is saved even when
// the check never saw the progress that completed it).
#pragma once

#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Core/Transform.h"
#include "Tessera/Scripts/Achievements/MissionBase.h"

namespace Tessera::Achievements {

class MissionManager : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Animator> popupAnimatorWrapper; // the mission panel's animator, with a bool "show"
    Engine::TemplateRef missionUIPrefab;                   // one list entry; carries an IMissionUI
    Engine::Handle<Engine::GameObject> notifyWrapper;      // the ready-to-claim marker
    Engine::Handle<Engine::Transform> missionUIWrapper;    // parent of the list entries

    static constexpr int Show = Engine::Animator::StringToHash("show");
    static constexpr float kCheckInterval = 2.0f; // seconds of game time between change checks

    [[nodiscard]] static std::string LevelKey(int saveId) { return "Mission_" + std::to_string(saveId) + "_Level"; }
    [[nodiscard]] static std::string ProgressKey(int saveId) { return "Mission_" + std::to_string(saveId) + "_Progress"; }

    // Open the panel; close it, which also hides the marker.
    void ShowPopup();
    void HidePopup();
    // Shows or hides the ready-to-claim marker.
    void NotifyStatus(bool status);
    // Writes the mission's level and progress to its two keys.
    void SaveMission(MissionBase& mission);

    [[nodiscard]] std::vector<MissionBase*> missions() const;

protected:
    void Awake() override;
    void Update() override;

private:
    // One mission and what was last written for it (or read at start-up).
    struct Tracked {
        Engine::Handle<MissionBase> mission;
        int progress = 0;
        int level = 0;
    };

    std::vector<Tracked> _missions; // in the engine's component order
    float _saveTimer = 0.0f;        // seconds to the next change check
};

} // namespace Tessera::Achievements
