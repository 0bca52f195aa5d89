// Fuzzes the story dialogue's loader (dialogue.json) on any text.
#include "GAME/Scenes/DialogueView.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return Fuzz::DataLoader(data, size, "dialogue.json", [](const GAME::Scenes::DataFile& file) {
        const GAME::Scenes::DialogueLines lines = GAME::Scenes::LoadDialogueLines(file);
        Fuzz::Check(!lines.items.empty(), "a loaded file has a pair of lines");
    });
}
