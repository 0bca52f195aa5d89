// The persistent key-value store: ints, floats and strings by key, kept in an SQLite file.
//
// Reads and writes go to memory; Flush writes every pending change in one transaction, so the
// file always holds the state of some flush, never half of one. The runtime flushes at the end
// of every frame in which the store changed and when it shuts down.
//
// The file is never thrown away:
//  1. Opening: only a file that SQLite reports as not a database or as corrupt is moved aside
//     (renamed "<file>.broken-<time>", logged in one line) and replaced by an empty store. Any
//     other failure (the file locked by another process past the busy timeout, no permission, a
//     folder in its place) leaves it as it is, logs one line, and the store keeps its values in
//     memory only for this run: its progress is not overwritten by one made from defaults.
//  2. Saving: a failed flush (disk full, a read-only folder, a lock) logs one line for the whole
//     run of failures, keeps every change pending in memory, and is tried again no sooner than
//     KeyValueStoreSettings::retryDelay later; the first flush that succeeds logs that it did.
//     The flush at destruction tries whatever the delay, and logs what is lost if it fails.
//
// File layout (prefs.sqlite3): one table
//     prefs(key TEXT PRIMARY KEY, type INTEGER, value)
// with type 0 for an int (value INTEGER), 1 for a float (value REAL) and 2 for a string
// (value TEXT). A key holds one value of one type; setting it with another type replaces it.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "Engine/Storage/KeyValueStoreSettings.h"

struct sqlite3;

namespace Engine {

class KeyValueStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Opens or creates the store file (see above for a file that cannot be opened). An empty
    // path keeps the store in memory only.
    explicit KeyValueStore(std::filesystem::path path = {}, KeyValueStoreSettings settings = {});
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    [[nodiscard]] bool HasKey(const std::string& key) const;
    // The stored value, or `defaultValue` when the key is absent or holds another type.
    [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const;
    [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the pending changes in one transaction. True when nothing is pending any more (a
    // store in memory only always succeeds). False when the write failed, or when an earlier
    // one failed less than the retry delay ago and the file was not tried; the changes then stay
    // pending for a later flush. Failures are logged as described above, not once per call.
    bool Flush();
    [[nodiscard]] bool dirty() const { return _deleteAll || !_pending.empty(); }
    // The store file, or empty when the store keeps its values in memory only.
    [[nodiscard]] const std::filesystem::path& path() const { return _path; }

    // Reads every value of a store file without changing its content: the file is opened
    // read-only, never created, moved aside or written; only a write cut off part way (a
    // journal left by a killed flush) is rolled back, as SQLite does on any next open, which
    // restores the last complete save. The values, or why the file cannot be read.
    struct Peeked {
        std::map<std::string, Value> values;
        std::string error; // empty when the values were read
    };
    [[nodiscard]] static Peeked Peek(const std::filesystem::path& path);

private:
    using Clock = std::chrono::steady_clock;

    // An SQLite failure: its result code and message.
    struct Failure {
        int code = 0;
        std::string message;
    };

    void Open();
    [[nodiscard]] std::optional<Failure> TryOpen();
    // Writes the pending changes; the failure, if any.
    [[nodiscard]] std::optional<Failure> Write();
    void Close();
    void Set(const std::string& key, Value value);

    std::filesystem::path _path;
    KeyValueStoreSettings _settings;
    sqlite3* _db = nullptr;
    std::map<std::string, Value> _values;
    std::set<std::string> _pending; // keys set or deleted since the last flush
    bool _deleteAll = false;
    std::optional<Clock::time_point> _failedAt; // the last failed flush of the current run of failures
    int _failures = 0;                          // failed flushes since the last one that succeeded
};

} // namespace Engine
