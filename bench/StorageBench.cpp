// Save and load throughput of the framework's stream files: 100,000 InputEventPoint records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Serialization/NrbfSerializer.h"
#include "Tessera/Scripts/Basic/FileSystemIO.h"
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"

namespace {

using Tessera::Basic::FileSystemIO;
using Tessera::CreativeTracker::InputEventPoint;

// Both the generator and the load checks use this count, so a decoded array of another length is
// reported as an error.
constexpr int kPoints = 100000;

// A recording as a run of play makes it: a point per frame, a moving joystick, a key now and then.
std::vector<InputEventPoint> Recording() {
    std::vector<InputEventPoint> points;
    points.reserve(kPoints);
    for (int frame = 1; frame <= kPoints; ++frame) {
        // The x axis is a sawtooth that repeats every 200 frames: frame 1 gives -0.99, frame 199
        // gives 0.99 and frame 200 drops back to -1.0. The y axis stays at 0.5.
        InputEventPoint point(frame, Engine::Vector2{static_cast<float>(frame % 200) / 100.0f - 1.0f, 0.5f});
        if (frame % 10 == 0) point.keyCodes = std::vector<Engine::KeyCode>{Engine::KeyCode::Space};
        // This test comes second, so it wins where both match: frame 970 is a multiple of 10 and
        // of 97, and ends with A and S instead of Space.
        if (frame % 97 == 0) point.keyCodes = std::vector<Engine::KeyCode>{Engine::KeyCode::A, Engine::KeyCode::S};
        points.push_back(std::move(point));
    }
    return points;
}

// The recording is built before the loop, so its cost is not timed; allocating and freeing each
// stream is.
void BM_SerializeInputEventPoints(benchmark::State& state) {
    const std::vector<InputEventPoint> points = Recording();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> stream = Engine::Nrbf::SerializeArray<InputEventPoint>(points);
        bytes = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    // The points never change, so the size of the last stream stands for every iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["stream_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeInputEventPoints)->Unit(benchmark::kMillisecond);

void BM_DeserializeInputEventPoints(benchmark::State& state) {
    // Encoded once ahead of the loop, which leaves only decoding in the measured time.
    const std::vector<uint8_t> stream = Engine::Nrbf::SerializeArray<InputEventPoint>(Recording());
    for (auto _ : state) {
        auto points = Engine::Nrbf::DeserializeArray<InputEventPoint>(stream);
        if (!points || points.value().size() != kPoints) state.SkipWithError("the stream did not load");
        benchmark::DoNotOptimize(points.value().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_DeserializeInputEventPoints)->Unit(benchmark::kMillisecond);

// The same stream the general way, through a Document: what a layout that the direct record
// reader leaves alone costs.
void BM_DeserializeInputEventPointsFromDocument(benchmark::State& state) {
    // Gives the decoder untyped access to a typed vector. A pointer from Add or At lasts only
    // until the vector reallocates, which reserving the full count up front prevents.
    struct Sink final : Engine::Nrbf::detail::ArraySink {
        void Reserve(std::size_t count) override { records.reserve(count); }
        void* Add() override { return &records.emplace_back(); }
        void* At(std::size_t index) override { return &records[index]; }
        void Clear() override { records.clear(); }
        std::vector<InputEventPoint> records;
    };
    const std::vector<uint8_t> stream = Engine::Nrbf::SerializeArray<InputEventPoint>(Recording());
    for (auto _ : state) {
        // A new sink for each iteration starts empty; a reused one would need Clear, or the
        // records would pile up and the count check would fail.
        Sink sink;
        // The decoder's result is true in a condition when it fails, the opposite sense to the
        // result of DeserializeArray.
        if (Engine::Nrbf::detail::DecodeArrayFromDocument(InputEventPoint::NrbfClass(), stream, sink) || sink.records.size() != kPoints)
            state.SkipWithError("the stream did not load");
        benchmark::DoNotOptimize(sink.records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_DeserializeInputEventPointsFromDocument)->Unit(benchmark::kMillisecond);

// The whole FileSystemIO path: serializing, the temporary file, fsync and the rename; and back.
class SaveFolderFixture : public benchmark::Fixture {
public:
    // Google Benchmark calls this before each run of a benchmark, outside the timed loop. The
    // process id in the folder name keeps benchmarks running at the same time apart, and the
    // folder exists before the runtime is pointed at it.
    void SetUp(benchmark::State&) override {
        dir = std::filesystem::temp_directory_path() / ("skirmish-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.dataDir = dir});
        points = Recording();
    }
    void TearDown(benchmark::State&) override {
        // The runtime goes first, while its data folder still exists, so whatever it leaves there
        // is deleted too.
        runtime.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<InputEventPoint> points;
};

BENCHMARK_DEFINE_F(SaveFolderFixture, BM_FileSystemIOSave)(benchmark::State& state) {
    // Each iteration saves under the same name, so after the first one an existing file is
    // replaced.
    for (auto _ : state) FileSystemIO::Save(points, FileSystemIO::SaveFolder::CreativeTracker, "bench__1.iep");
    // The size is read from disk after the loop; file_size throws if no save produced the file.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() *
                                                 std::filesystem::file_size(dir / "Saves/CreativeTrackerFiles/bench__1.iep")));
}
// The define macro only supplies the body; this registration is what makes it run.
BENCHMARK_REGISTER_F(SaveFolderFixture, BM_FileSystemIOSave)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(SaveFolderFixture, BM_FileSystemIOLoad)(benchmark::State& state) {
    // TearDown deletes the folder after each run, so the file to load is written here, before
    // timing starts.
    FileSystemIO::Save(points, FileSystemIO::SaveFolder::CreativeTracker, "bench__1.iep");
    for (auto _ : state) {
        auto loaded = FileSystemIO::Load<InputEventPoint>(FileSystemIO::SaveFolder::CreativeTracker, "bench__1.iep");
        if (!loaded) state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(loaded->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() *
                                                 std::filesystem::file_size(dir / "Saves/CreativeTrackerFiles/bench__1.iep")));
}
BENCHMARK_REGISTER_F(SaveFolderFixture, BM_FileSystemIOLoad)->Unit(benchmark::kMillisecond);

} // namespace
