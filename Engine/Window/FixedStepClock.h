// The window's clock: real time in, a whole number of fixed logic steps out.
#pragma once

namespace Engine {

// Turns the real time between drawn frames into fixed steps of the game's logic, as fixed-step
// games do: time accumulates, each full step is taken out and run, the remainder waits for the
// next frame. So the logic always advances by the same step whatever the display does, and a
// seed with the same input plays the same game in a window and headless.
// A frame that finds more than `maxSteps` steps due (the machine stalled, the window was
// dragged) runs that many and drops the rest: the game slows down instead of spiralling.
class FixedStepClock {
public:
    // `step`: seconds of one logic step, > 0. `maxSteps`: steps run per frame at most, >= 1.
    explicit FixedStepClock(double step = 1.0 / 60.0, int maxSteps = 8) : _step(step), _maxSteps(maxSteps) {}

    // Adds `elapsed` real seconds (negative counts as 0) and returns the steps to run now.
    [[nodiscard]] int Advance(double elapsed) {
        _pending += elapsed > 0.0 ? elapsed : 0.0;
        int steps = static_cast<int>(_pending / _step);
        if (steps > _maxSteps) {
            steps = _maxSteps;
            _pending = 0.0;
        } else {
            _pending -= steps * _step;
        }
        return steps;
    }

    // Seconds until the next step is due.
    [[nodiscard]] double untilNextStep() const { return _step - _pending; }
    [[nodiscard]] double step() const { return _step; }
    void SetStep(double step) { _step = step; }

private:
    double _step;
    int _maxSteps;
    double _pending = 0.0;
};

} // namespace Engine
