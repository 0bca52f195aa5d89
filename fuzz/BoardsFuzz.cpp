// Fuzzes the coin-puzzle boards' loader (boards.json) on any text.
#include "GAME/Scenes/MovePinBoards.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return Fuzz::DataLoader(data, size, "boards.json", [](const GAME::Scenes::DataFile& file) {
        const GAME::Scenes::PinBoards boards = GAME::Scenes::LoadPinBoards(file);
        Fuzz::Check(!boards.boards.empty(), "a loaded file has a board");
    });
}
