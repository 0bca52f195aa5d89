// A dropped treasure's landing: it comes down from the sky onto the nearest walkable point of
// the map, so that one rolled into a wall, a building or beyond the field can still be walked
// to, and then bobs in its rarity's colour until it is found.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Renderer;
}

namespace GAME::Scenes {

class TreasureHunt;

// On the treasure template, beside the kit's TreasureObject.
class TreasureDrop : public Engine::Behaviour {
public:
    Engine::Handle<TreasureHunt> hunt;    // told where the treasure lies
    Engine::Handle<Engine::Transform> body; // the part that falls and bobs
    std::vector<Engine::Handle<Engine::Renderer>> rarityParts; // painted in the rarity's colour
    std::vector<Engine::Color> rarityColors; // by the rarity's value
    float height = 7.0f;     // world units it falls
    float fallTime = 0.5f;   // seconds
    float searchRadius = 14.0f; // world units around the drop for a walkable point

    [[nodiscard]] bool landed() const { return _t >= fallTime; }

protected:
    void Start() override;
    void Update() override;

private:
    float _t = 0.0f;
};

} // namespace GAME::Scenes
