// A dropped treasure's landing.
#include "GAME/Scenes/TreasureDrop.h"

#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Rendering/Renderer.h"
#include "GAME/Scenes/TreasureHunt.h"
#include "Tessera/Scripts/Achievements/TreasureObject.h"

namespace GAME::Scenes {

// Moves the treasure to the nearest walkable point, paints it, reports it to the hunt and then
// lets its body fall and bob. The root is moved before the hunt is told and stays there; only the
// body moves, in local space, so the treasure's position is the landing point even during the
// fall.
void TreasureDrop::Start() {
    Engine::NavMeshHit hit;
    if (runtime().system<Engine::NavigationSystem>().SamplePosition(transform().position(), searchRadius, hit))
        transform().SetPosition(hit.position);
    if (const auto* object = GetComponent<Tessera::Achievements::TreasureObject>(); object && object->treasure()) {
        const auto rarity = static_cast<std::size_t>(object->treasure()->rarity);
        // A rarity without a colour in the table keeps the template's paint.
        if (rarity < rarityColors.size())
            for (const auto& part : rarityParts)
                if (Engine::Renderer* renderer = part.get()) renderer->color = Engine::Color{rarityColors[rarity].r, rarityColors[rarity].g,
                                                                                             rarityColors[rarity].b, renderer->color.a};
    }
    if (TreasureHunt* h = hunt.get()) h->Dropped(*this);
    Update();
}

void TreasureDrop::Update() {
    Engine::Transform* part = body.get();
    if (!part) return;
    _t += Engine::Time::deltaTime();
    // A fall time of zero lands at once instead of dividing by zero. Halfway through the fall k is
    // 0.5, and a height of 7 leaves 5.25.
    const float k = fallTime > 0.0f ? std::min(_t / fallTime, 1.0f) : 1.0f;
    const float bob = landed() ? 0.12f * std::sin(_t * 4.0f) : 0.0f;
    part->SetLocalPosition({0.0f, height * (1.0f - k * k) + bob, 0.0f}); // falling faster as it comes
}

} // namespace GAME::Scenes
