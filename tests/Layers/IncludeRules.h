// IncludeRules: the direction the layers' #includes must take, and a reader that checks every
// #include of a source tree against it.
//
// The layers, bottom to top: Engine, Tessera, GAME; a layer never includes one above it. Within
// Engine, a module (Engine/<Module>/) includes only modules on rows below its own, or the
// modules its row names; the rows are the table in IncludeRules.cpp.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Layers {

struct Violation {
    std::string file;                // relative to the source root, with '/'
    int line = 0;                    // 1-based
    std::string include;             // as written between the quotes or brackets
    std::string rule;                // the rule broken, in words
};

struct TreeReport {
    std::vector<Violation> violations;
    int files = 0;                   // sources read
    int includes = 0;                // #includes of the layers' own headers checked
};

// The rule broken when `file` includes `target` (both relative to the source root, with '/'),
// or nothing when the include goes the layers' way. Paths outside the three layers are not ours.
[[nodiscard]] std::optional<std::string> BrokenRule(const std::string& file, const std::string& target);

// Reads every source under root/Engine, root/Tessera and root/GAME. A quoted include is taken
// from the root when it starts with a layer's folder, else from the including file's folder
// when it exists there; an include of anything else (system and library headers) is skipped,
// and so is what comments hide.
[[nodiscard]] TreeReport CheckTree(const std::filesystem::path& root);

// "file:line: #include "target": rule".
[[nodiscard]] std::string Describe(const Violation& violation);

} // namespace Layers
