// Loading the unit kinds.
#include "GAME/Scenes/UnitCatalog.h"

#include <array>

#include "GAME/Scenes/DataFile.h"

namespace GAME::Scenes {

// Turns the unit data into a list of kinds, checking each field as it is read. The first bad value
// ends the load with an error, so a caller gets a complete list or none. Kinds are ticked off by
// their enum value: a repeated one is refused while reading, a missing one after the last entry.
// GameUnitKinds() runs this on the embedded file and keeps the result.
std::vector<UnitKind> LoadUnitKinds(const DataFile& file) {
    DataNode units = file.root()["units"];
    std::vector<UnitKind> kinds;
    // Indexed by the enum's value, so the unit types must run from 0 to kUnitTypeCount - 1 without
    // gaps.
    std::array<bool, Units::kUnitTypeCount> seen{};
    for (std::size_t i = 0; i < units.Size(); ++i) {
        DataNode entry = units.At(i);
        UnitKind kind;
        Units::UnitsData::UnitDefinition& d = kind.definition;
        d.unitName = entry["unitName"].String();
        if (d.unitName.empty()) entry["unitName"].Fail("must not be empty");
        DataNode type = entry["unitType"];
        auto parsed = Units::UnitTypeFromName(type.String());
        if (!parsed) type.Fail("unknown unit kind \"" + type.String() + "\"");
        d.unitType = *parsed;
        bool& already = seen[static_cast<std::size_t>(d.unitType)];
        if (already) type.Fail("kind " + type.String() + " is defined twice");
        already = true;
        d.baseHP = entry["baseHP"].Int(1, 1'000'000);
        d.damage = entry["damage"].Int(0, 1'000'000);
        d.attackSpeed = entry["attackSpeed"].Float(0.05f, 60.0f);
        // The agent stops half a unit inside the reach, so the reach must exceed that.
        d.rangeAttack = entry["rangeAttack"].Float(0.6f, 100.0f);
        d.price = entry["price"].Int(1, 1'000'000);
        d.levelToUnlock = entry["levelToUnlock"].Int(1, 1000);

        DataNode look = entry["look"];
        std::string body = look["body"].String();
        if (body == "capsule") kind.look.body = UnitLook::Body::Capsule;
        else if (body == "box") kind.look.body = UnitLook::Body::Box;
        else look["body"].Fail("expected \"capsule\" or \"box\", is \"" + body + "\"");
        kind.look.height = look["height"].Float(0.2f, 10.0f);
        kind.look.radius = look["radius"].Float(0.05f, 3.0f);
        kind.look.weapon = look["weapon"].String();
        kind.look.moveSpeed = look["moveSpeed"].Float(0.1f, 50.0f);
        kind.look.playerColor = look["playerColor"].Color();
        kind.look.enemyColor = look["enemyColor"].Color();
        // The list keeps the file's order, which need not be the enum's: look a kind up by its
        // unitType, not by index.
        kinds.push_back(std::move(kind));
    }
    for (int k = 0; k < Units::kUnitTypeCount; ++k)
        if (!seen[static_cast<std::size_t>(k)])
            units.Fail("kind " + std::string(Units::UnitTypeName(static_cast<Units::UnitType>(k))) + " is missing");
    return kinds;
}

const std::vector<UnitKind>& GameUnitKinds() {
    // Loaded on the first call and kept until the program ends, so references to it stay valid. If
    // loading throws, nothing is kept and the next call tries again.
    static const std::vector<UnitKind> kinds = LoadUnitKinds(DataFile::Embedded("units.json"));
    return kinds;
}

} // namespace GAME::Scenes
