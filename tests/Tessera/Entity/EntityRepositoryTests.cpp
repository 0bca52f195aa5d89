// Entities and their repositories: uids, when files are written, loading only on demand, and
// files that cannot be loaded.
#include "Tessera/Scripts/Entity/EntityRepository.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "Engine/Core/Runtime.h"
#include "Engine/Storage/Files.h"
#include "Support/TempFolder.h"
#include "Support/UnprivilegedChild.h"
#include "Tessera/Scripts/Achievements/TreasureSaveData.h"
#include "Tessera/Entity/WorkerSaveData.h"
#include "Tessera/Scripts/Entity/EntityBase.h"
#include "Tessera/Scripts/Entity/InstantEntityRepository.h"
#include "Tessera/Scripts/Entity/TimedEntityRepository.h"

namespace {

using Samples::WorkerSaveData;
using Tessera::Basic::FileSystemIO;
using namespace Tessera::Entity;
using Folder = FileSystemIO::SaveFolder;

// Runs workers through an instant and a timed repository and compares what the repository holds
// with what is on disk. A worker copies its coins into its save record when it saves and hands the
// record to its repository, which decides whether to write the file. A repository must have read
// its file, through GetAllSavedItems, before it writes, so many tests call that first and ignore
// the result. OnDisk reads the file independently of the repository under test, and Advance moves
// the game time that the timed repository measures its interval by.
struct WorkerDefinition {
    std::string kind;
};

class Worker : public EntityBase<WorkerDefinition, WorkerSaveData> {
public:
    using EntityBase::EntityBase;
    // The live value. It reaches the record only through a save, so changing it alone alters
    // neither the repository nor the file.
    int64_t coins = 0;

protected:
    // Called in the course of saving, to bring the record up to date before the repository gets
    // it.
    void UpdateSaveData(WorkerSaveData& saveData) override { saveData.coins = coins; }
};

class EntityTest : public testing::Test {
protected:
    TestSupport::TempFolder data;
    Engine::Runtime runtime{Engine::RuntimeSettings{.dataDir = data.path()}};

    // The records in the file, by uid, with their coins; nothing if there is no file.
    std::optional<std::map<std::string, int64_t>> OnDisk(const std::string& file = "workers.dat") {
        // Loads straight from the file, so it shows what was really written. The map would fold
        // records with equal uids into one, which is why the duplicate test counts the loaded
        // vector instead.
        std::optional<std::vector<WorkerSaveData>> records = FileSystemIO::Load<WorkerSaveData>(Folder::Player, file);
        if (!records) return std::nullopt;
        std::map<std::string, int64_t> coins;
        for (const WorkerSaveData& r : *records) coins[r.uid.value_or("<null>")] = r.coins;
        return coins;
    }

    // Game time advances at most a third of a second per frame.
    void Advance(float seconds) {
        // Splits the time into frames of 0.25 s, below the cap, with a shorter last one if needed:
        // 6.0 gives 24 frames, 0.6 gives 0.25, 0.25 and about 0.1. A single step of 6.0 would
        // advance the clock by far less.
        for (; seconds > 0.0f; seconds -= 0.25f) runtime.Step(std::min(seconds, 0.25f));
    }
};

TEST_F(EntityTest, NewEntitiesHaveDistinctUidsOf32LowercaseHexDigits) {
    InstantEntityRepository<WorkerSaveData> repository(Folder::Player, "workers.dat");
    std::set<std::string> uids;
    // The set drops repeats, so a size of 200 at the end means no two uids were equal.
    for (int i = 0; i < 200; ++i) {
        Worker worker(repository, {"miner"});
        // Asserted, not just expected, because the next lines dereference the uid.
        ASSERT_TRUE(worker.Uid());
        EXPECT_TRUE(std::regex_match(*worker.Uid(), std::regex("[0-9a-f]{32}"))) << *worker.Uid();
        uids.insert(*worker.Uid());
    }
    EXPECT_EQ(uids.size(), 200u);
    EXPECT_TRUE(repository.GetAllSavedItems().empty()) << "a new entity is not in the repository until saved";
}

TEST_F(EntityTest, AnInstantRepositoryWritesEveryChangeAtOnce) {
    InstantEntityRepository<WorkerSaveData> repository(Folder::Player, "workers.dat");
    // Loads the repository, here from a file that does not exist yet. Without this call the saves
    // below would be recorded but not written.
    repository.GetAllSavedItems();
    Worker a(repository, {"miner"});
    Worker b(repository, {"smith"});
    a.coins = 5;
    a.Save();
    // Worker b exists by now but has not been saved, so the file holds just a's record.
    EXPECT_EQ(OnDisk(), (std::map<std::string, int64_t>{{*a.Uid(), 5}}));
    b.coins = 8;
    b.SaveWithoutCommitting(); // still written: the instant repository writes whatever invalidate says
    EXPECT_EQ(OnDisk(), (std::map<std::string, int64_t>{{*a.Uid(), 5}, {*b.Uid(), 8}}));
    // Deletion also goes to disk at once, leaving b's record alone in the file.
    a.Delete();
    EXPECT_EQ(OnDisk(), (std::map<std::string, int64_t>{{*b.Uid(), 8}}));
    EXPECT_TRUE(repository.Saved());
}

TEST_F(EntityTest, NothingIsWrittenBeforeTheFileWasRead) {
    // Puts one known record on disk, with its default 0 coins, so that a careless write by the
    // second repository would be visible as a loss.
    InstantEntityRepository<WorkerSaveData> first(Folder::Player, "workers.dat");
    first.GetAllSavedItems();
    Worker kept(first, {"miner"});
    kept.Save();

    InstantEntityRepository<WorkerSaveData> second(Folder::Player, "workers.dat");
    Worker early(second, {"smith"});
    early.Save(); // recorded, not written: the file was never read
    // Even an explicit SaveAll must hold back here: writing now would replace the file with
    // early's record alone and lose the kept one.
    second.SaveAll();
    EXPECT_EQ(OnDisk(), (std::map<std::string, int64_t>{{*kept.Uid(), 0}}));
    // This first read merges the file's record with the one recorded earlier, 1 + 1 = 2.
    EXPECT_EQ(second.GetAllSavedItems().size(), 2u);
}

TEST_F(EntityTest, RevivedEntitiesShareTheirRecordWithTheRepository) {
    {
        InstantEntityRepository<WorkerSaveData> repository(Folder::Player, "workers.dat");
        repository.GetAllSavedItems();
        Worker w(repository, {"miner"});
        w.coins = 40;
        w.Save();
    }
    // A different kind of repository opens the same file, so the two kinds share one format.
    TimedEntityRepository<WorkerSaveData> repository(Folder::Player, "workers.dat", 0.0f);
    std::vector<std::shared_ptr<WorkerSaveData>> records = repository.GetAllSavedItems();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->coins, 40);
    // Passing an existing record makes the worker take over that record and its uid, where the
    // two-argument form makes a new one.
    Worker revived(repository, {"miner"}, records[0]);
    EXPECT_EQ(revived.Uid(), records[0]->uid);
    revived.coins = 41;
    revived.SaveWithoutCommitting();
    // Compares addresses, not contents: a second call returns the same object, and saving the
    // worker changed it in place.
    EXPECT_EQ(repository.GetAllSavedItems()[0].get(), records[0].get());
    EXPECT_EQ(records[0]->coins, 41);
}

TEST_F(EntityTest, ATimedRepositoryWritesAtMostOncePerIntervalOfGameTime) {
    TimedEntityRepository<WorkerSaveData> repository(Folder::Player, "workers.dat", 5.0f);
    repository.GetAllSavedItems();
    Worker a(repository, {"miner"});
    // Game time is still 0 here, short of the 5 s interval, so the change stays in memory and
    // Saved turns false.
    a.Save();
    EXPECT_FALSE(OnDisk()) << "no throttled write before game time reaches the interval";
    EXPECT_FALSE(repository.Saved());

    Advance(6.0f);
    a.Save();
    EXPECT_EQ(OnDisk()->size(), 1u);
    EXPECT_TRUE(repository.Saved());
    const float firstWrite = repository.LastSaveTime();
    // The write happened in the save at about 6 s. Passing 5 s during Advance did not write by
    // itself, or the recorded time would be nearer 5.
    EXPECT_NEAR(firstWrite, 6.0f, 0.01f);

    // The two saves of b come about 1 s and 2 s after the first write, both inside the interval,
    // so the file keeps its single record.
    Advance(1.0f);
    Worker b(repository, {"smith"});
    b.Save();
    Advance(1.0f);
    b.coins = 3;
    b.Save();
    EXPECT_EQ(OnDisk()->size(), 1u);
    EXPECT_FALSE(repository.Saved());
    // Exact equality is right here: a held-back save must leave the time untouched, or steady
    // saving would push the next write ever further away.
    EXPECT_EQ(repository.LastSaveTime(), firstWrite);

    Advance(3.5f); // 5.5 s after the first write
    // SaveAll obeys the interval too, but 5.5 s have passed, so it writes the changes held back so
    // far.
    repository.SaveAll();
    EXPECT_EQ(OnDisk(), (std::map<std::string, int64_t>{{*a.Uid(), 0}, {*b.Uid(), 3}}));
    EXPECT_TRUE(repository.Saved());

    b.coins = 4;
    // No game time has passed since that write, so this save is held back again. InstantSaveAll
    // then writes regardless of the interval.
    b.Save();
    EXPECT_FALSE(repository.Saved());
    repository.InstantSaveAll();
    EXPECT_EQ(OnDisk()->at(*b.Uid()), 4);
    EXPECT_TRUE(repository.Saved());
}

TEST_F(EntityTest, DeletingAnAbsentRecordStillMarksTheRepositoryChanged) {
    // The interval of 100 s keeps a write from happening at time 0, which would set Saved back to
    // true and hide the mark.
    TimedEntityRepository<WorkerSaveData> repository(Folder::Player, "workers.dat", 100.0f);
    repository.GetAllSavedItems();
    WorkerSaveData stranger;
    stranger.uid = "ffffffffffffffffffffffffffffffff";
    // With false the change is not marked, so the repository still counts as saved; the same call
    // with true marks it, though neither found a record to remove.
    repository.DeleteItem(stranger, false);
    EXPECT_TRUE(repository.Saved());
    repository.DeleteItem(stranger, true);
    EXPECT_FALSE(repository.Saved());
}

// A file that holds no records of the repository is kept under another name, never overwritten.
TEST_F(EntityTest, AFileThatDoesNotLoadIsMovedAsideAndTheRepositoryStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
        std::uintmax_t size = 0; // when not 0, the file is made this long (sparse)
    };
    // A well-formed stream of another class, so this case gets past the parsing checks and fails
    // on the kind of record.
    std::vector<uint8_t> treasures = Engine::Nrbf::SerializeArray<Tessera::Achievements::TreasureSaveData>(
        std::vector<Tessera::Achievements::TreasureSaveData>(2));
    WorkerSaveData one;
    one.uid = "0123456789abcdef0123456789abcdef";
    std::vector<uint8_t> workers = Engine::Nrbf::SerializeArray<WorkerSaveData>(std::vector<WorkerSaveData>{one});
    // Each case fails for a different reason, which the log line must name. The truncated stream
    // loses just its last byte, and the large file is a single byte over the limit.
    const Case cases[] = {
        {"garbage", "garbage", "not a serialization stream"},
        {"a truncated stream", std::string(workers.begin(), workers.end() - 1), "without its MessageEnd"},
        {"records of another kind", std::string(treasures.begin(), treasures.end()), "not an array of Samples.WorkerSaveData"},
        {"a file over the size limit", "", "over the 256 MiB limit", Engine::Files::kMaxReadBytes + 1},
    };
    const std::filesystem::path file = data.path() / "Saves/Player/workers.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round leaves both a moved file and a fresh one, so the folder is emptied to keep
        // the count of moved files at 1.
        std::filesystem::remove_all(data.path() / "Saves");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << c.bytes;
        if (c.size) std::filesystem::resize_file(file, c.size);

        InstantEntityRepository<WorkerSaveData> repository(Folder::Player, "workers.dat");
        // Opened before the first read, because loading is what logs; building the repository has
        // not touched the file.
        Engine::LogCapture log;
        EXPECT_TRUE(repository.GetAllSavedItems().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0].text;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the line begins with this text.
        EXPECT_EQ(line.rfind("EntityRepository: " + file.string() + " cannot be loaded (", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("; moved it to " + file.string() + ".broken-"), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with(" and started empty")) << line;

        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            if (entry.path() != file) aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        // The text "moved it to " is 12 characters long, so the path starts 12 past where it is
        // found. It must equal the file really found in the folder.
        EXPECT_EQ(line.substr(line.find("moved it to ") + 12, aside[0].string().size()), aside[0].string());
        // Uses the stretched length where a case sets one, else the number of bytes written.
        EXPECT_EQ(std::filesystem::file_size(aside[0]), c.size ? c.size : c.bytes.size()) << "kept whole";

        Worker w(repository, {"miner"});
        // After the move the repository counts as loaded, though empty, so this save is written
        // and not merely recorded.
        w.Save();
        EXPECT_EQ(OnDisk()->size(), 1u) << "the repository saves again, to a fresh file";
    }
}

// A file it may not read could hold every record: the repository stays unloaded and writes
// nothing over it, however often its entities save.
TEST_F(EntityTest, AFileThatCannotBeReadIsNeverOverwritten) {
    InstantEntityRepository<WorkerSaveData> first(Folder::Player, "workers.dat");
    first.GetAllSavedItems();
    Worker kept(first, {"miner"});
    kept.coins = 77;
    kept.Save();
    const std::filesystem::path file = data.path() / "Saves/Player/workers.dat";
    // Keeps the exact text, since the file must come through unchanged byte for byte.
    const std::optional<std::string> before = Engine::Files::ReadAllText(file);
    ASSERT_TRUE(before);
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // The folder stays open to everyone, so the child would be able to move or replace the file.
    // What keeps it in place must then be the repository's own restraint.
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::all);

    // A privileged user can read a file whatever its permission bits say, so the check runs in a
    // child without privileges. Its checks are folded into one result, which comes back as status
    // 0 when they hold.
    const int status = TestSupport::AsUnprivilegedChild([&] {
        InstantEntityRepository<WorkerSaveData> repository(Folder::Player, "workers.dat");
        Engine::LogCapture log;
        bool empty = repository.GetAllSavedItems().empty();
        Worker fresh(repository, {"smith"});
        fresh.Save();
        repository.SaveAll();
        // One line for three operations: the save and SaveAll after the failed read add no further
        // message.
        return empty && log.lines().size() == 1 &&
               log.Contains("EntityRepository: cannot read " + file.string() + " (permission denied); not saving to it until it can be read");
    });
    EXPECT_EQ(status, 0) << "the repository in the child logged the wrong thing";
    // Gives the owner access again so that the comparison below can read the file.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Engine::Files::ReadAllText(file), before) << "untouched";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "nothing moved aside or left beside it";
}

TEST_F(EntityTest, AFileWithADuplicateUidCannotBeLoaded) {
    // The first and third records share a uid. The file itself is well formed, and FileSystemIO
    // loads all three records below; it is the repository that refuses them.
    std::vector<WorkerSaveData> records(3);
    records[0].uid = "aaaa";
    records[1].uid = "bbbb";
    records[2].uid = "aaaa";
    FileSystemIO::Save(records, Folder::Player, "workers.dat");

    InstantEntityRepository<WorkerSaveData> repository(Folder::Player, "workers.dat");
    EXPECT_THROW(repository.GetAllSavedItems(), std::runtime_error);
    repository.SaveAll(); // still not loaded: writes nothing
    EXPECT_EQ(FileSystemIO::Load<WorkerSaveData>(Folder::Player, "workers.dat")->size(), 3u);
    // The second attempt reads the file again and fails the same way, so a failed load does not
    // leave the repository half filled or counted as loaded.
    EXPECT_THROW(repository.GetAllSavedItems(), std::runtime_error) << "the failed load added nothing";

    // A change recorded before loading collides with the file's record of the same uid.
    records.pop_back();
    // Without the last record the uids "aaaa" and "bbbb" are distinct, so the file alone would
    // load. Any failure now comes from the record set beforehand.
    FileSystemIO::Save(records, Folder::Player, "workers.dat");
    InstantEntityRepository<WorkerSaveData> early(Folder::Player, "workers.dat");
    auto record = std::make_shared<WorkerSaveData>();
    record->uid = "bbbb";
    early.SetItemData(record, true);
    EXPECT_THROW(early.GetAllSavedItems(), std::runtime_error);
}

} // namespace
