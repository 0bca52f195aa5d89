// SQLite persistence of the key-value store.
#include "Engine/Storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <system_error>

#include "Engine/Debug/Log.h"
#include "Engine/Storage/Files.h"

namespace Engine {
namespace {

// Keeps typed settings in a map in memory and saves changed keys to one SQLite table. Opening
// loads the rows into the map, so the getters never touch the database. Setters and deletions
// change the map and mark what is unsaved; Flush, or the destructor as a last try, writes the
// marked changes in one transaction, and a failed write keeps the marks for the next. When the
// file cannot be opened, the store goes on in memory alone. The numbers below are stored in the
// type column, so changing one would misread existing files.
enum ValueType { kInt = 0, kFloat = 1, kString = 2 };

// RAII statement.
class Statement {
public:
    // A failed prepare leaves _stmt null, which finalize accepts, so the destructor needs no test;
    // callers check ok() before stepping.
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return _rc == SQLITE_OK; }
    sqlite3_stmt* get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc;
};

// Reads every row of the prefs table into `values`; a row of an unknown type is ignored.
// SQLITE_OK, or the code of the failure.
int ReadValues(sqlite3* db, std::map<std::string, KeyValueStore::Value>& values) {
    // A database without a prefs table fails here. TryOpen creates the table first; Peek does not,
    // so it reports an error for such a file.
    Statement select(db, "SELECT key, type, value FROM prefs");
    if (!select.ok()) return sqlite3_errcode(db);
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select.get(), 0);
        if (!key) continue;
        const std::string name = reinterpret_cast<const char*>(key);
        switch (sqlite3_column_int(select.get(), 1)) {
        case kInt: values[name] = sqlite3_column_int(select.get(), 2); break;
        case kFloat: values[name] = static_cast<float>(sqlite3_column_double(select.get(), 2)); break;
        case kString: {
            const unsigned char* text = sqlite3_column_text(select.get(), 2);
            values[name] = std::string(text ? reinterpret_cast<const char*>(text) : "");
            break;
        }
        default: break;
        }
    }
    // The loop also ends on an error such as a damaged page, perhaps after some rows are already
    // in `values`; the callers clear them.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

bool IsBroken(int code) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xFF is 11, SQLITE_CORRUPT.
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path path, KeyValueStoreSettings settings)
    : _path(std::move(path)), _settings(settings) {
    if (!_path.empty()) Open();
}

KeyValueStore::~KeyValueStore() {
    // The last chance to save: tried whatever the retry delay says.
    if (_db && dirty()) {
        if (std::optional<Failure> failure = Write())
            Debug::LogError("key-value store " + _path.string() + ": cannot save at shutdown (" + failure->message +
                            "); the changes since the last save are lost");
        else if (_failures > 0)
            Debug::Log("key-value store " + _path.string() + ": saved again at shutdown");
    }
    Close();
}

void KeyValueStore::Close() {
    // close_v2: a statement still open on a failure path (it is finalised as its scope ends)
    // must not keep the connection from being freed.
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

std::optional<KeyValueStore::Failure> KeyValueStore::TryOpen() {
    // The message is copied into a string before this runs, so it outlives the connection that
    // Close frees. Clearing _values drops rows loaded before the failure, and a second TryOpen
    // starts from nothing.
    auto fail = [this](int code, std::string message) {
        _values.clear();
        Close();
        return Failure{code, std::move(message)};
    };
    std::error_code ec;
    // An error here is not looked at: if the folder is missing, the open below fails and reports
    // it.
    if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when the open fails, to carry the message; it is
    // null only when memory ran out.
    if (rc != SQLITE_OK) return fail(rc, _db ? sqlite3_errmsg(_db) : "out of memory");
    sqlite3_busy_timeout(_db, _settings.busyTimeoutMs);
    char* message = nullptr;
    // Opening does not normally read the file's contents, so a file that is not a database first
    // shows up in this statement or in ReadValues.
    rc = sqlite3_exec(_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                      nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(_db);
        sqlite3_free(message);
        return fail(rc, text);
    }
    rc = ReadValues(_db, _values);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(_db));
    return std::nullopt;
}

void KeyValueStore::Open() {
    std::optional<Failure> failure = TryOpen();
    if (!failure) return;
    const std::string file = _path.string();
    const std::string inMemory = "settings are kept in memory only: nothing is saved this run";
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(_path, ec));
    if (exists && IsBroken(failure->code)) {
        std::error_code moveError;
        std::optional<std::filesystem::path> aside = Files::MoveAside(_path, moveError);
        if (!aside) {
            Debug::LogError("key-value store " + file + " is not a valid database (" + failure->message +
                            ") and cannot be moved aside (" + moveError.message() + "); left it as it is, and " + inMemory);
            // TryOpen has left _db null, so from here on Flush drops its marks and writes nothing.
            _path.clear();
            return;
        }
        Debug::LogError("key-value store " + file + " is not a valid database (" + failure->message + "); moved it to " +
                        aside->string() + " and started empty");
        // The name is free now, so this open can create a new, empty database.
        failure = TryOpen();
        if (!failure) return;
        Debug::LogError("key-value store " + file + " cannot be created (" + failure->message + "); " + inMemory);
        _path.clear();
        return;
    }
    // Locked, no permission, a folder in its place: the file may hold good progress, so it stays
    // as it is and this run writes nothing over it.
    Debug::LogError("key-value store " + file + " cannot be opened (" + failure->message + "); " +
                    (exists ? "left it as it is, and " : "") + inMemory);
    _path.clear();
}

namespace {

// Reads every row of the store file opened with `flags`; the extended SQLite code of a failure
// in `code`.
KeyValueStore::Peeked ReadFile(const std::filesystem::path& path, int flags, int& code) {
    KeyValueStore::Peeked peeked;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK || ReadValues(db, peeked.values) != SQLITE_OK) {
        code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
        peeked.error = db ? sqlite3_errmsg(db) : "out of memory";
        peeked.values.clear();
    }
    sqlite3_close_v2(db);
    return peeked;
}

} // namespace

KeyValueStore::Peeked KeyValueStore::Peek(const std::filesystem::path& path) {
    int code = SQLITE_OK;
    // Neither mode used here includes SQLITE_OPEN_CREATE, so peeking at a missing file gives an
    // error and makes no file.
    Peeked peeked = ReadFile(path, SQLITE_OPEN_READONLY, code);
    // A write cut off part way (the program killed mid-flush) leaves a journal beside the file,
    // which only a writer may roll back; rolling it back restores the last complete save, as the
    // game's own next start would, and changes nothing else.
    if (code == SQLITE_READONLY_ROLLBACK) peeked = ReadFile(path, SQLITE_OPEN_READWRITE, code);
    return peeked;
}

bool KeyValueStore::HasKey(const std::string& key) const { return _values.count(key) > 0; }

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // A value of another type counts as missing, with no conversion: after SetFloat("x", 2),
    // GetInt("x", 7) returns 7.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void KeyValueStore::Set(const std::string& key, Value value) {
    _values[key] = std::move(value);
    // Only the key is marked; Write looks up the value when it saves, so ten calls for one key
    // cost one upsert of the last value.
    _pending.insert(key);
}

void KeyValueStore::SetInt(const std::string& key, int value) { Set(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void KeyValueStore::DeleteKey(const std::string& key) {
    // The erased key stays marked, and Write deletes the row of a marked key that has no value. An
    // unknown key marks nothing.
    if (_values.erase(key) > 0) _pending.insert(key);
}

void KeyValueStore::DeleteAll() {
    _values.clear();
    // Earlier marks are pointless once the table is to be emptied. Keys set after this are marked
    // anew: DeleteAll then SetInt("b", 2) saves a table with the one row b.
    _pending.clear();
    _deleteAll = true;
}

bool KeyValueStore::Flush() {
    if (!dirty()) return true;
    if (!_db) { // in memory only
        _pending.clear();
        _deleteAll = false;
        return true;
    }
    // With a retryDelay of 5, a failure at second 10 makes calls before second 15 return false
    // without touching the database.
    if (_failedAt && Clock::now() - *_failedAt < std::chrono::duration<double>(_settings.retryDelay)) return false;
    if (std::optional<Failure> failure = Write()) {
        if (_failures == 0)
            Debug::LogError("key-value store " + _path.string() + ": cannot save (" + failure->message +
                            "); keeping the changes in memory and trying again every " + Seconds(_settings.retryDelay));
        ++_failures;
        _failedAt = Clock::now();
        return false;
    }
    if (_failures > 0)
        Debug::Log("key-value store " + _path.string() + ": saved again after " + std::to_string(_failures) + " failed attempt" +
                   (_failures == 1 ? "" : "s"));
    _failures = 0;
    _failedAt.reset();
    return true;
}

std::optional<KeyValueStore::Failure> KeyValueStore::Write() {
    auto fail = [this](const char* what) {
        // Read before ROLLBACK, which would replace the connection's error code and message.
        Failure failure{sqlite3_errcode(_db), std::string(what) + ": " + sqlite3_errmsg(_db)};
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    };
    // IMMEDIATE takes the write lock at the start, so another writer makes the save wait or fail
    // here, not after part of the work.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot begin");
    // Must come before the upserts, or it would delete the rows just saved.
    if (_deleteAll && sqlite3_exec(_db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot clear");
    {
        Statement upsert(_db, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        Statement remove(_db, "DELETE FROM prefs WHERE key = ?1");
        if (!upsert.ok() || !remove.ok()) return fail("cannot prepare");
        for (const std::string& key : _pending) {
            auto it = _values.find(key);
            sqlite3_stmt* s = it == _values.end() ? remove.get() : upsert.get();
            // SQLite refuses to bind to a statement that has been stepped and not reset. Old
            // bindings survive a reset, but each use binds all its parameters again.
            sqlite3_reset(s);
            sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (it != _values.end()) {
                const Value& v = it->second;
                if (const int* i = std::get_if<int>(&v)) {
                    sqlite3_bind_int(s, 2, kInt);
                    sqlite3_bind_int(s, 3, *i);
                } else if (const float* f = std::get_if<float>(&v)) {
                    sqlite3_bind_int(s, 2, kFloat);
                    sqlite3_bind_double(s, 3, *f);
                } else {
                    const std::string& text = std::get<std::string>(v);
                    sqlite3_bind_int(s, 2, kString);
                    sqlite3_bind_text(s, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(s) != SQLITE_DONE) return fail("cannot write");
        }
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot commit");
    // Cleared only after COMMIT: any earlier return keeps the marks, and the next Write repeats
    // the whole change.
    _pending.clear();
    _deleteAll = false;
    return std::nullopt;
}

} // namespace Engine
