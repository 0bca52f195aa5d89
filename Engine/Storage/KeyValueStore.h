// The persistent key-value store: ints, floats and strings by key, kept in an SQLite file.
//
// Reads and writes go to memory; Flush writes every pending change in one transaction, so the
// file always holds the state of some flush, never half of one. The runtime flushes at the end
// of every frame in which the store changed and when it shuts down.
//
// File layout (prefs.sqlite3): one table
//     prefs(key TEXT PRIMARY KEY, type INTEGER, value)
// with type 0 for an int (value INTEGER), 1 for a float (value REAL) and 2 for a string
// (value TEXT). A key holds one value of one type; setting it with another type replaces it.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace Engine {

class KeyValueStore {
public:
    // Opens or creates the store file. A file SQLite cannot use is moved aside (renamed with a
    // ".broken-<time>" suffix, logged) and the store starts empty. An empty path keeps the store
    // in memory only.
    explicit KeyValueStore(std::filesystem::path path = {});
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(const std::string& key) const;
    // The stored value, or `defaultValue` when the key is absent or holds another type.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the pending changes in one transaction. False (and logged) if the file could not
    // be written; the changes then stay pending for the next flush.
    bool Flush();
    bool dirty() const { return _deleteAll || !_pending.empty(); }
    const std::filesystem::path& path() const { return _path; }

private:
    using Value = std::variant<int, float, std::string>;

    void Open();
    bool TryOpen(std::string& error);
    void Close();
    void Set(const std::string& key, Value value);

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    std::map<std::string, Value> _values;
    std::set<std::string> _pending; // keys set or deleted since the last flush
    bool _deleteAll = false;
};

} // namespace Engine
