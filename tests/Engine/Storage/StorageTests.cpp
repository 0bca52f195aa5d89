// The key-value store, JSON records, whole-file writes and the data folder.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/DataFolder.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/JsonUtility.h"
#include "Engine/Storage/KeyValueStore.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Support/TempDir.h"
#include "Support/UnprivilegedChild.h"

using namespace Engine;
using TestSupport::TempDir;

namespace {

TEST(KeyValueStore, KeepsTypedValuesAcrossReopen) {
    TempDir dir;
    {
        // The inner scope destroys this store before the second one opens, so the values checked
        // below come from the file.
        KeyValueStore store(dir / "prefs.sqlite3");
        store.SetInt("PlayerMoney", 120);
        store.SetFloat("Volume", 0.25f);
        store.SetString("UnitsProgress", "{\"unitProgressList\":[]} ünïcode");
        // The key is set and deleted before any flush, so it must not turn up in the file.
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
        EXPECT_TRUE(store.Flush());
    }
    KeyValueStore store(dir / "prefs.sqlite3");
    EXPECT_EQ(store.GetInt("PlayerMoney"), 120);
    EXPECT_EQ(store.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(store.GetString("UnitsProgress"), "{\"unitProgressList\":[]} ünïcode");
    EXPECT_FALSE(store.HasKey("Gone"));
    EXPECT_EQ(store.GetInt("Missing", 7), 7);
    EXPECT_EQ(store.GetInt("Volume", -1), -1) << "another type reads as the default";
    // A key has one value of one type: the string replaces the 120, and GetInt then falls back to
    // its default, 3.
    store.SetString("PlayerMoney", "text");
    EXPECT_EQ(store.GetInt("PlayerMoney", 3), 3);
}

TEST(KeyValueStore, ChangesReachTheFileOnlyWithAFlush) {
    TempDir dir;
    KeyValueStore writer(dir / "prefs.sqlite3");
    writer.SetInt("a", 1);
    EXPECT_TRUE(writer.Flush());
    writer.SetInt("a", 2);
    writer.SetInt("b", 3);
    EXPECT_TRUE(writer.dirty());
    {
        // This reader opens after the second round of changes but before their flush, so it sees a
        // as 1 and no b. A new reader is opened after the flush to see 2 and 3.
        KeyValueStore reader(dir / "prefs.sqlite3");
        EXPECT_EQ(reader.GetInt("a"), 1);
        EXPECT_FALSE(reader.HasKey("b"));
    }
    writer.Flush();
    KeyValueStore reader(dir / "prefs.sqlite3");
    EXPECT_EQ(reader.GetInt("a"), 2);
    EXPECT_EQ(reader.GetInt("b"), 3);
}

std::string FileBytes(const std::filesystem::path& path) { return Files::ReadAllText(path).value_or("<unreadable>"); }

// Counts the entries whose name starts with name + ".broken-". rfind with position 0 can match
// only at the start, and each comparison adds 0 or 1.
int BrokenCopies(const TempDir& dir, const std::string& name) {
    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        aside += entry.path().filename().string().rfind(name + ".broken-", 0) == 0;
    return aside;
}

// Another connection holding the store file's write lock, as a second copy of the game would:
// nobody else may read or write it until the lock ends.
class FileLock {
public:
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
    // statement that needs it. The checks are EXPECT because gtest's ASSERT macros return from the
    // function and cannot be used in a constructor.
    explicit FileLock(const std::filesystem::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(_db);
    }
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Tests call this by hand and the destructor calls it again; the null _db turns the second
    // call into a no-op. The transaction changed nothing, so the rollback only gives up the lock.
    void Release() {
        if (!_db) return;
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
        _db = nullptr;
    }

private:
    sqlite3* _db = nullptr;
};

// For tests that meet a locked file: SQLite gives up after 20 ms, and with no retry delay each
// Flush tries the file again.
constexpr KeyValueStoreSettings kQuick{.busyTimeoutMs = 20, .retryDelay = 0.0};

TEST(KeyValueStore, OnlyAFileThatIsNoDatabaseOrCorruptIsMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"bytes that are no database",
         [](const std::filesystem::path& file) {
             // The temporary stream closes at the end of this statement, so the bytes are in the
             // file before the store opens it.
             std::ofstream(file, std::ios::binary) << "this is not a database, just some bytes that happen to be here ...........";
         }},
        {"a database with a damaged page",
         [](const std::filesystem::path& file) {
             {
                 // 200 values of 100 characters come to over 20,000 bytes, so the database reaches
                 // well past the 4096 bytes overwritten below. The scope closes the store before
                 // the damage is done.
                 KeyValueStore store(file);
                 for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'x'));
                 ASSERT_TRUE(store.Flush());
             }
             // Opening for both in and out keeps the existing content, where out alone would
             // truncate the file. With SQLite's default page size of 4096 bytes, the write
             // replaces page 2 and leaves the header in page 1 intact.
             std::fstream damage(file, std::ios::binary | std::ios::in | std::ios::out);
             damage.seekp(4096);
             damage << std::string(4096, '\xA5');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path file = dir / "prefs.sqlite3";
        c.make(file);
        // Capture starts after make, so the one expected line comes from opening the bad file and
        // not from preparing it.
        LogCapture log;
        KeyValueStore store(file);
        EXPECT_FALSE(store.HasKey("key1"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains("is not a valid database")) << log.lines()[0].text;
        EXPECT_TRUE(log.Contains("moved it to " + file.string() + ".broken-")) << log.lines()[0].text;
        EXPECT_EQ(BrokenCopies(dir, "prefs.sqlite3"), 1) << "the old file is kept, not overwritten";
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Flush());
        // A second store reads the value back while the first is still open, which shows that a
        // usable database now stands at the old path.
        EXPECT_EQ(KeyValueStore(file).GetInt("fresh"), 1);
    }
}

// A locked file or a folder in the file's place is no broken store: the file stays where it is,
// untouched, and this run keeps its settings in memory.
TEST(KeyValueStore, AnyOtherFailureToOpenLeavesTheFileAndKeepsSettingsInMemory) {
    struct Case {
        const char* name;
        bool folder; // a folder at the file's path, else a store that another connection locks
        const char* fragment;
    };
    const Case cases[] = {{"locked by another connection", false, "database is locked"}, {"a folder in its place", true, "unable to open"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path file = dir / "prefs.sqlite3";
        // Only one case needs the lock, and it must start after the progress is saved. Being
        // declared after dir, it is also destroyed first, so the connection closes before the
        // folder goes away.
        std::optional<FileLock> lock;
        if (c.folder) {
            std::filesystem::create_directories(file / "inside");
        } else {
            KeyValueStore progress(file);
            progress.SetInt("PlayerLevel", 12);
            ASSERT_TRUE(progress.Flush());
        }
        // The bytes are read before the lock is taken and again only after its release. On POSIX,
        // closing any descriptor of a file drops the process's fcntl locks on it, so a read in
        // between would end SQLite's lock early.
        const std::string before = c.folder ? "" : FileBytes(file);
        if (!c.folder) lock.emplace(file);
        {
            // The scope ends the store's life before the file is compared, so whatever it does at
            // shutdown is covered by the comparison too.
            LogCapture log;
            KeyValueStore store(file, kQuick);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.Contains("key-value store " + file.string() + " cannot be opened (")) << log.lines()[0].text;
            EXPECT_TRUE(log.Contains(c.fragment)) << log.lines()[0].text;
            EXPECT_TRUE(log.Contains("left it as it is, and settings are kept in memory only: nothing is saved this run"));
            // An empty path marks a store that lives in memory only. Its Flush still returns true,
            // so callers are not told of a failure each time.
            EXPECT_TRUE(store.path().empty());
            store.SetInt("PlayerLevel", 1);
            EXPECT_TRUE(store.Flush());
            EXPECT_EQ(store.GetInt("PlayerLevel"), 1);
        }
        EXPECT_EQ(BrokenCopies(dir, "prefs.sqlite3"), 0);
        if (c.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
            // The folder case has no lock to release, and its optional is empty, so the steps
            // below must not run for it.
            continue;
        }
        lock->Release();
        EXPECT_EQ(FileBytes(file), before);
        EXPECT_EQ(KeyValueStore(file).GetInt("PlayerLevel"), 12) << "the progress in the file survives";
    }
}

TEST(KeyValueStore, AFileItMayNotReadIsLeftAsItIs) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite3";
    {
        KeyValueStore progress(file);
        // There is no explicit Flush here: the store saves its changes when it is destroyed, and
        // the 900 expected at the end depends on that.
        progress.SetInt("PlayerMoney", 900);
    }
    const std::string before = FileBytes(file);
    std::filesystem::permissions(file, std::filesystem::perms::none);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all); // the child may rename and make files here
    // Root passes file permission checks, so the store has to open in a process without that
    // right. A failed EXPECT in a child would not reach the parent's gtest, so the lambda folds
    // its checks into one bool, and true arrives here as status 0.
    const int status = TestSupport::AsUnprivilegedChild([&] {
        LogCapture log;
        KeyValueStore store(file);
        store.SetInt("PlayerMoney", 0);
        return store.Flush() && log.lines().size() == 1 &&
               log.Contains("key-value store " + file.string() + " cannot be opened (unable to open database file); left it as it is, "
                            "and settings are kept in memory only: nothing is saved this run");
    });
    EXPECT_EQ(status, 0) << "the store in the child logged the wrong thing or wrote";
    // The parent needs its access back before it can compare the bytes and open the store.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(BrokenCopies(dir, "prefs.sqlite3"), 0);
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(KeyValueStore(file).GetInt("PlayerMoney"), 900);
}

TEST(KeyValueStore, AFailedFlushIsLoggedOnceAndTheChangesWaitInMemoryUntilOneSucceeds) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite3";
    KeyValueStore store(file, kQuick);
    store.SetInt("PlayerMoney", 10);
    // This save creates the file with 10 in it, so the lock below falls on a complete database and
    // the later failure is one of saving, not of opening.
    ASSERT_TRUE(store.Flush());
    LogCapture log;
    FileLock lock(file);
    store.SetInt("PlayerMoney", 250);
    store.SetString("UnitsProgress", "[1]");
    // With a retry delay of 0 each of the five calls tries the file and fails. Only the first is
    // logged, and the count comes back in the "after 5 failed attempts" line once a flush
    // succeeds.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.Flush()) << "frame " << frame;
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("key-value store " + file.string() + ": cannot save (cannot begin: database is locked); "
                             "keeping the changes in memory and trying again every 0 s"))
        << log.lines()[0].text;
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.GetInt("PlayerMoney"), 250);

    lock.Release();
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(log.Count("key-value store " + file.string() + ": saved again after 5 failed attempts"), 1);
    KeyValueStore reader(file);
    EXPECT_EQ(reader.GetInt("PlayerMoney"), 250);
    EXPECT_EQ(reader.GetString("UnitsProgress"), "[1]");
}

TEST(KeyValueStore, AfterAFailedFlushTheFileIsTriedAgainOnlyAfterTheRetryDelayOrAtShutdown) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite3";
    {
        // An hour is far longer than the test runs, so no flush before shutdown can succeed just
        // because the delay ran out.
        KeyValueStore store(file, KeyValueStoreSettings{.busyTimeoutMs = 20, .retryDelay = 3600.0});
        LogCapture log;
        {
            FileLock lock(file);
            store.SetInt("CurrentWaveIndex_", 4);
            EXPECT_FALSE(store.Flush());
        }
        // The file is free by now, so the false comes from the delay alone. The separate store on
        // the next line confirms that nothing was written, and the log still holds only the first
        // failure.
        EXPECT_FALSE(store.Flush()) << "the lock is gone, but the delay has not passed";
        EXPECT_FALSE(KeyValueStore(file).HasKey("CurrentWaveIndex_"));
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(KeyValueStore(file).GetInt("CurrentWaveIndex_"), 4) << "written by the last flush, at shutdown";
}

TEST(KeyValueStore, AFlushCutOffPartWayLeavesTheLastCompleteSaveForAReaderAndTheStore) {
    TestSupport::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    {
        Engine::KeyValueStore store(file);
        store.SetInt("Wave", 1);
        ASSERT_TRUE(store.Flush());
    }
    // A child writes the next save and dies before its commit, as a kill mid-flush does: the
    // file is left with a hot journal beside it.
    const pid_t child = fork();
    // The child works through plain SQLite calls, because a KeyValueStore would commit its changes
    // as a whole and leave no moment to stop in between.
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // A cache of one page forces changed pages out to the file before the commit, with their
        // old content kept in the journal. The 2 written over the saved 1 would show up in any
        // reader that ignored that journal.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN IMMEDIATE; UPDATE prefs SET value = 2 WHERE key = 'Wave';", nullptr, nullptr, nullptr);
        for (int i = 0; i < 2000; ++i) // enough rows that pages are written before the commit
            sqlite3_exec(db, ("INSERT INTO prefs VALUES ('filler" + std::to_string(i) + "', 2, '" + std::string(200, 'x') + "')").c_str(),
                         nullptr, nullptr, nullptr);
        // _exit runs no destructors or exit handlers, so the connection is never closed. A close
        // would roll the transaction back and remove the journal that the test needs.
        _exit(0);
    }
    int status = 0;
    // Once the child is gone its locks are gone too, and only then does SQLite treat the journal
    // as left over from a crash.
    waitpid(child, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3-journal")) << "the cut-off write left its journal";

    // Peek has to come before the store below. An ordinary SQLite connection plays such a journal
    // back on its first read, and Peek would then meet a file that was already restored.
    const Engine::KeyValueStore::Peeked peeked = Engine::KeyValueStore::Peek(file);
    EXPECT_EQ(peeked.error, "");
    ASSERT_EQ(peeked.values.count("Wave"), 1u);
    EXPECT_EQ(std::get<int>(peeked.values.at("Wave")), 1) << "the last complete save";
    EXPECT_EQ(peeked.values.size(), 1u) << "nothing of the cut-off write";
    Engine::KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("Wave"), 1);
    EXPECT_FALSE(store.HasKey("filler0"));
}

TEST(KeyValueStore, RuntimeFlushesAtTheEndOfAFrameThatChangedIt) {
    TempDir dir;
    {
        Runtime runtime(RuntimeSettings{.dataDir = dir.path()});
        struct Saver : Behaviour {
            void Update() override {
                // The value is set in one frame only, so the save has to follow from that frame's
                // change.
                if (Time::frameCount() == 2) PlayerPrefs::SetInt("CurrentWaveIndex_", 3);
            }
        };
        runtime.CreateObject("saver").AddComponent<Saver>();
        runtime.Step(0.02f);
        runtime.Step(0.02f);
        // The runtime is still alive here, so a save made at its shutdown cannot account for the
        // value.
        KeyValueStore reader(dir / "prefs.sqlite3");
        EXPECT_EQ(reader.GetInt("CurrentWaveIndex_"), 3) << "on disk while the runtime still runs";
    }
}

// level and note start from values other than zero and empty, so a field left out of the JSON can
// be told from one that was cleared.
struct Progress {
    int unitId = 0;
    int level = 1;
    std::string note = "keep";
};
// The order of the names here is the order of the keys in the written text, as the exact strings
// below expect.
ENGINE_JSON_FIELDS(Progress, unitId, level, note)

struct Wrapper {
    std::vector<Progress> list;
};
ENGINE_JSON_FIELDS(Wrapper, list)

TEST(JsonUtility, WritesCompactAndIndentedForms) {
    Wrapper w{{Progress{5, 1, "a"}}};
    EXPECT_EQ(JsonUtility::ToJson(w), R"({"list":[{"unitId":5,"level":1,"note":"a"}]})");
    EXPECT_EQ(JsonUtility::ToJson(Progress{2, 3, "b"}, true), "{\n    \"unitId\": 2,\n    \"level\": 3,\n    \"note\": \"b\"\n}");
}

TEST(JsonUtility, ReadingKeepsValuesOfMissingKeys) {
    // Each starting value differs from Progress's defaults, so the checks tell a kept value from a
    // reset one: only level changes, from 9 to 4.
    Progress p{9, 9, "old"};
    JsonUtility::FromJsonOverwrite(R"({ "level": 4 })", p);
    EXPECT_EQ(p.unitId, 9);
    EXPECT_EQ(p.level, 4);
    EXPECT_EQ(p.note, "old");
    Wrapper w = JsonUtility::FromJson<Wrapper>(R"({"list":[{"unitId":2}]})");
    ASSERT_EQ(w.list.size(), 1u);
    EXPECT_EQ(w.list[0].level, 1) << "new list elements start from their defaults";
    // Four kinds of refusal follow: broken syntax, a number where the list belongs, an array at
    // the top level, and a number where a list element should be an object.
    EXPECT_THROW(JsonUtility::FromJson<Wrapper>("{\"list\": [ }"), JsonError);
    EXPECT_THROW(JsonUtility::FromJson<Wrapper>(R"({"list": 5})"), JsonError);
    EXPECT_THROW(JsonUtility::FromJson<Wrapper>("[1, 2]"), JsonError) << "a record is an object";
    EXPECT_THROW(JsonUtility::FromJson<Wrapper>(R"({"list": [3]})"), JsonError);
}

// Integer fields take whole numbers of their range only; a number past a double is bad JSON.
TEST(JsonUtility, IntegerFieldsTakeOnlyWholeNumbersThatFit) {
    struct Case {
        const char* text;
        std::optional<int> unitId; // none: refused
    };
    // The cases sit at the edges: -2147483648 is the lowest int and passes, 2147483648 is one
    // above the highest and does not. 3.0 passes because its value is whole. 18446744073709551615
    // would become -1 if it were simply cut down to 32 bits.
    const Case cases[] = {
        {R"({"unitId": -2147483648})", INT32_MIN}, {R"({"unitId": 3.0})", 3},          {R"({"unitId": 2147483648})", std::nullopt},
        {R"({"unitId": 2.5})", std::nullopt},     {R"({"unitId": 1e300})", std::nullopt}, {R"({"unitId": -1e300})", std::nullopt},
        {R"({"unitId": 18446744073709551615})", std::nullopt}, {R"({"unitId": 1e400})", std::nullopt},
        {R"({"unitId": "3"})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Progress p;
        if (c.unitId) {
            JsonUtility::FromJsonOverwrite(c.text, p);
            EXPECT_EQ(p.unitId, *c.unitId);
        } else {
            EXPECT_THROW(JsonUtility::FromJsonOverwrite(c.text, p), JsonError);
            // A refused number leaves the field as it was, here at its default of 0.
            EXPECT_EQ(p.unitId, 0);
        }
    }
}

TEST(Files, WholeFileWritesReplaceAtomically) {
    TempDir dir;
    std::filesystem::path file = dir / "savedArmy.json";
    Files::WriteAllText(file, "first");
    Files::WriteAllText(file, "second");
    EXPECT_EQ(Files::ReadAllText(file).value(), "second");
    // The second write went over an existing file, and the folder still holds a single entry, so
    // neither write left a temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left behind";
    // A missing parent folder is not created: the write throws. Reading a missing file gives an
    // empty result instead, and deleting one counts as success.
    EXPECT_THROW(Files::WriteAllText(dir / "missing-folder" / "x", "y"), std::filesystem::filesystem_error);
    EXPECT_FALSE(Files::ReadAllText(dir / "nothing").has_value());
    EXPECT_FALSE(Files::ReadAllBytes(dir.path()).has_value()) << "a folder reads as nothing";
    EXPECT_TRUE(Files::Delete(dir / "nothing"));
    EXPECT_TRUE(Files::Delete(file));
    EXPECT_FALSE(Files::Exists(file));
}

// Every way a whole-file read gives nothing, with its reason; a pipe must not block the read,
// and a file over the limit is refused before it is read.
TEST(Files, AReadThatGivesNothingSaysWhy) {
    TempDir dir;
    // Nothing opens the other end of this pipe, so a plain blocking open for reading would hang
    // the test. The kind of file has to be known before its content is asked for.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    {
        std::ofstream huge(dir / "huge.bsf", std::ios::binary);
    }
    // The limit is 256 * 1024 * 1024 = 268435456 bytes, so this file is one byte over, which gives
    // the 268435457 in the expected reason.
    std::filesystem::resize_file(dir / "huge.bsf", Files::kMaxReadBytes + 1); // sparse: no disk or time spent
    Files::WriteAllText(dir / "ten.txt", "0123456789");
    struct Case {
        std::filesystem::path path;
        std::uintmax_t limit;
        Files::ReadError error;
        const char* reason;
    };
    // A path that runs through a regular file, ten.txt/below, counts as missing too, though the
    // system reports it with a different error. The limit is inclusive: ten bytes are refused at 9
    // and read at 10.
    const Case cases[] = {
        {dir / "missing.bsf", Files::kMaxReadBytes, Files::ReadError::Missing, "there is no such file"},
        {dir / "ten.txt" / "below", Files::kMaxReadBytes, Files::ReadError::Missing, "there is no such file"},
        {dir.path(), Files::kMaxReadBytes, Files::ReadError::NotAFile, "it is a folder"},
        {dir / "pipe", Files::kMaxReadBytes, Files::ReadError::NotAFile, "it is not a regular file"},
        {dir / "huge.bsf", Files::kMaxReadBytes, Files::ReadError::TooLarge, "it is 268435457 bytes, over the 256 MiB limit for a file read whole"},
        {dir / "ten.txt", 9, Files::ReadError::TooLarge, "it is 10 bytes, over the 9 bytes limit"},
        {dir / "ten.txt", 10, Files::ReadError::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + " limit " + std::to_string(c.limit));
        Files::ReadResult<std::vector<uint8_t>> read = Files::ReadBytes(c.path, c.limit);
        EXPECT_EQ(read.error, c.error);
        // The reason is matched by a fragment. The empty one in the last row is found in any text,
        // so that row checks only the error and the size.
        EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
        EXPECT_EQ(read.data.size(), c.error == Files::ReadError::None ? 10u : 0u);
    }
    EXPECT_FALSE(Files::ReadAllBytes(dir / "huge.bsf")) << "every whole-file read keeps the limit";
    EXPECT_FALSE(Files::ReadAllText(dir / "huge.bsf"));
}

// A write killed part way leaves its temporary beside the file; the next start removes those of
// processes that are gone, in the data folder and under Saves, and nothing else.
TEST(Files, TheNextStartRemovesTemporariesThatKilledWritesLeft) {
    TempDir dir;
    // A child that exits at once supplies a process id that no longer runs. The waitpid below
    // matters, because a child that has not been waited for still occupies its id.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    auto make = [&](const std::string& relative) {
        std::filesystem::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative) << "part of a save";
    };
    // A temporary is named after its target, then ".tmp-", a process id, "-" and a number. The
    // second entry carries this process's own id and is still expected to go, and the last one
    // lies two folders below Saves.
    const std::vector<std::string> stale = {
        "prefs.sqlite3.tmp-" + dead + "-1",
        "savedArmy.json.tmp-" + std::to_string(::getpid()) + "-7",
        "Saves/General/achievements.bsf.tmp-" + dead + "-2",
        "Saves/Player/more/workers.dat.tmp-" + dead + "-30",
    };
    // Each of these misses in one respect: no process id, no number after it, extra text at the
    // end, nothing before ".tmp-", a process that still runs, or a folder that is not searched.
    const std::vector<std::string> kept = {
        "savedArmy.json",
        "Saves/General/achievements.bsf",
        "Saves/General/achievements.bsf.tmp-1-1", // process 1 still runs: perhaps another copy of the game
        "notes.tmp-backup",
        "notes.tmp-" + dead,
        "notes.tmp-" + dead + "-1.txt",
        ".tmp-" + dead + "-1",
        "Mods/level.json.tmp-" + dead + "-1", // not a save folder
    };
    for (const std::string& name : stale) make(name);
    for (const std::string& name : kept) make(name);
    // This folder and the link below have matching names but are not regular files, so they must
    // stay.
    std::filesystem::create_directories(dir / ("Saves/General/folder.tmp-" + dead + "-4"));
    // The link points to savedArmy.json, which exists, so a check that followed it would take it
    // for a regular file and remove it.
    std::filesystem::create_symlink(dir / "savedArmy.json", dir / ("link.tmp-" + dead + "-5"));

    // The cleanup happens while the Runtime starts, so the capture has to be in place before that.
    // The runtime's short scope also ends it before the folder is examined.
    LogCapture log;
    { Runtime runtime(RuntimeSettings{.dataDir = dir.path()}); }
    for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / ("Saves/General/folder.tmp-" + dead + "-4")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / ("link.tmp-" + dead + "-5")));
    // The count covers the four stale files only; the kept ones, the folder and the link are not
    // in it.
    EXPECT_EQ(log.Count("removed 4 temporary files that interrupted saves left in " + dir.path().string()), 1);
}

// All three variables are set at first, then the one that just won is removed, so each source gets
// its turn. The command line and SKIRMISH_DATA_DIR are used as given, while the XDG and home paths
// gain a "skirmish" folder.
TEST(DataFolder, CommandLineThenEnvironmentThenXdgThenHome) {
    // The value is copied into a string because a later setenv may invalidate the pointer from
    // getenv. nullopt keeps an unset variable apart from an empty one.
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto skirmish = saved("SKIRMISH_DATA_DIR"), xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    setenv("SKIRMISH_DATA_DIR", "/tmp/a", 1);
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(ResolveDataFolder(std::filesystem::path("/cli")), "/cli");
    EXPECT_EQ(ResolveDataFolder(), "/tmp/a");
    unsetenv("SKIRMISH_DATA_DIR");
    EXPECT_EQ(ResolveDataFolder(), "/tmp/xdg/skirmish");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ResolveDataFolder(), "/home/player/.local/share/skirmish");
    // A variable that was unset before is removed again, not set to an empty string. The checks
    // above are EXPECT, so a failed one still lets the test reach this restore and later tests see
    // the original environment.
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    restore("SKIRMISH_DATA_DIR", skirmish);
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

} // namespace
