// Fuzzes the [MS-NRBF] reader on arbitrary bytes: the generic parse, the typed reads of the
// framework's records and of the tests' game record with an enum field, and the JSON dump. Any
// crash, sanitizer report or failed check is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "Engine/Serialization/NrbfDump.h"
#include "Engine/Serialization/NrbfReader.h"
#include "Engine/Serialization/NrbfSerializer.h"
#include "Tessera/Scripts/Achievements/TreasureSaveData.h"
#include "Tessera/Entity/WorkerSaveData.h"
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace Engine::Nrbf;
    std::span<const uint8_t> bytes(data, size);
    Result<Document> doc = Parse(bytes);
    Check(doc.ok() || !doc.error().message.empty(), "an error says why");
    if (doc.ok()) Check(doc.value().Find(doc.value().rootId) != nullptr, "the root resolves");

    using Tessera::CreativeTracker::InputEventPoint;
    Result<std::vector<InputEventPoint>> points = DeserializeArray<InputEventPoint>(bytes);
    if (points.ok()) {
        // What was read writes back and reads again to the same records.
        Result<std::vector<InputEventPoint>> again = DeserializeArray<InputEventPoint>(SerializeArray<InputEventPoint>(points.value()));
        Check(again.ok() && again.value().size() == points.value().size(), "a read array round-trips");
    }
    (void)DeserializeObject<InputEventPoint>(bytes);
    (void)DeserializeArray<Tessera::Achievements::TreasureSaveData>(bytes);
    // A game's record with an enum field, which streams of the standard serializer box.
    using Samples::WorkerSaveData;
    Result<WorkerSaveData> worker = DeserializeObject<WorkerSaveData>(bytes);
    if (worker.ok()) {
        Result<WorkerSaveData> again = DeserializeObject<WorkerSaveData>(SerializeObject(worker.value()));
        Check(again.ok() && again.value().shift == worker.value().shift, "a read record round-trips");
    }
    (void)DeserializeArray<WorkerSaveData>(bytes);
    Result<std::string> json = DumpJson(bytes);
    Check(!json.ok() || doc.ok(), "only a valid stream dumps");
    return 0;
}
