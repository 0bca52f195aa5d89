// A mine: earns money for its owner on a fixed timer.
#pragma once

#include "Engine/Core/Routine.h"
#include "GAME/Scripts/Buildings/Building.h"

namespace GAME::Scripts::Buildings {

// From its first frame on, every kIncomeInterval seconds of game time it pays kIncomePerWorker
// per worker to its owner, for as long as the mine lives; a mine without an owner earns nothing.
class MineBuilding : public Building {
public:
    static constexpr int kIncomePerWorker = 5;     // money per worker and payment
    static constexpr float kIncomeInterval = 2.0f; // seconds between payments

    [[nodiscard]] int workers() const { return _workers; }

protected:
    // One worker.
    void Awake() override { _workers = 1; }
    // Starts the income.
    void Start() override;

private:
    Engine::Routine Income();

    int _workers = 0;
};

} // namespace GAME::Scripts::Buildings
