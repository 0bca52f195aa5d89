// The components of the arcade demo's world: buildings painted in their owner's colour, mine
// badges, the mine the player can take, the computer's recruiting, pick-ups, the recruit panel,
// the worker on the navigation mesh and the factions' line. Scenes that grow the demo use them too.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Image;
class NavMeshAgent;
class Renderer;
class Text;
class TextMesh;
} // namespace Engine
namespace GAME::Core::Camera {
class CameraScript;
}
namespace GAME::Player {
class CharacterAnimator;
}
namespace GAME::Scripts::Buildings {
class Building;
class MineBuilding;
class WarriorBuilding;
} // namespace GAME::Scripts::Buildings
namespace GAME::Scripts::Factions {
class FactionController;
}
namespace Tessera::UI {
class ConfirmationSliderUI;
class HealthBarUI;
} // namespace Tessera::UI

namespace GAME::Scenes {

class ArcadeWallet;
class ArcadeZone;

// Paints its renderers, and its texts' colour and words ("Blue mine"), after the building's
// owner, so a building that changes hands changes colour.
class OwnerColour : public Engine::Behaviour {
public:
    Engine::Handle<Scripts::Buildings::Building> building;
    std::vector<Engine::Handle<Engine::Renderer>> renderers;
    std::vector<Engine::Handle<Engine::Text>> texts;
    std::string title; // shown after the owner's name

protected:
    void LateUpdate() override;
};

// A mine's badge: the income timer as a filling ring, and "+5" rising over the mine at each
// payment. It keeps the mine's own rhythm: both start on the first frame.
class MineView : public Engine::Behaviour {
public:
    static constexpr float kIncomeShown = 0.9f; // seconds the "+5" rises and fades

    Engine::Handle<Scripts::Buildings::MineBuilding> mine;
    Engine::Handle<Engine::Image> timer;
    Engine::Handle<Engine::TextMesh> income;
    float incomeHeight = 3.3f; // where the "+5" starts, units over the mine

protected:
    void Start() override;
    void Update() override;

private:
    float _started = 0.0f;
    float _shownAt = -1.0f;
    int _payments = 0;
};

// The computer's mine that the player takes by standing in its zone: every half second there
// it loses `damage` health; at 0 it belongs to the taker's faction and is whole again a moment
// later, when the emptied bar has hidden itself.
class CaptureSite : public Engine::Behaviour {
public:
    static constexpr float kTick = 0.5f;       // seconds between losses of health
    static constexpr float kRestoreAfter = 1.2f; // seconds from the capture to full health

    Engine::Handle<ArcadeZone> zone;
    Engine::Handle<Scripts::Buildings::MineBuilding> mine;
    Engine::Handle<Scripts::Factions::FactionController> taker, loser;
    Engine::Handle<Tessera::UI::HealthBarUI> bar;
    Engine::Handle<Engine::Text> message;
    int health = 60;
    int damage = 10;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Capture(Scripts::Buildings::MineBuilding& taken, Scripts::Factions::FactionController& faction);

    int _health = 0;
    float _since = 0.0f;
    float _restoreAt = -1.0f;
};

// The computer recruits a warrior whenever its money covers the price.
class RivalRecruiter : public Engine::Behaviour {
public:
    Engine::Handle<Scripts::Factions::FactionController> faction;
    Engine::Handle<Scripts::Buildings::WarriorBuilding> barracks;
    int price = 15;

protected:
    void Update() override;
};

// A coin or a gem: the character picks it up by walking into it.
class ArcadePickup : public Engine::Behaviour {
public:
    bool gem = false;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Tessera::ComponentInjection::ComponentInject<ArcadeWallet> _wallet;
    bool _taken = false;
};

// The barracks' recruit panel: a confirmed slide buys a warrior with the player's gold and
// zooms the camera in for a moment.
class Recruiter : public Engine::Behaviour {
public:
    Engine::Handle<Tessera::UI::ConfirmationSliderUI> slider;
    Engine::Handle<Scripts::Factions::FactionController> faction;
    Engine::Handle<Scripts::Buildings::WarriorBuilding> barracks;
    Engine::Handle<Engine::Text> result;
    Engine::Handle<Core::Camera::CameraScript> follow;
    int price = 10;

protected:
    void Start() override;

private:
    void Recruit();
};

// Builds the navigation mesh of its object's surface on the first frame.
class MapBaker : public Engine::Behaviour {
protected:
    void Start() override;
};

// A worker that its navigation agent walks between a mine and the barracks: it works a moment
// at the mine, carries the ore over, and goes back for more; its animator shows the load.
class Hauler : public Engine::Behaviour {
public:
    Engine::Vector3 mine, barracks; // world points in front of them
    float workSeconds = 1.2f;

protected:
    void Start() override;
    void Update() override;

private:
    void Go(Engine::Vector3 to);

    Engine::Handle<Engine::NavMeshAgent> _agent;
    Engine::Handle<Player::CharacterAnimator> _animator;
    float _workUntil = -1.0f;
    bool _toMine = true;
};

// The factions' line: gold, mines and warriors of each side.
class FactionsLine : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Text> text;
    Engine::Handle<Scripts::Factions::FactionController> blue, red;
    Engine::Handle<Scripts::Buildings::WarriorBuilding> blueBarracks, redBarracks;

protected:
    void LateUpdate() override;
};

} // namespace GAME::Scenes
