// Particle emission and simulation.
#include "Engine/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Particles/ParticleWorld.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/Shapes.h"

namespace Engine {

namespace {

bool Finite(float v) { return std::isfinite(v); }

// With `strict` set, min must lie above `lowest`; otherwise it may equal it. A `lowest` of
// -INFINITY leaves finiteness and max >= min as the only conditions.
void CheckRange(const char* field, FloatRange range, float lowest, bool strict) {
    bool low = strict ? range.min > lowest : range.min >= lowest;
    if (!Finite(range.min) || !Finite(range.max) || !low || range.max < range.min)
        throw std::invalid_argument(std::string("ParticleSystem: ") + field + " must be a range of numbers " +
                                    (strict ? "above " : "from ") + std::to_string(lowest) + " with max >= min");
}

void Check(const ParticleSystemDef& s) {
    auto fail = [](const std::string& what) { throw std::invalid_argument("ParticleSystem: " + what); };
    // Simulate relies on this: a looping cycle of length 0 would use up no time, and its loop
    // would never end.
    if (!Finite(s.duration) || s.duration <= 0.0f) fail("duration must be a positive number of seconds");
    CheckRange("startLifetime", s.startLifetime, 0.0f, true);
    CheckRange("startSpeed", s.startSpeed, -INFINITY, false);
    CheckRange("startSize", s.startSize, 0.0f, false);
    if (!Finite(s.emissionRate) || s.emissionRate < 0.0f) fail("emissionRate must be 0 or more particles per second");
    if (s.burstCount < 0) fail("burstCount must be 0 or more");
    if (!Finite(s.radius) || s.radius < 0.0f) fail("radius must be 0 or more");
    if (!Finite(s.coneAngle) || s.coneAngle < 0.0f || s.coneAngle > 90.0f) fail("coneAngle must be within 0..90 degrees");
    if (s.maxParticles < 0) fail("maxParticles must be 0 or more");
    if (!Finite(s.gravity.x) || !Finite(s.gravity.y) || !Finite(s.gravity.z)) fail("gravity must be finite");
}

} // namespace

ParticleSystem::~ParticleSystem() {
    if (_world) _world->Remove(*this);
}

void ParticleSystem::SetSettings(const ParticleSystemDef& settings) {
    // Throws before anything is assigned, so refused settings leave the current ones in force.
    Check(settings);
    _settings = settings;
    // A seed of 0 leaves the generator as it is. Any other restarts the sequence here and keeps
    // Emit from seeding over it.
    if (_settings.randomSeed != 0) {
        _random.Seed(_settings.randomSeed);
        _seeded = true;
    }
    // Drops from the end, where the newest particles are, since Emit appends and Simulate's
    // removal keeps the order.
    if (static_cast<int>(_particles.size()) > _settings.maxParticles) _particles.resize(_settings.maxParticles);
}

void ParticleSystem::Awake() {
    _world = &runtime().system<ParticleWorld>();
    _world->Add(*this);
}

void ParticleSystem::OnEnable() {
    Graphics::Of(runtime()).drawables().Add(*this, *this);
    if (_settings.playOnAwake) Play();
    else if (_world && isPlaying()) _world->Wake(*this); // played while disabled
}

void ParticleSystem::OnDisable() {
    Graphics::Of(runtime()).drawables().Remove(*this);
    Stop(ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnDestroy() {
    if (_world) _world->Remove(*this);
    // Keeps the destructor from removing this system a second time.
    _world = nullptr;
}

// Restarts the cycle and bursts at once; particles still alive stay. The Wake here also covers a
// burst of 0, for which Emit wakes nothing.
void ParticleSystem::Play() {
    _emitting = true;
    _cycleTime = 0.0f;
    _emitDebt = 0.0;
    Emit(_settings.burstCount);
    if (_world) _world->Wake(*this);
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    _emitting = false;
    _emitDebt = 0.0;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
}

// A range with equal ends takes no number from the generator, so widening one shifts all later
// draws of a seeded effect.
float ParticleSystem::Draw(FloatRange range) {
    return range.min == range.max ? range.min : _random.Range(range.min, range.max);
}

void ParticleSystem::Emit(int count) {
    // What doesn't fit is dropped, not postponed: with 95 alive of 100, a count of 10 emits 5.
    const int room = _settings.maxParticles - static_cast<int>(_particles.size());
    const int emitted = std::min(count, room);
    if (emitted > 0) {
        if (!_seeded) {
            // One sequence per effect, fixed by creation order, so runs repeat exactly.
            _random.Seed(static_cast<uint32_t>(instanceId() * 2654435761u) | 1u);
            _seeded = true;
        }
        // What every particle of the call shares, found once rather than per particle (hundreds
        // of effects may burst in one frame).
        const Transform& t = transform();
        const Emission from{t.position(), t.rotation(), std::cos(_settings.coneAngle * Mathf::Deg2Rad)};
        const std::size_t needed = _particles.size() + static_cast<std::size_t>(emitted);
        // Grows at least twofold, so that a steady trickle of small emissions doesn't reallocate
        // on each call.
        if (_particles.capacity() < needed) _particles.reserve(std::max(needed, 2 * _particles.capacity()));
        for (int i = 0; i < emitted; ++i) EmitOne(from);
        if (_world) _world->Wake(*this);
    }
}

void ParticleSystem::EmitOne(const Emission& from) {
    Vector3 direction = Vector3::up(), offset;
    switch (_settings.shape) {
    case ParticleShape::Point: break;
    case ParticleShape::Cone: {
        // Uniform over the cap of directions within coneAngle of up.
        const float cosMax = from.cosConeAngle;
        // Equal steps in the cosine cover equal areas of the sphere. An angle of 90 gives cosines
        // from 1 down to 0, a half sphere; an angle of 0 gives straight up.
        float cosTheta = 1.0f - _random.value() * (1.0f - cosMax);
        // Rounding could push the difference just below 0, and the root would then be NaN.
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = _random.value() * 2.0f * Mathf::PI;
        direction = {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        // The square root spreads the points evenly over the disc; without it they would crowd at
        // the centre.
        float r = _settings.radius * std::sqrt(_random.value());
        float at = _random.value() * 2.0f * Mathf::PI;
        offset = {r * std::cos(at), 0.0f, r * std::sin(at)};
        break;
    }
    case ParticleShape::Sphere:
        direction = _random.onUnitSphere();
        // The cube root does the same for the ball's volume. The offset lies along the direction,
        // so a positive speed leads away from the centre.
        offset = direction * (_settings.radius * std::cbrt(_random.value()));
        break;
    }
    Particle p;
    p.position = from.position + from.rotation * offset;
    // Speed, size and lifetime are drawn in this order; reordering them changes what a given seed
    // produces.
    p.velocity = from.rotation * direction * Draw(_settings.startSpeed);
    p.size = Draw(_settings.startSize);
    p.color = _settings.startColor;
    p.lifetime = Draw(_settings.startLifetime);
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    for (Particle& p : _particles) {
        p.age += deltaTime;
        p.velocity += _settings.gravity * deltaTime;
        p.position += p.velocity * deltaTime;
    }
    // Runs before emission, so the dead free their places under maxParticles, and new particles
    // first age in the next call.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    float remaining = deltaTime;
    // Splits the step at cycle ends. With duration 1, _cycleTime 0.75 and a looping step of 0.5,
    // the first pass takes 0.25 and bursts, the second takes the other 0.25 into the new cycle.
    while (_emitting && remaining > 0.0f) {
        const float left = _settings.duration - _cycleTime;
        const bool cycleEnds = remaining >= left;
        const float step = cycleEnds ? left : remaining;
        _cycleTime = cycleEnds ? _settings.duration : _cycleTime + step;
        remaining -= step;
        _emitDebt += static_cast<double>(_settings.emissionRate) * step;
        int owed = static_cast<int>(_emitDebt);
        // Carries the fraction over: 10 per second for 0.25 s owes 2.5, so 2 are emitted and 0.5
        // waits. Particles refused for lack of room are not owed again.
        _emitDebt -= owed;
        Emit(owed);
        if (cycleEnds) {
            if (_settings.looping) {
                _cycleTime = 0.0f;
                Emit(_settings.burstCount);
            } else {
                // Only emission ends; living particles run out their lifetimes.
                _emitting = false;
            }
        }
    }
}

void ParticleSystem::Draw(DrawList& list, const DrawContext& context) const {
    for (const Particle& p : _particles) {
        Color color = p.color;
        const float left = p.lifetime > 0.0f ? 1.0f - p.age / p.lifetime : 0.0f;
        // Fades out over the last third of life: at age 2.5 of 3, a sixth is left and alpha is
        // halved.
        color.a *= left < 1.0f / 3.0f ? left * 3.0f : 1.0f;
        // Spanned by the view's right and up axes, so the disc faces the viewer.
        const PlaneFrame frame{p.position, context.viewRight, context.viewUp};
        Shapes::Ellipse(list, frame, {}, {p.size * 0.5f, p.size * 0.5f}, 8, color);
    }
}

} // namespace Engine
