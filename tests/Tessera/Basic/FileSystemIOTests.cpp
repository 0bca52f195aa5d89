// File storage: the save folders, loading that forgives, and writes that keep the old save.
#include "Tessera/Scripts/Basic/FileSystemIO.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "Engine/Core/Runtime.h"
#include "Engine/Storage/Files.h"
#include "Support/RecordText.h"
#include "Support/TempFolder.h"
#include "Tessera/Scripts/Achievements/TreasureSaveData.h"
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"

namespace {

namespace fs = std::filesystem;
using Tessera::Achievements::TreasureSaveData;
using Tessera::Basic::FileSystemIO;
using Tessera::CreativeTracker::InputEventPoint;
using Folder = FileSystemIO::SaveFolder;

// Fixture that gives each test its own temporary data folder and a Runtime that points at it, so
// FileSystemIO writes there and no save leaks from one test into the next.
class FileSystemIOTest : public testing::Test {
protected:
    // Declared before runtime because the runtime's initialiser reads data.path(). Members are
    // destroyed in reverse, so the runtime goes while its folder object still exists.
    TestSupport::TempFolder data;
    Engine::Runtime runtime{Engine::RuntimeSettings{.dataDir = data.path()}};

    // Spells the path out instead of asking GetBasePath, so a wrong folder in FileSystemIO shows
    // up as a missing file.
    fs::path General(const std::string& name) const { return data.path() / "Saves" / "General" / name; }
    // Bypasses FileSystemIO::Save to plant any bytes. A stream does not create folders, so they
    // are made first. The temporary stream closes at the end of its statement, which puts the
    // bytes in the file before the caller reads it, and opening it truncates what an earlier case
    // left.
    void WriteRaw(const fs::path& path, const std::string& bytes) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

TEST_F(FileSystemIOTest, FoldersLieUnderThePersistentDataFolder) {
    const std::string app = data.path().string();
    EXPECT_EQ(FileSystemIO::GetApplicationPath(), app);
    EXPECT_EQ(FileSystemIO::GetBasePath(Folder::CreativeTracker), app + "/Saves/CreativeTrackerFiles");
    EXPECT_EQ(FileSystemIO::GetBasePath(Folder::Player), app + "/Saves/Player");
    EXPECT_EQ(FileSystemIO::GetBasePath(Folder::General), app + "/Saves/General");
    // A value other than the three folders above gives an empty path and does not throw.
    EXPECT_EQ(FileSystemIO::GetBasePath(static_cast<Folder>(3)), "");
}

TEST_F(FileSystemIOTest, SaveCreatesTheFoldersAndLoadReturnsTheArray) {
    std::vector<TreasureSaveData> book{TreasureSaveData(4), TreasureSaveData(9, true)};
    // Building the runtime creates nothing on disk; the folders come with the first Save.
    EXPECT_FALSE(fs::exists(data.path() / "Saves"));
    EXPECT_TRUE(FileSystemIO::Save(book, Folder::General, "achievements.bsf"));
    EXPECT_TRUE(fs::is_regular_file(General("achievements.bsf")));
    std::optional<std::vector<TreasureSaveData>> loaded = FileSystemIO::Load<TreasureSaveData>(Folder::General, "achievements.bsf");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, book);

    // Replaces the two records with none. The optional must then hold an empty vector, which lets
    // a caller tell a saved empty list from a file that does not exist.
    EXPECT_TRUE(FileSystemIO::Save(std::vector<TreasureSaveData>{}, Folder::General, "achievements.bsf"));
    loaded = FileSystemIO::Load<TreasureSaveData>(Folder::General, "achievements.bsf");
    ASSERT_TRUE(loaded) << "an empty array is not nothing";
    EXPECT_TRUE(loaded->empty());
}

TEST_F(FileSystemIOTest, LoadOfAMissingFileIsNothingWithoutALogLineOrAFolder) {
    // A missing file is the normal first start, so it stays silent, unlike the broken files in the
    // next test, which log one line each.
    Engine::LogCapture log;
    EXPECT_FALSE(FileSystemIO::Load<TreasureSaveData>(Folder::Player, "never.bsf"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fs::exists(data.path() / "Saves"));
}

TEST_F(FileSystemIOTest, LoadOfAnUnusableFileIsNothingWithOneLogLine) {
    // One unusable file: the bytes to plant and a piece of the log line that Load must write for
    // them.
    struct Case {
        const char* name;
        std::string bytes;
        const char* fragment;
        std::uintmax_t size = 0; // when not 0, the file is made this long (sparse)
    };
    // One valid stream of two points serves two cases: cut by its last three bytes it is
    // truncated, and whole it is sound but holds the wrong record type.
    std::vector<uint8_t> points = Engine::Nrbf::SerializeArray<InputEventPoint>(std::vector<InputEventPoint>(2));
    const Case cases[] = {
        {"garbage", "not a save at all", "not a serialization stream"},
        {"an empty file", "", "empty"},
        {"a truncated stream", std::string(points.begin(), points.end() - 3), "at byte"},
        {"records of another type", std::string(points.begin(), points.end()), "not an array of Tessera.Achievements.TreasureSaveData"},
        {"a file over the size limit", "", "over the 256 MiB limit", Engine::Files::kMaxReadBytes + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(General("achievements.bsf"), c.bytes);
        // One byte above the limit is the smallest length that Load must refuse for its size.
        if (c.size) fs::resize_file(General("achievements.bsf"), c.size);
        // Created after the file is planted and anew for each case, so the count of one below
        // covers this Load alone.
        Engine::LogCapture log;
        EXPECT_FALSE(FileSystemIO::Load<TreasureSaveData>(Folder::General, "achievements.bsf"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains(General("achievements.bsf").string()));
        EXPECT_TRUE(log.Contains(c.fragment)) << log.lines()[0].text;
    }
    // The last case left an oversized file in place. A normal save must replace it and make the
    // name loadable again.
    FileSystemIO::Save(std::vector<TreasureSaveData>{TreasureSaveData(1, true)}, Folder::General, "achievements.bsf");
    EXPECT_EQ(FileSystemIO::Load<TreasureSaveData>(Folder::General, "achievements.bsf"),
              (std::vector<TreasureSaveData>{TreasureSaveData(1, true)}));
}

TEST_F(FileSystemIOTest, LoadSingleGivesAFreshRecordForAMissingFileAndRaisesForABrokenOne) {
    // Load returns nothing for a missing file, but LoadSingle returns a default-constructed
    // record, so a caller gets usable data on the first run.
    std::optional<InputEventPoint> fresh = FileSystemIO::LoadSingle<InputEventPoint>(Folder::Player, "point.bin");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(TestSupport::RecordText(*fresh), TestSupport::RecordText(InputEventPoint()));

    InputEventPoint point(12, std::vector<Engine::KeyCode>{Engine::KeyCode::Space});
    // Changes a field after construction, so the round trip also covers a value that the
    // constructor was not given.
    point.jx = -0.5f;
    EXPECT_TRUE(FileSystemIO::SaveSingle(point, Folder::Player, "point.bin"));
    std::optional<InputEventPoint> back = FileSystemIO::LoadSingle<InputEventPoint>(Folder::Player, "point.bin");
    ASSERT_TRUE(back);
    EXPECT_EQ(TestSupport::RecordText(*back), TestSupport::RecordText(point));

    // The stream is well formed but its root is an array, not one record. LoadSingle answers that
    // with nothing, neither a fresh record nor an exception.
    FileSystemIO::Save(std::vector<InputEventPoint>{point}, Folder::Player, "array.bin");
    EXPECT_FALSE(FileSystemIO::LoadSingle<InputEventPoint>(Folder::Player, "array.bin")) << "a valid stream of something else";

    WriteRaw(data.path() / "Saves" / "Player" / "broken.bin", "\x00\x01");
    // Load turns an unusable file into nothing and a log line; LoadSingle throws, so its callers
    // must be ready to catch LoadError.
    EXPECT_THROW(FileSystemIO::LoadSingle<InputEventPoint>(Folder::Player, "broken.bin"), FileSystemIO::LoadError);
}

TEST_F(FileSystemIOTest, DeleteRemovesAFileAndIgnoresAMissingOne) {
    FileSystemIO::Save(std::vector<TreasureSaveData>{}, Folder::General, "a.bsf");
    FileSystemIO::Delete(Folder::General, "a.bsf");
    EXPECT_FALSE(fs::exists(General("a.bsf")));
    EXPECT_NO_THROW(FileSystemIO::Delete(Folder::General, "a.bsf"));
    // Here even the folder is missing, since no save went to CreativeTracker, and Delete must
    // still not throw.
    EXPECT_NO_THROW(FileSystemIO::Delete(Folder::CreativeTracker, "none.iep"));
}

// A write that fails part way (here the file-size limit, as a full disk would) throws and leaves
// the previous save whole, with no temporary file behind.
TEST_F(FileSystemIOTest, AFailedSaveKeepsThePreviousSave) {
    std::vector<InputEventPoint> small(1, InputEventPoint(1, Engine::Vector2{0.5f, 0.5f}));
    FileSystemIO::Save(small, Folder::CreativeTracker, "run__1.iep");
    const auto before = fs::file_size(data.path() / "Saves" / "CreativeTrackerFiles" / "run__1.iep");

    // 5000 records need more than 4096 bytes even at one byte each, so this save is sure to hit
    // the limit set below.
    std::vector<InputEventPoint> large(5000, InputEventPoint(2, std::vector<Engine::KeyCode>{Engine::KeyCode::A}));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write past the limit fails with
    // an error instead, which Save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Lowers the soft limit only. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_THROW(FileSystemIO::Save(large, Folder::CreativeTracker, "run__1.iep"), fs::filesystem_error);
    // The limit and the signal handler belong to the whole process, so both go back before
    // anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    std::optional<std::vector<InputEventPoint>> kept = FileSystemIO::Load<InputEventPoint>(Folder::CreativeTracker, "run__1.iep");
    ASSERT_TRUE(kept);
    EXPECT_EQ(TestSupport::ArrayText(*kept), TestSupport::ArrayText(small));
    EXPECT_EQ(fs::file_size(data.path() / "Saves" / "CreativeTrackerFiles" / "run__1.iep"), before);
    // The save itself is the one entry; a temporary file left beside it would make two.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(data.path() / "Saves" / "CreativeTrackerFiles")) ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileSystemIOWithoutDataFolder, FindsNothingAndRefusesToWrite) {
    Engine::Runtime runtime; // no persistent-data folder: files are off
    EXPECT_FALSE(FileSystemIO::Load<TreasureSaveData>(Folder::General, "achievements.bsf"));
    // With files off, each name counts as missing: Load gives nothing and LoadSingle gives its
    // fresh record.
    EXPECT_TRUE(FileSystemIO::LoadSingle<InputEventPoint>(Folder::Player, "p.bin"));
    // Writing does not fail quietly, even for an empty array, so a caller learns that nothing was
    // stored.
    EXPECT_THROW(FileSystemIO::Save(std::vector<TreasureSaveData>{}, Folder::General, "achievements.bsf"), fs::filesystem_error);
}

} // namespace
