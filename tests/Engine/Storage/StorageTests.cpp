// The key-value store, JSON records, whole-file writes and the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/DataFolder.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/JsonUtility.h"
#include "Engine/Storage/KeyValueStore.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Support/TempDir.h"

using namespace Engine;
using TestSupport::TempDir;

namespace {

TEST(KeyValueStore, KeepsTypedValuesAcrossReopen) {
    TempDir dir;
    {
        KeyValueStore store(dir / "prefs.sqlite3");
        store.SetInt("PlayerMoney", 120);
        store.SetFloat("Volume", 0.25f);
        store.SetString("UnitsProgress", "{\"unitProgressList\":[]} ünïcode");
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
        KeyValueStore reader(dir / "prefs.sqlite3");
        EXPECT_EQ(reader.GetInt("a"), 1);
        EXPECT_FALSE(reader.HasKey("b"));
    }
    writer.Flush();
    KeyValueStore reader(dir / "prefs.sqlite3");
    EXPECT_EQ(reader.GetInt("a"), 2);
    EXPECT_EQ(reader.GetInt("b"), 3);
}

TEST(KeyValueStore, BrokenFileIsMovedAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    std::filesystem::path file = dir / "prefs.sqlite3";
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just some bytes that happen to be here ............";
    }
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_FALSE(store.HasKey("anything"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("moved it to"));
    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        aside += entry.path().filename().string().rfind("prefs.sqlite3.broken-", 0) == 0;
    EXPECT_EQ(aside, 1) << "the old file is kept, not overwritten";
    store.SetInt("fresh", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(KeyValueStore(file).GetInt("fresh"), 1);
}

TEST(KeyValueStore, RuntimeFlushesAtTheEndOfAFrameThatChangedIt) {
    TempDir dir;
    {
        Runtime runtime(RuntimeSettings{.dataDir = dir.path()});
        struct Saver : Behaviour {
            void Update() override {
                if (Time::frameCount() == 2) PlayerPrefs::SetInt("CurrentWaveIndex_", 3);
            }
        };
        runtime.CreateObject("saver").AddComponent<Saver>();
        runtime.Step(0.02f);
        runtime.Step(0.02f);
        KeyValueStore reader(dir / "prefs.sqlite3");
        EXPECT_EQ(reader.GetInt("CurrentWaveIndex_"), 3) << "on disk while the runtime still runs";
    }
}

struct Progress {
    int unitId = 0;
    int level = 1;
    std::string note = "keep";
};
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
    Progress p{9, 9, "old"};
    JsonUtility::FromJsonOverwrite(R"({ "level": 4 })", p);
    EXPECT_EQ(p.unitId, 9);
    EXPECT_EQ(p.level, 4);
    EXPECT_EQ(p.note, "old");
    Wrapper w = JsonUtility::FromJson<Wrapper>(R"({"list":[{"unitId":2}]})");
    ASSERT_EQ(w.list.size(), 1u);
    EXPECT_EQ(w.list[0].level, 1) << "new list elements start from their defaults";
    EXPECT_THROW(JsonUtility::FromJson<Wrapper>("{\"list\": [ }"), JsonError);
    EXPECT_THROW(JsonUtility::FromJson<Wrapper>(R"({"list": 5})"), JsonError);
    EXPECT_THROW(JsonUtility::FromJson<Wrapper>("[1, 2]"), JsonError) << "a record is an object";
    EXPECT_THROW(JsonUtility::FromJson<Wrapper>(R"({"list": [3]})"), JsonError);
}

TEST(Files, WholeFileWritesReplaceAtomically) {
    TempDir dir;
    std::filesystem::path file = dir / "savedArmy.json";
    Files::WriteAllText(file, "first");
    Files::WriteAllText(file, "second");
    EXPECT_EQ(Files::ReadAllText(file).value(), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left behind";
    EXPECT_THROW(Files::WriteAllText(dir / "missing-folder" / "x", "y"), std::filesystem::filesystem_error);
    EXPECT_FALSE(Files::ReadAllText(dir / "nothing").has_value());
    EXPECT_FALSE(Files::ReadAllBytes(dir.path()).has_value()) << "a folder reads as nothing";
    EXPECT_TRUE(Files::Delete(dir / "nothing"));
    EXPECT_TRUE(Files::Delete(file));
    EXPECT_FALSE(Files::Exists(file));
}

TEST(DataFolder, CommandLineThenEnvironmentThenXdgThenHome) {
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
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    restore("SKIRMISH_DATA_DIR", skirmish);
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

} // namespace
