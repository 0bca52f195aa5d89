// The layers' include rules, the table of engine rows, and the reader of a source tree.
#include "Layers/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <string_view>
#include <utility>

namespace Layers {
namespace {

namespace fs = std::filesystem;

// The layers, bottom to top.
constexpr std::string_view kLayers[] = {"Engine", "Tessera", "GAME"};

struct Row {
    std::vector<std::string_view> modules;
    // Includes between modules of this row that the row allows: {from, to}.
    std::vector<std::pair<std::string_view, std::string_view>> within;
};

// The engine's modules, bottom to top (row 1 first), as the design's table "Engine modules,
// bottom to top" has them. A new module gets its row here.
const std::vector<Row>& EngineRows() {
    static const std::vector<Row> rows = {
        {{"Math", "Debug"}, {}},
        {{"Storage", "Random", "Input", "Serialization"}, {{"Serialization", "Storage"}}},
        // With Core, above it: what two modules of the next row share (the physics worlds'
        // contact ledger), so that they need not include each other.
        {{"Core", "Contacts"}, {{"Contacts", "Core"}}},
        {{"Events", "Tween", "Physics2D", "Physics", "Navigation", "Animation", "Audio", "Rendering"}, {}},
        {{"Particles", "UI"}, {}},
        {{"Window"}, {}},
    };
    return rows;
}

// Row number from 1, or 0 for a module the table lacks.
int RowOf(std::string_view module) {
    const auto& rows = EngineRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (std::find(rows[i].modules.begin(), rows[i].modules.end(), module) != rows[i].modules.end())
            return static_cast<int>(i) + 1;
    return 0;
}

bool AllowedWithinRow(int row, std::string_view from, std::string_view to) {
    const auto& within = EngineRows()[static_cast<std::size_t>(row - 1)].within;
    return std::find(within.begin(), within.end(), std::pair{from, to}) != within.end();
}

std::vector<std::string> Parts(const std::string& path) {
    std::vector<std::string> parts;
    for (const auto& part : fs::path(path).lexically_normal()) parts.push_back(part.generic_string());
    return parts;
}

// 0 Engine, 1 Tessera, 2 GAME; -1 for what lies outside the layers.
int LayerOf(const std::vector<std::string>& parts) {
    if (parts.size() < 2) return -1;
    for (std::size_t i = 0; i < std::size(kLayers); ++i)
        if (parts[0] == kLayers[i]) return static_cast<int>(i);
    return -1;
}

// The line without its comments; `inBlock` carries an open /* */ comment to the next line.
std::string WithoutComments(const std::string& line, bool& inBlock) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (inBlock) {
            if (line.compare(i, 2, "*/") == 0) {
                inBlock = false;
                ++i;
            }
        } else if (line.compare(i, 2, "/*") == 0) {
            inBlock = true;
            ++i;
            out.push_back(' ');
        } else if (line.compare(i, 2, "//") == 0) {
            break;
        } else if (line[i] == '"') { // a string: what looks like a comment inside it is not one
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) end = line.size() - 1;
            out.append(line, i, end - i + 1);
            i = end;
        } else {
            out.push_back(line[i]);
        }
    }
    return out;
}

// The included file relative to the root, or nothing for a header that is not the layers' own.
std::optional<std::string> Resolve(const fs::path& root, const std::string& file, char opening, const std::string& include) {
    std::string normal = fs::path(include).lexically_normal().generic_string();
    if (LayerOf(Parts(normal)) >= 0) return normal;
    if (opening != '"') return std::nullopt;
    fs::path beside = (root / fs::path(file).parent_path() / include).lexically_normal();
    std::error_code ec;
    if (!fs::is_regular_file(beside, ec)) return std::nullopt;
    std::string relative = beside.lexically_relative(root).generic_string();
    if (relative.rfind("..", 0) == 0) return std::nullopt;
    return relative;
}

bool IsSource(const fs::path& path) {
    static constexpr std::string_view kExtensions[] = {".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp"};
    const std::string ext = path.extension().string();
    return std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions);
}

} // namespace

std::optional<std::string> BrokenRule(const std::string& file, const std::string& target) {
    const std::vector<std::string> from = Parts(file), to = Parts(target);
    const int fromLayer = LayerOf(from), toLayer = LayerOf(to);
    if (fromLayer < 0 || toLayer < 0) return std::nullopt;
    if (toLayer > fromLayer)
        return std::string(kLayers[fromLayer]) + " never includes " + std::string(kLayers[toLayer]) +
               " (a layer includes only the layers below it: Engine, then Tessera, then GAME)";
    if (fromLayer != 0 || toLayer != 0) return std::nullopt;

    // Within the engine: module against module.
    if (from.size() < 3) return "an engine source lies in a module's folder (Engine/<Module>/), not in Engine/ itself";
    if (to.size() < 3) return "an engine header lies in a module's folder (Engine/<Module>/), not in Engine/ itself";
    const std::string& fromModule = from[1];
    const std::string& toModule = to[1];
    if (fromModule == toModule) return std::nullopt;
    const int fromRow = RowOf(fromModule), toRow = RowOf(toModule);
    auto noRow = [](const std::string& module) {
        return "module " + module + " has no row in the table of engine modules (tests/Layers/IncludeRules.cpp)";
    };
    if (fromRow == 0) return noRow(fromModule);
    if (toRow == 0) return noRow(toModule);
    if (toRow < fromRow) return std::nullopt;
    if (toRow == fromRow) {
        if (AllowedWithinRow(fromRow, fromModule, toModule)) return std::nullopt;
        return fromModule + " includes " + toModule + ", both on row " + std::to_string(fromRow) +
               ": a module includes none of its own row but what the row names (what two of them share "
               "goes into a module of its own on a row below)";
    }
    return fromModule + " (row " + std::to_string(fromRow) + ") includes " + toModule + " (row " + std::to_string(toRow) +
           "): a module includes only modules on rows below its own";
}

TreeReport CheckTree(const fs::path& root) {
    TreeReport report;
    std::vector<fs::path> files;
    for (std::string_view layer : kLayers) {
        const fs::path folder = root / layer;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const fs::path& path : files) {
        const std::string file = path.lexically_relative(root).generic_string();
        std::ifstream in(path);
        ++report.files;
        bool inBlock = false;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string code = WithoutComments(line, inBlock);
            std::smatch match;
            if (!std::regex_search(code, match, kInclude)) continue;
            const std::string include = match[2].str();
            std::optional<std::string> target = Resolve(root, file, match[1].str()[0], include);
            if (!target) continue;
            ++report.includes;
            if (std::optional<std::string> rule = BrokenRule(file, *target))
                report.violations.push_back({file, number, include, *rule});
        }
    }
    return report;
}

std::string Describe(const Violation& v) {
    return v.file + ":" + std::to_string(v.line) + ": #include \"" + v.include + "\": " + v.rule;
}

} // namespace Layers
