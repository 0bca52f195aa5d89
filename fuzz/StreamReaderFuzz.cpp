// Fuzzes the [MS-NRBF] reader on arbitrary bytes: the generic parse, the typed reads of the
// framework's records and of the tests' game record with an enum field, the direct record reader
// against the Document's records, and the JSON dump. Any crash, sanitizer report or failed check
// is a finding.
#include <cstdint>
#include <span>

#include "Engine/Serialization/NrbfDump.h"
#include "Engine/Serialization/NrbfReader.h"
#include "Engine/Serialization/NrbfRecordReader.h"
#include "Engine/Serialization/NrbfSerializer.h"
#include "Tessera/Scripts/Achievements/TreasureSaveData.h"
#include "Tessera/Entity/WorkerSaveData.h"
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"
#include "fuzz/FuzzTarget.h"

namespace {

using Fuzz::Check;

// Where the direct record reader takes the stream, the Document gives the same records.
template <Engine::Nrbf::Record T>
void CheckDirectReader(std::span<const uint8_t> bytes) {
    using namespace Engine::Nrbf;
    struct Sink final : detail::ArraySink {
        void Reserve(std::size_t count) override { records.reserve(count); }
        void* Add() override { return &records.emplace_back(); }
        void* At(std::size_t index) override { return &records[index]; }
        void Clear() override { records.clear(); }
        std::vector<T> records;
    };
    Sink direct;
    if (!detail::RecordReader::TryRead(T::NrbfClass(), bytes, direct)) {
        Check(direct.records.empty(), "a direct reader that gives up leaves no records");
        return;
    }
    Sink general;
    Check(!detail::DecodeArrayFromDocument(T::NrbfClass(), bytes, general), "what the direct reader takes, the Document takes");
    Check(SerializeArray<T>(direct.records) == SerializeArray<T>(general.records), "both readers give the same records");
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
    CheckDirectReader<InputEventPoint>(bytes);
    CheckDirectReader<Tessera::Achievements::TreasureSaveData>(bytes);
    CheckDirectReader<Samples::WorkerSaveData>(bytes);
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
