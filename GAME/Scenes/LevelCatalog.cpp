// Loading the levels.
#include "GAME/Scenes/LevelCatalog.h"

#include "GAME/Scenes/BattleMaps.h"
#include "GAME/Scenes/BattleScene.h"
#include "GAME/Scenes/DataFile.h"

namespace GAME::Scenes {
namespace {

// Turns the level data into definitions and stops at the first entry that breaks a rule.
// LoadLevels walks the levels and calls LoadWave for each wave; both resolve map names through
// MapNamed, which pairs the two lists by index, so map i must belong to template i. A name is
// unknown if no map has it or the template list ends before it. Errors are raised on the node that
// holds the bad value, so that the message can point there. GameLevels keeps the result for the
// game's own data.
Engine::TemplateRef MapNamed(const DataNode& node, const BattleMaps& maps, const std::vector<Engine::TemplateRef>& templates) {
    const std::string name = node.String();
    for (std::size_t i = 0; i < maps.maps.size() && i < templates.size(); ++i)
        if (maps.maps[i].name == name) return templates[i];
    node.Fail("no map \"" + name + "\" in maps.json");
}

// A wave's own map wins; without one, levelMap stays unset, which is accepted only when the level
// has default maps to fall back on.
Levels::WaveDefinition LoadWave(const DataNode& entry, bool hasDefaultMaps, const BattleMaps& maps,
                                const std::vector<Engine::TemplateRef>& templates, int enemySpawnPoints) {
    Levels::WaveDefinition wave;
    wave.waveName = entry["waveName"].String();
    wave.isNight = entry["isNight"].Bool();
    if (auto map = entry.Optional("levelMap")) wave.levelMap = MapNamed(*map, maps, templates);
    else if (!hasDefaultMaps) entry.Fail("names no levelMap and its level has no levelMapDefault");
    DataNode units = entry["waveInfo"];
    int enemies = 0;
    for (std::size_t k = 0; k < units.Size(); ++k) {
        DataNode u = units.At(k);
        Levels::UnitsInWave group;
        DataNode type = u["unitType"];
        auto parsed = Units::UnitTypeFromName(type.String());
        if (!parsed) type.Fail("unknown unit kind \"" + type.String() + "\"");
        group.unitType = *parsed;
        group.unitLevel = u["unitLevel"].Int(0, 1000);
        group.quantity = u["quantity"].Int(0, 1000);
        // Quantities are summed over all groups, as the checks below concern the whole wave: 3 of
        // one kind and 2 of another count as 5. A group of 0 passes if another group brings an
        // enemy.
        enemies += group.quantity;
        wave.waveInfo.push_back(group);
    }
    // A wave without enemies could never be won: the battle ends on the last enemy's death.
    if (enemies == 0) units.Fail("the wave has no enemy");
    // A wave with exactly as many enemies as spawn points is still accepted.
    if (enemies > enemySpawnPoints)
        units.Fail(std::to_string(enemies) + " enemies, but the battle field has " + std::to_string(enemySpawnPoints) +
                   " spawn points");
    return wave;
}

} // namespace

std::vector<Levels::Definition::LevelDefinition> LoadLevels(const DataFile& file, const BattleMaps& maps,
                                                            const std::vector<Engine::TemplateRef>& mapTemplates,
                                                            int enemySpawnPoints) {
    DataNode levels = file.root()["levels"];
    if (levels.Size() == 0) levels.Fail("needs at least one level");
    std::vector<Levels::Definition::LevelDefinition> result;
    for (std::size_t i = 0; i < levels.Size(); ++i) {
        DataNode entry = levels.At(i);
        Levels::Definition::LevelDefinition level;
        DataNode defaults = entry["levelMapDefault"];
        // The defaults are read before the waves because LoadWave has to know whether there are
        // any. The list may be empty, and then each wave of this level must name its own map.
        for (std::size_t m = 0; m < defaults.Size(); ++m) level.levelMapDefault.push_back(MapNamed(defaults.At(m), maps, mapTemplates));
        level.goldReward = entry["goldReward"].Int(0, 1'000'000'000);
        level.gemReward = entry["gemReward"].Int(0, 1'000'000'000);
        DataNode waves = entry["WaveDefinitions"];
        if (waves.Size() == 0) waves.Fail("needs at least one wave");
        for (std::size_t w = 0; w < waves.Size(); ++w)
            level.WaveDefinitions.push_back(
                LoadWave(waves.At(w), !level.levelMapDefault.empty(), maps, mapTemplates, enemySpawnPoints));
        result.push_back(std::move(level));
    }
    return result;
}

const std::vector<Levels::Definition::LevelDefinition>& GameLevels() {
    // Loaded on the first call. If loading throws, the static stays unset and the next call tries
    // again.
    static const std::vector<Levels::Definition::LevelDefinition> levels =
        LoadLevels(DataFile::Embedded("levels.json"), GameMaps(), GameMapTemplates(), kEnemySpawnPoints);
    return levels;
}

} // namespace GAME::Scenes
