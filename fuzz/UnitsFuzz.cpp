// Fuzzes the unit kinds' loader (units.json) on any text.
#include "GAME/Scenes/UnitCatalog.h"
#include "fuzz/FuzzTarget.h"

// Hands the fuzzer's bytes to LoadUnitKinds as units.json; a list that comes back must have as
// many entries as kUnitTypeCount, neither fewer nor more.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return Fuzz::DataLoader(data, size, "units.json", [](const GAME::Scenes::DataFile& file) {
        const std::vector<GAME::Scenes::UnitKind> kinds = GAME::Scenes::LoadUnitKinds(file);
        Fuzz::Check(kinds.size() == static_cast<std::size_t>(GAME::Units::kUnitTypeCount), "every kind exactly once");
    });
}
