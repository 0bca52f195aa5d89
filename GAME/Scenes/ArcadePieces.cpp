// The components of the arcade demo's world.
#include "GAME/Scenes/ArcadePieces.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Debug/Log.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/ArcadeWallet.h"
#include "GAME/Scenes/ArcadeWorld.h"
#include "GAME/Scenes/ArcadeZone.h"
#include "GAME/Scripts/Buildings/MineBuilding.h"
#include "GAME/Scripts/Buildings/WarriorBuilding.h"
#include "GAME/Scripts/Core/Camera/CameraScript.h"
#include "GAME/Scripts/Factions/FactionController.h"
#include "GAME/Scripts/Player/CharacterAnimator.h"
#include "GAME/Scripts/Player/CharacterMechanics.h"
#include "Tessera/Scripts/UI/ConfirmationSliderUI.h"
#include "Tessera/Scripts/UI/HealthBarUI.h"

namespace GAME::Scenes {

using namespace Engine;
using Scripts::Buildings::Building;
using Scripts::Buildings::MineBuilding;
using Scripts::Buildings::WarriorBuilding;
using Scripts::Factions::ControlType;
using Scripts::Factions::FactionController;

namespace {
constexpr Color kGoldText = Color::FromBytes(255, 213, 74);
} // namespace

// Runs after the frame's Update calls, so a mine that CaptureSite hands over in Update is
// repainted in the same frame. A building without an owner, or a missing one, turns grey and shows
// the title alone.
void OwnerColour::LateUpdate() {
    const Building* b = building.get();
    const FactionController* owner = b ? b->Owner() : nullptr;
    const Color colour = owner ? FactionColor(owner->teamID) : Color::FromBytes(150, 150, 150);
    for (const auto& r : renderers)
        if (Renderer* renderer = r.get()) renderer->color = colour;
    // Texts take the owner's colour moved 55% of the way to white: a grey channel of 150 becomes
    // about 208.
    const Color light = Color::Lerp(colour, Color::white(), 0.55f);
    const std::string name = (owner ? FactionName(owner->teamID) + " " : std::string()) + title;
    for (const auto& t : texts)
        if (Text* label = t.get()) {
            label->color = light;
            label->text = name;
        }
}

void MineView::Start() { _started = Time::time(); }

void MineView::Update() {
    const MineBuilding* m = mine.get();
    if (!m) return;
    const float elapsed = Time::time() - _started;
    const float interval = MineBuilding::kIncomeInterval;
    // The small addend counts a payment when rounding leaves the quotient just under a whole
    // number, such as 2.99999. After 2.5 intervals this gives 2 payments, and the ring below is
    // half full.
    const int payments = static_cast<int>(std::floor(elapsed / interval + 1e-4f));
    if (Image* ring = timer.get()) ring->SetFillAmount(elapsed / interval - static_cast<float>(payments));
    // Payments that fall within one long frame share a single pop-up, which shows the amount of
    // one payment.
    if (payments > _payments) {
        _payments = payments;
        _shownAt = Time::time();
        if (TextMesh* text = income.get()) text->text = "+" + std::to_string(m->workers() * MineBuilding::kIncomePerWorker);
    }
    if (TextMesh* text = income.get()) {
        const float age = Time::time() - _shownAt;
        // A negative _shownAt means that no payment has come yet. An unowned mine still counts its
        // intervals, but its pop-up stays transparent. At an age of 0.45 s the text is half faded
        // and has risen 0.54 units.
        const bool shown = m->Owner() && _shownAt >= 0.0f && age < kIncomeShown;
        text->color = shown ? Color{kGoldText.r, kGoldText.g, kGoldText.b, 1.0f - age / kIncomeShown} : Color{0, 0, 0, 0};
        text->transform().SetLocalPosition({0, incomeHeight + age * 1.2f, 0});
    }
}

void CaptureSite::Start() {
    _health = health;
    if (auto* b = bar.get()) b->SetMaxHealth(health, 20);
}

void CaptureSite::Update() {
    MineBuilding* m = mine.get();
    FactionController* t = taker.get();
    // Once the taker owns the mine or a refill is pending, nothing more is drained, so Capture
    // can't run twice for one taking.
    if (!m || !t || m->Owner() == t || _restoreAt >= 0.0f) return;
    const ArcadeZone* z = zone.get();
    // Leaving the zone drops only the unfinished tick; health already lost stays lost. Zeroing
    // _since also makes the message appear again on the next visit.
    if (!z || !z->occupied()) {
        _since = 0.0f;
        return;
    }
    if (_since == 0.0f)
        if (Text* text = message.get()) text->text = "Taking the mine: stay by it until its health runs out";
    _since += Time::deltaTime();
    // A loop, because a slow frame can span several ticks: 1.2 s takes off two and carries 0.2 s
    // over. With 60 health and 10 damage, the mine falls after six ticks, or 3 s.
    while (_since >= kTick && _health > 0) {
        _since -= kTick;
        _health = std::max(0, _health - damage);
        if (auto* b = bar.get()) b->SetValue(static_cast<float>(_health));
    }
    if (_health == 0) Capture(*m, *t);
}

// The refill has its own method because Update returns early once the mine has changed hands. A
// negative _restoreAt means that none is due.
void CaptureSite::LateUpdate() {
    if (_restoreAt < 0.0f || Time::time() < _restoreAt) return;
    _restoreAt = -1.0f;
    _health = health;
    if (auto* b = bar.get()) b->SetValue(static_cast<float>(health));
}

// Appends to the new owner's list without looking for a duplicate, so it relies on Update's
// ownership check to be called once per capture.
void CaptureSite::Capture(MineBuilding& taken, FactionController& faction) {
    taken.AssignOwner(faction);
    // The faction lists follow, so that the panels count the mine with its new owner.
    if (FactionController* l = loser.get())
        l->buildings.erase(std::remove(l->buildings.begin(), l->buildings.end(), Handle<Building>(&taken)), l->buildings.end());
    faction.buildings.emplace_back(&taken);
    _restoreAt = Time::time() + kRestoreAfter;
    if (Text* text = message.get()) text->text = "The mine is yours: it pays your gold now";
}

void RivalRecruiter::Update() {
    FactionController* f = faction.get();
    WarriorBuilding* b = barracks.get();
    // SpendMoney comes last in the condition, so a missing barracks costs nothing. At most one
    // warrior is bought per frame.
    if (f && b && f->SpendMoney(price)) b->AddUnit();
}

void ArcadePickup::OnTriggerEnter(Collider& other) {
    // The collider may sit on a child of the character, hence the search through its parents.
    // Setting _taken before paying keeps a second contact from paying again; without a wallet the
    // pick-up stays in place.
    if (_taken || !other.GetComponentInParent<Player::CharacterMechanics>()) return;
    ArcadeWallet* wallet = _wallet.get();
    if (!wallet) return;
    _taken = true;
    if (gem) wallet->AddAmount<Gems>(1.0f, true);
    else wallet->AddAmount<Coins>(1.0f, true);
    Destroy(gameObject());
}

void Recruiter::Start() {
    Tessera::UI::ConfirmationSliderUI* s = slider.get();
    if (!s) return;
    // The slider's callbacks hold a handle rather than `this`, so one that fires after the
    // recruiter is gone does nothing.
    const Handle<Recruiter> self(this);
    s->Init(
        [self] {
            if (Recruiter* r = self.get()) r->Recruit();
        },
        [self] {
            if (Recruiter* r = self.get())
                if (Text* text = r->result.get()) text->text = "Keep sliding to the end...";
        });
}

void Recruiter::Recruit() {
    FactionController* f = faction.get();
    WarriorBuilding* b = barracks.get();
    // Both are checked before any gold is spent, so a payment is always followed by a warrior.
    if (!f || !b) return;
    Text* text = result.get();
    if (!f->SpendMoney(price)) {
        if (text) text->text = "<color=#FF8A80>Not enough gold: a warrior costs " + std::to_string(price) + "</color>";
        return;
    }
    b->AddUnit();
    if (text) text->text = "Recruited! Warriors in the barracks: " + std::to_string(b->unitsInBuilding());
    if (auto* camera = follow.get()) camera->SetZoom(1.35f, 0.5f, 1.5f);
}

void MapBaker::Start() {
    if (auto* surface = GetComponent<NavMeshSurface>()) {
        const NavMeshBuildResult built = surface->BuildNavMesh();
        if (!built.ok()) Debug::LogError("the arcade map has no navigation mesh: " + built.error);
    }
}

void Hauler::Start() {
    _agent = GetComponent<NavMeshAgent>();
    _animator = GetComponent<Player::CharacterAnimator>();
    // Go steers through _agent, so the agent has to be looked up first.
    Go(mine);
}

void Hauler::Update() {
    NavMeshAgent* agent = _agent.get();
    Player::CharacterAnimator* flags = _animator.get();
    if (!agent || !flags) return;
    // A non-negative _workUntil marks the working phase, during which arrival isn't tested. When
    // it ends, the load is shown and the worker sets off for the barracks.
    if (_workUntil >= 0.0f) {
        if (Time::time() < _workUntil) return;
        _workUntil = -1.0f;
        flags->PlayerWorking(false);
        flags->PlayerCarryingStatus(true);
        Go(barracks);
        return;
    }
    // A path still being computed doesn't count as arrival, and the worker must have almost
    // stopped as well as be near. With a stopping distance of 0.5, it has to be within 0.7 units.
    const bool arrived = !agent->pathPending() && agent->hasDestination() &&
                         agent->remainingDistance() <= agent->stoppingDistance() + 0.2f && agent->velocity().magnitude() < 0.1f;
    if (!arrived) return;
    if (_toMine) {
        flags->PlayerWorking(true);
        _workUntil = Time::time() + workSeconds;
    } else {
        flags->PlayerCarryingStatus(false);
        Go(mine);
    }
}

void Hauler::Go(Vector3 to) {
    // The leg is told by comparing the target with `mine`, so the two points must differ;
    // otherwise a trip to the barracks would be taken for one to the mine.
    _toMine = to == mine;
    if (NavMeshAgent* agent = _agent.get()) agent->SetDestination(to);
}

void FactionsLine::LateUpdate() {
    Text* t = text.get();
    if (!t) return;
    auto side = [](const FactionController* f, const WarriorBuilding* b, const char* colour) {
        // A missing faction leaves its line empty, while a missing barracks counts as 0 warriors.
        if (!f) return std::string();
        int mines = 0;
        for (const auto& building : f->buildings)
            if (dynamic_cast<const MineBuilding*>(building.get())) ++mines;
        return std::string("<color=") + colour + "><b>" + FactionName(f->teamID) +
               (f->controlType == ControlType::Player ? " (you)" : "") + "</b></color>  " + std::to_string(f->GetMoney()) +
               " gold \u00B7 " + Count(mines, "mine", "mines") + " \u00B7 " + Count(b ? b->unitsInBuilding() : 0, "warrior", "warriors");
    };
    t->text = side(blue.get(), blueBarracks.get(), "#6FA8FF") + "\n" + side(red.get(), redBarracks.get(), "#FF7A6E");
}

} // namespace GAME::Scenes
