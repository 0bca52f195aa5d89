// The saved state of one treasure of the treasure book: its id and whether it was found.
#pragma once

#include <cstdint>

#include "Engine/Serialization/NrbfClass.h"

namespace Tessera::Achievements {

// A value type in the book's file ("achievements.bsf"): an array of these is written with its
// items inline.
struct TreasureSaveData {
    int32_t id = 0;
    bool claimed = false;

    TreasureSaveData() = default;
    explicit TreasureSaveData(int32_t id_) : id(id_) {}
    TreasureSaveData(int32_t id_, bool claimed_) : id(id_), claimed(claimed_) {}

    bool operator==(const TreasureSaveData&) const = default;

    static const Engine::Nrbf::ClassTable<TreasureSaveData>& NrbfClass();
};

} // namespace Tessera::Achievements
