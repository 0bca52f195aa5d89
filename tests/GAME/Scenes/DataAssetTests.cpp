// The game's data assets: every shipped definition is valid, and bad files are refused clearly.
#include <gtest/gtest.h>

#include <set>

#include "GAME/Scenes/DataFile.h"
#include "GAME/Scenes/UnitCatalog.h"

using namespace GAME::Scenes;
using GAME::Units::UnitType;

namespace {

// The two sets catch duplicates: insert().second is false when the value is already present, so a
// repeated unit type or name fails at the second entry that carries it. The types go in as int.
TEST(UnitData, EveryShippedKindIsDefinedOnceWithUsableValues) {
    const auto& kinds = GameUnitKinds();
    ASSERT_EQ(kinds.size(), 6u);
    std::set<int> types;
    std::set<std::string> names;
    for (const UnitKind& kind : kinds) {
        const auto& d = kind.definition;
        SCOPED_TRACE(d.unitName);
        EXPECT_TRUE(types.insert(static_cast<int>(d.unitType)).second);
        EXPECT_TRUE(names.insert(d.unitName).second) << "names tell kinds apart on the cards";
        EXPECT_GT(d.baseHP, 0);
        EXPECT_GT(d.price, 0);
        EXPECT_GT(d.attackSpeed, 0.0f);
        // A reach of exactly 0.5 fails too, since the distance left to stop at would be 0.
        EXPECT_GT(d.rangeAttack - 0.5f, 0.0f) << "the agent stops half a unit inside the reach";
        EXPECT_GE(d.levelToUnlock, 1);
        EXPECT_FALSE(kind.look.weapon.empty());
    }
}

// Edits the embedded units.json at the first occurrence of `replaceFrom` only, so an edit lands in
// the first entry containing that text. The search is plain text: "price": 15 would also match the
// start of "price": 150. When nothing matches, EXPECT_NE reports it and replace() then throws
// std::out_of_range.
std::string UnitsWith(const std::string& replaceFrom, const std::string& replaceTo) {
    std::string text(EmbeddedDataFile("units.json"));
    std::size_t at = text.find(replaceFrom);
    EXPECT_NE(at, std::string::npos) << replaceFrom;
    return text.replace(at, replaceFrom.size(), replaceTo);
}

TEST(UnitData, BadFilesNameTheFileTheEntryAndTheField) {
    struct Case {
        std::string from, to, message;
    };
    // Each case makes one edit to a file that otherwise loads. The units[n] in a message depends
    // on the order of entries in units.json, so reordering them or changing a searched value means
    // updating the cases. The last edit renames the real array to "x", which keeps the JSON well
    // formed while "units" becomes a number.
    const Case cases[] = {
        {"\"baseHP\": 180", "\"baseHP\": \"lots\"", "units.json: units[1].baseHP: expected a whole number"},
        {"\"price\": 15", "\"price\": 0", "units.json: units[2].price: must lie in 1..1000000, is 0"},
        {"\"unitType\": \"Mage\"", "\"unitType\": \"Dragon\"", "units.json: units[3].unitType: unknown unit kind \"Dragon\""},
        {"\"unitType\": \"Mage\"", "\"unitType\": \"Archer\"", "units.json: units[3].unitType: kind Archer is defined twice"},
        {"\"rangeAttack\": 2.0,", "", "units.json: units[0].rangeAttack: missing"},
        {"\"enemyColor\": \"#e04a3c\"", "\"enemyColor\": \"red\"", "units.json: units[0].look.enemyColor: expected a colour like #rrggbb, is \"red\""},
        {"\"units\": [", "\"units\": 3, \"x\": [", "units.json: units: expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            LoadUnitKinds(DataFile("units.json", UnitsWith(c.from, c.to)));
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The first refusal comes from constructing the DataFile, the second from loading kinds out of
    // valid JSON, the third from looking up an embedded name.
    EXPECT_THROW(DataFile("units.json", "{ \"units\": [ "), DataError) << "not JSON";
    EXPECT_THROW(LoadUnitKinds(DataFile("units.json", R"({"units": []})")), DataError) << "kinds missing";
    EXPECT_THROW(DataFile::Embedded("nothing.json"), DataError);
}

} // namespace
