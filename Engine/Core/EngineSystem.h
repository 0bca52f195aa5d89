// The base of the engine modules that the frame drives, and the one list of their step orders.
#pragma once

namespace Engine {

// Where each system runs within a step of the frame (Runtime.h): lower first. Every system's
// StepOrder() returns one of these, so the order of the modules is read in this one place.
namespace StepOrder {
inline constexpr int Tween = -400;      // tweens move their transforms before any system reads them
inline constexpr int Physics2D = -300;  // 2D bodies move and report their contacts
inline constexpr int Physics3D = -200;  // then 3D trigger zones and character controllers
inline constexpr int Navigation = -100; // agents move and write their objects' transforms
inline constexpr int Registry = 0;      // per-runtime state that does no step of its own
inline constexpr int Animation = 50;    // animators pose what has moved
inline constexpr int Particles = 100;   // effects follow their moved objects
inline constexpr int Audio = 200;       // sound plays what this frame started
inline constexpr int Graphics = 300;    // drawing sees the frame's final state
} // namespace StepOrder

// An engine module driven by the frame (see the frame order in Runtime.h). Within each step
// the systems run by increasing StepOrder(); systems made during a step join after it.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int StepOrder() const = 0;
    virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void AfterUpdate(float deltaTime) { (void)deltaTime; }
    virtual void EndOfFrame() {}
};

} // namespace Engine
