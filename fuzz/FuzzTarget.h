// What the fuzz targets share: the check that makes a finding, and the whole target for a JSON
// data loader of the game, so that a new loader gets its target in a few lines:
//     extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
//         return Fuzz::DataLoader(data, size, "boards.json", [](const GAME::Scenes::DataFile& file) {
//             (void)GAME::Scenes::LoadBoards(file);
//         });
//     }
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "GAME/Scenes/DataFile.h"

namespace Fuzz {

// A broken promise of the code under test: reported and aborted on, which both libFuzzer and the
// replay count as a finding.
inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

inline std::string_view Text(const uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The input as the text of the data file `file`, given to `load`. A file the loader refuses must
// be refused with a DataError that names the file; anything else it throws, or a crash, is a finding.
template <class Load>
int DataLoader(const uint8_t* data, std::size_t size, const std::string& file, Load&& load) {
    try {
        GAME::Scenes::DataFile parsed(file, Text(data, size));
        load(parsed);
    } catch (const GAME::Scenes::DataError& error) {
        Check(std::string_view(error.what()).starts_with(file + ": "), "a data error names its file");
    }
    return 0;
}

} // namespace Fuzz
