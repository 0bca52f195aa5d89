// The framework's records against the standard binary serializer (the C# peer run on mono):
// each side reads what the other wrote, field by field.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>
#include <fstream>
#include <limits>

#include "Engine/Core/Runtime.h"
#include "Support/RecordText.h"
#include "Support/TempFolder.h"
#include "Tessera/Entity/WorkerSaveData.h"
#include "Tessera/Scripts/Achievements/AchievementManager.h"
#include "Tessera/Scripts/Achievements/TreasureSaveData.h"
#include "Tessera/Scripts/Basic/FileSystemIO.h"
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"

namespace {

namespace fs = std::filesystem;
using Engine::KeyCode;
using Samples::WorkerSaveData;
using Tessera::Achievements::TreasureSaveData;
using Tessera::Basic::FileSystemIO;
using Tessera::CreativeTracker::InputEventPoint;
using TestSupport::ArrayText;
using TestSupport::RecordText;

// The status stays -1 when the peer could not be started, so a check against 0 fails in that case
// too.
struct PeerRun {
    int status = -1;
    std::string output; // stdout and stderr
};

// Runs the peer through the shell and collects what it prints until the pipe closes. Errors are
// merged into the same text, so a failing check can show why the peer stopped. The status is what
// pclose returns, and 0 means a normal exit with code 0.
PeerRun RunPeer(const std::string& arguments) {
    PeerRun run;
    std::string command = std::string("'") + SKIRMISH_MONO + "' '" + SKIRMISH_STREAM_PEER + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    run.status = ::pclose(pipe);
    return run;
}

// Reads the file unchanged, white space included. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a temporary data folder, which holds both the peer's samples and the saves of
// FileSystemIO. Both sides describe their records as text, and the tests compare the texts.
class StreamPeerTest : public testing::Test {
protected:
    TestSupport::TempFolder data;
    Engine::Runtime runtime{Engine::RuntimeSettings{.dataDir = data.path()}};

    // The peer writes `sample`; returns the file's bytes and the peer's text of what it wrote.
    std::pair<std::vector<uint8_t>, std::string> PeerWrites(const std::string& sample) {
        // The sample name both selects what the peer writes and names the file, so several samples
        // can lie side by side in one test.
        const fs::path file = data.path() / (sample + ".bin");
        PeerRun run = RunPeer("write " + sample + " '" + file.string() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        return {ReadBytes(file), run.output};
    }

    // The peer's text of the stream in `file`.
    std::string PeerReads(const fs::path& file) {
        PeerRun run = RunPeer("read '" + file.string() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }

    // A failed read comes back as text too, so the comparison fails with the parser's message in
    // view and value() is never called on an error.
    template <class T>
    std::string Read(const std::vector<uint8_t>& bytes) {
        Engine::Nrbf::Result<std::vector<T>> records = Engine::Nrbf::DeserializeArray<T>(bytes);
        if (!records) return "error: " + records.error().message;
        return ArrayText(records.value());
    }
};

TEST_F(StreamPeerTest, ReadsWhatTheStandardSerializerWrote) {
    auto [points, pointsText] = PeerWrites("points");
    EXPECT_EQ(Read<InputEventPoint>(points), pointsText);
    auto [treasures, treasuresText] = PeerWrites("treasures");
    EXPECT_EQ(Read<TreasureSaveData>(treasures), treasuresText);
    auto [workers, workersText] = PeerWrites("workers");
    EXPECT_EQ(Read<WorkerSaveData>(workers), workersText);
    auto [empty, emptyText] = PeerWrites("empty");
    EXPECT_EQ(Read<InputEventPoint>(empty), emptyText);
    auto [worker, workerText] = PeerWrites("worker");
    // This stream holds a single record, not an array, so it needs the object reader and cannot go
    // through Read.
    Engine::Nrbf::Result<WorkerSaveData> single = Engine::Nrbf::DeserializeObject<WorkerSaveData>(worker);
    ASSERT_TRUE(single) << single.error().message;
    // RecordText has no line end, but the peer prints one after its record.
    EXPECT_EQ(RecordText(single.value()) + "\n", workerText);
}

TEST_F(StreamPeerTest, TheStandardSerializerReadsWhatFileSystemIOWrote) {
    std::vector<InputEventPoint> points(4);
    points[0] = InputEventPoint(1, Engine::Vector2{0.25f, -1.0f});
    // The extremes of int32 as frame data and key code check that neither side narrows or clamps
    // them.
    points[1] = InputEventPoint(std::numeric_limits<int32_t>::min(),
                                std::vector<KeyCode>{KeyCode::A, static_cast<KeyCode>(std::numeric_limits<int32_t>::max()), KeyCode::None});
    // A negative NaN with payload bits, built from its bit pattern because arithmetic need not
    // keep them. NaN is unequal to itself, so comparing fields with == would fail even after a
    // perfect round trip; comparing texts does not.
    points[1].jx = std::bit_cast<float>(0xffc00123u);
    // Negative zero equals 0.0f under ==, so losing its sign would go unnoticed in a plain
    // comparison.
    points[1].jy = -0.0f;
    points[2] = InputEventPoint(std::numeric_limits<int32_t>::max(), std::vector<KeyCode>{});
    points[2].jx = std::numeric_limits<float>::infinity();
    points[3] = InputEventPoint(7, std::vector<KeyCode>{KeyCode::UpArrow});
    FileSystemIO::Save(points, FileSystemIO::SaveFolder::CreativeTracker, "level1__3.iep");
    EXPECT_EQ(PeerReads(data.path() / "Saves/CreativeTrackerFiles/level1__3.iep"), ArrayText(points));

    std::vector<TreasureSaveData> book{{0, false}, {-7, true}, {std::numeric_limits<int32_t>::max(), true}};
    FileSystemIO::Save(book, FileSystemIO::SaveFolder::General, "achievements.bsf");
    EXPECT_EQ(PeerReads(data.path() / "Saves/General/achievements.bsf"), ArrayText(book));

    std::vector<WorkerSaveData> workers(3);
    workers[0].uid = "00112233445566778899aabbccddeeff";
    workers[0].definitionId = -3;
    // UTF-8 sequences of two, three and four bytes. The four-byte one needs a surrogate pair in a
    // C# string, so the text's length differs between the two sides.
    workers[0].name = "\xc3\x86r\xc3\xb8 \xe2\x80\x93 \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x9a\x80";
    workers[0].coins = std::numeric_limits<int64_t>::min();
    workers[0].rate = std::numeric_limits<double>::denorm_min();
    workers[0].level = 255;
    workers[0].history = std::vector<int32_t>{std::numeric_limits<int32_t>::min(), 0, 9};
    workers[0]._mood = std::numeric_limits<int16_t>::min();
    workers[0].shift = Samples::Shift::Night;
    // An empty string and an empty list are set on purpose here, while workers[2] leaves its
    // history at the default.
    workers[1].name = "";
    workers[1].history = std::vector<int32_t>{};
    // The top mantissa bit is clear and others are set, which makes this a signalling NaN. It has
    // to pass through as bits, because arithmetic on it could turn it into a quiet one.
    workers[1].rate = std::bit_cast<double>(0x7ff4000000000001ull);
    workers[1].shift = static_cast<Samples::Shift>(std::numeric_limits<int8_t>::max());
    // Repeats the strings of workers[0], so the reader must produce them for both records, whether
    // the stream stores them twice or refers back to the first.
    workers[2].uid = workers[0].uid;
    workers[2].name = workers[0].name;
    FileSystemIO::Save(workers, FileSystemIO::SaveFolder::Player, "workers.dat");
    EXPECT_EQ(PeerReads(data.path() / "Saves/Player/workers.dat"), ArrayText(workers));

    FileSystemIO::SaveSingle(workers[0], FileSystemIO::SaveFolder::Player, "worker.dat");
    EXPECT_EQ(PeerReads(data.path() / "Saves/Player/worker.dat"), RecordText(workers[0]) + "\n");

    // With no records to look at, the stream must still carry the element type and the length 0.
    FileSystemIO::Save(std::vector<InputEventPoint>{}, FileSystemIO::SaveFolder::CreativeTracker, "empty.iep");
    EXPECT_EQ(PeerReads(data.path() / "Saves/CreativeTrackerFiles/empty.iep"), "array Tessera.CreativeTracker.InputEventPoint 0\n");
}

TEST_F(StreamPeerTest, TheTreasureBooksFileIsTheStandardSerializersBothWays) {
    // A book written by the standard serializer: of its records, -1 is claimed and 0 is not.
    auto [written, writtenText] = PeerWrites("treasures");
    // Nothing has been saved yet, so the folder does not exist and the stream below could not
    // create its file without it.
    fs::create_directories(data.path() / "Saves/General");
    std::ofstream(data.path() / "Saves/General/achievements.bsf", std::ios::binary)
        .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
    // The manager is made inside the build scope but used after it, hence a pointer that outlives
    // the block.
    Tessera::Achievements::AchievementManager* made = nullptr;
    {
        Engine::Runtime::BuildScope build(runtime); // the manager wakes with its list
        made = &runtime.CreateObject("achievements").AddComponent<Tessera::Achievements::AchievementManager>();
        made->treasures = {{.title = "Coin", .id = 0}, {.title = "Crown", .id = -1}, {.title = "Cup", .id = 5}};
    }
    Tessera::Achievements::AchievementManager& manager = *made;
    // No claim has been made yet, so the claimed flag of -1 can only come from the peer's file.
    EXPECT_EQ(manager.SaveDataOf(-1), TreasureSaveData(-1, true));
    EXPECT_EQ(manager.SaveDataOf(0), TreasureSaveData(0, false));

    // What a claim writes the standard serializer reads as the book's array.
    manager.ClaimTreasure(manager.treasures[2]);
    // The claim alone rewrites the file, with no separate save call: 0 stays unclaimed, -1 keeps
    // the claim it was loaded with, and 5 is now claimed.
    std::vector<TreasureSaveData> book{{0, false}, {-1, true}, {5, true}};
    EXPECT_EQ(PeerReads(data.path() / "Saves/General/achievements.bsf"), ArrayText(book));
}

} // namespace
