// Physics costs: a board of coins on pins stepped in 2D, a character walking among boxes, trigger zones with many bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"

namespace {

using namespace Engine;

// Listens to every contact, as the coins of the puzzle do.
class ContactListener : public Behaviour {
public:
    int contacts = 0;

protected:
    void OnCollisionEnter2D(const Collision2D&) override { ++contacts; }
    void OnCollisionStay2D(const Collision2D&) override { ++contacts; }
};

// One fixed step of N coins piled on rows of pins, most of them touching something.
void BM_CoinBoardStep(benchmark::State& state) {
    Runtime runtime;
    const int coins = static_cast<int>(state.range(0));
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col) {
            GameObject& pin = runtime.CreateObject("pin");
            pin.transform().SetPosition({static_cast<float>(col) - 3.5f + 0.5f * static_cast<float>(row % 2),
                                         static_cast<float>(row) * 1.5f, 0.0f});
            pin.AddComponent<BoxCollider2D>(Vector2{0.6f, 0.1f});
        }
    GameObject& floor = runtime.CreateObject("cup");
    floor.transform().SetPosition({0.0f, -2.0f, 0.0f});
    floor.AddComponent<BoxCollider2D>(Vector2{20.0f, 0.5f});
    for (int i = 0; i < coins; ++i) {
        GameObject& coin = runtime.CreateObject("coin");
        coin.transform().SetPosition({static_cast<float>(i % 16) * 0.4f - 3.0f, 10.0f + static_cast<float>(i / 16) * 0.4f, 0.0f});
        coin.AddComponent<CircleCollider2D>(0.15f);
        coin.AddComponent<Rigidbody2D>(Rigidbody2DDef{.mass = 0.3f});
        coin.AddComponent<ContactListener>();
    }
    for (int i = 0; i < 150; ++i) runtime.Step(0.02f); // let the pile form
    for (auto _ : state) runtime.Step(0.02f);
    state.SetItemsProcessed(state.iterations() * coins);
}
BENCHMARK(BM_CoinBoardStep)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// One Move of a character walking at 10 units/s across a floor among N boxes, stepping at 50 Hz.
void BM_CharacterMove(benchmark::State& state) {
    Runtime runtime;
    const int boxes = static_cast<int>(state.range(0));
    GameObject& floor = runtime.CreateObject("floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>(Vector3{1000.0f, 1.0f, 1000.0f});
    for (int i = 0; i < boxes; ++i) {
        GameObject& box = runtime.CreateObject("box");
        box.transform().SetPosition({static_cast<float>(i % 20) * 5.0f - 50.0f, 0.5f, static_cast<float>(i / 20) * 5.0f + 2.0f});
        box.AddComponent<BoxCollider>();
    }
    GameObject& player = runtime.CreateObject("player");
    player.transform().SetPosition({0.0f, 1.08f, 0.0f});
    auto& controller = player.AddComponent<CharacterController>();
    runtime.Step(0.02f);
    float direction = 1.0f;
    for (auto _ : state) {
        if (std::fabs(player.transform().position().x) > 40.0f) direction = -direction;
        controller.Move({10.0f * 0.02f * direction, -4.0f * 0.02f, 0.0f});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterMove)->Arg(20)->Arg(400)->Unit(benchmark::kMicrosecond);

// One fixed step of the trigger pass with N moving bodies among N / 2 trigger zones.
void BM_TriggerZonesStep(benchmark::State& state) {
    Runtime runtime;
    const int bodies = static_cast<int>(state.range(0));
    for (int i = 0; i < bodies / 2; ++i) {
        GameObject& zone = runtime.CreateObject("zone");
        zone.transform().SetPosition({static_cast<float>(i) * 3.0f, 0.0f, 0.0f});
        zone.AddComponent<BoxCollider>(Vector3{2.0f, 2.0f, 2.0f}).SetIsTrigger(true);
    }
    std::vector<Transform*> movers;
    for (int i = 0; i < bodies; ++i) {
        GameObject& body = runtime.CreateObject("body");
        body.transform().SetPosition({static_cast<float>(i) * 1.5f, 0.0f, 0.0f});
        body.AddComponent<SphereCollider>(0.4f);
        body.AddComponent<Rigidbody>(true);
        movers.push_back(&body.transform());
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        for (Transform* m : movers) m->SetPosition(m->position() + Vector3{std::sin(t) * 0.05f, 0.0f, 0.0f});
        runtime.Step(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * bodies);
}
BENCHMARK(BM_TriggerZonesStep)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
