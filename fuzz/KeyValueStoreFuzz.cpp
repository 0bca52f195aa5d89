// Fuzzes what the game does with a hostile key-value store file: the input spells the rows of a
// prefs.sqlite3 (any storage class in any column, the keys the game reads among them, a few
// shapes of table); `saves show` prints it, the store opens it, the game's readers of the store
// (unit progress, wallet, player level) wake over it, and the store saves again.
//
// Input: a byte choosing the table's shape, then rows of cells (key, type, value); a cell is a tag
// byte and its payload: 0 NULL, 1 INTEGER (8 bytes), 2 REAL (8 bytes), 3 TEXT or 4 BLOB (a 2-byte
// length, then the bytes), 5 one of the game's keys (a byte: its index).
// Checks: `saves show` prints JSON; the store holds what a read-only look at the file finds; after
// a flush the file holds what the store holds.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <variant>

#include <nlohmann/json.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/DataFolder.h"
#include "Engine/Storage/KeyValueStore.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Units/UnitProgressManager.h"
#include "app/SavesCommands.h"
#include "fuzz/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;
using Engine::KeyValueStore;
using Fuzz::Check;
using GAME::Basic::SaveKeyStrings;

const char* const kGameKeys[] = {SaveKeyStrings::PLAYER_MONEY,     SaveKeyStrings::PLAYER_LIGHT_CURRENCY,
                                 SaveKeyStrings::PLAYER_HARD_MONEY, SaveKeyStrings::PLAYER_LEVEL,
                                 SaveKeyStrings::DIALOGUE_FINISH,   SaveKeyStrings::CURRENT_WAVE_INDEX,
                                 GAME::Units::UnitProgressManager::kStoreKey};

// The table shapes: the store's own, looser ones, one it cannot read, a view over another table,
// and none.
const char* const kShapes[] = {
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
    "CREATE TABLE prefs (key, type, value)",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, type, value) WITHOUT ROWID",
    "CREATE TABLE prefs (key, type)",
    "CREATE TABLE t (key, type, value); CREATE VIEW prefs AS SELECT key, type, value FROM t",
    "CREATE TABLE other (x)",
};
const char* const kInserts[] = {"INSERT INTO prefs VALUES (?1, ?2, ?3)", "INSERT INTO prefs VALUES (?1, ?2, ?3)",
                                "INSERT INTO prefs VALUES (?1, ?2, ?3)", "INSERT INTO prefs VALUES (?1, ?2)",
                                "INSERT INTO t VALUES (?1, ?2, ?3)",     "INSERT INTO other VALUES (?1)"};
const int kColumns[] = {3, 3, 3, 2, 3, 1};

class Bytes {
public:
    Bytes(const uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    bool empty() const { return _pos >= _size; }
    uint8_t U8() { return empty() ? 0 : _data[_pos++]; }
    // Up to `count` bytes, fewer at the end of the input.
    std::string Take(std::size_t count) {
        count = std::min(count, _size - _pos);
        std::string out(reinterpret_cast<const char*>(_data + _pos), count);
        _pos += count;
        return out;
    }

private:
    const uint8_t* _data;
    std::size_t _size;
    std::size_t _pos = 0;
};

void BindCell(sqlite3_stmt* insert, int column, Bytes& in) {
    switch (in.U8() % 6) {
    case 0: sqlite3_bind_null(insert, column); break;
    case 1: {
        int64_t value = 0;
        const std::string raw = in.Take(8);
        std::memcpy(&value, raw.data(), raw.size());
        sqlite3_bind_int64(insert, column, value);
        break;
    }
    case 2: {
        double value = 0;
        const std::string raw = in.Take(8);
        std::memcpy(&value, raw.data(), raw.size());
        sqlite3_bind_double(insert, column, value);
        break;
    }
    case 3:
    case 4: {
        const bool text = in.U8() % 2 == 0;
        const std::size_t length = in.U8() | (static_cast<std::size_t>(in.U8()) << 8);
        const std::string bytes = in.Take(length);
        if (text) sqlite3_bind_text(insert, column, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        else sqlite3_bind_blob(insert, column, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: sqlite3_bind_text(insert, column, kGameKeys[in.U8() % std::size(kGameKeys)], -1, SQLITE_STATIC); break;
    }
}

// Writes the file that the input spells; rows the table refuses (a constraint) are left out.
void WriteStore(const fs::path& file, Bytes in) {
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK, "the file opens");
    sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    const std::size_t shape = in.U8() % std::size(kShapes);
    Check(sqlite3_exec(db, kShapes[shape], nullptr, nullptr, nullptr) == SQLITE_OK, "the table is made");
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, kInserts[shape], -1, &insert, nullptr) == SQLITE_OK, "the insert is prepared");
    for (int rows = 0; !in.empty() && rows < 64; ++rows) {
        sqlite3_reset(insert);
        for (int column = 1; column <= kColumns[shape]; ++column) BindCell(insert, column, in);
        (void)sqlite3_step(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
}

// The store's value of `key`, found through the getters' defaults.
std::optional<KeyValueStore::Value> ValueOf(const KeyValueStore& store, const std::string& key) {
    if (!store.HasKey(key)) return std::nullopt;
    if (store.GetInt(key, 0) == store.GetInt(key, 1)) return store.GetInt(key);
    if (store.GetString(key, "a") == store.GetString(key, "b")) return store.GetString(key);
    return store.GetFloat(key);
}

bool Same(const std::optional<KeyValueStore::Value>& a, const std::optional<KeyValueStore::Value>& b) {
    if (!a || !b) return !a && !b;
    if (a->index() != b->index()) return false;
    if (const float* x = std::get_if<float>(&*a)) {
        const float y = std::get<float>(*b);
        return std::memcmp(x, &y, sizeof y) == 0; // bit for bit, NaN too
    }
    return *a == *b;
}

std::optional<KeyValueStore::Value> Find(const std::map<std::string, KeyValueStore::Value>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<KeyValueStore::Value>(it->second);
}

// A folder of this process's own on a memory file system where there is one (the store syncs on
// every save), removed at exit. Never destroyed, so that the exit handler can still use it.
const fs::path& DataFolder() {
    static const fs::path* const folder = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* made = new fs::path(base / ("skirmish-fuzz-store-" + std::to_string(::getpid())));
        fs::create_directories(*made);
        return made;
    }();
    static const bool once = [] {
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(*folder, ignored);
        });
        Engine::Debug::SetSink([](Engine::LogLevel, std::string_view) {}); // the store logs every broken file
        return true;
    }();
    (void)once;
    return *folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const fs::path& folder = DataFolder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    const fs::path file = folder / Engine::kPrefsFileName;
    WriteStore(file, Bytes(data, size));

    std::ostringstream out, err;
    Check(ShowSaves(folder, out, err) == 0, "saves show shows the folder");
    Check(!nlohmann::json::parse(out.str(), nullptr, false).is_discarded(), "saves show prints JSON");

    const KeyValueStore::Peeked before = KeyValueStore::Peek(file);
    Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = folder});
    KeyValueStore& store = runtime.prefs();
    if (!store.path().empty() && before.error.empty())
        for (const auto& [key, value] : before.values) Check(Same(ValueOf(store, key), value), "the store holds what the file holds");

    Engine::GameObject& readers = Engine::GameObject::Create("Readers");
    readers.AddComponent<GAME::Units::UnitProgressManager>();
    readers.AddComponent<GAME::Basic::Wallet>();
    readers.AddComponent<GAME::Basic::PlayerData>();
    runtime.Step(1.0f / 60.0f);
    Check(readers.GetComponent<GAME::Basic::PlayerData>()->GetLevel() >= 1, "the player level is a level");

    if (store.Flush() && !store.path().empty()) {
        const KeyValueStore::Peeked after = KeyValueStore::Peek(file);
        Check(after.error.empty(), "a saved store reads back");
        std::map<std::string, KeyValueStore::Value> keys = after.values;
        keys.insert(before.values.begin(), before.values.end());
        for (const char* key : kGameKeys) keys.emplace(key, 0);
        for (const auto& entry : keys) Check(Same(ValueOf(store, entry.first), Find(after.values, entry.first)), "the file holds what the store holds");
    }
    return 0;
}
