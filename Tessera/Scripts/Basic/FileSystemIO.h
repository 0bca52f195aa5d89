// The framework's file storage: arrays of records, or single records, kept as one [MS-NRBF]
// stream per file in three save folders under the persistent-data folder.
//
// Writes replace a file whole: the stream goes to a temporary file in the same folder that is
// then renamed over the old one, so a failed write (no space, a crash) keeps the previous save.
// Reading: Load forgives everything (a missing file gives nothing; an unreadable or foreign one
// gives nothing and one error line in the log); TryLoad says which of these it was, without a
// log line, for callers that must not write over a file they could not read; LoadSingle gives a
// fresh record for a missing file, nothing for a valid stream of another type, and throws for an
// unreadable or malformed one. A file over Engine::Files::kMaxReadBytes is refused unread.
// A runtime without a persistent-data folder keeps no files: reads find nothing, writes throw.
// Main thread only (every operation first sets the shared base path that CreateFolder uses).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Debug/Log.h"
#include "Engine/Serialization/NrbfSerializer.h"

namespace Tessera::Basic {

class FileSystemIO {
public:
    enum class SaveFolder : int32_t {
        CreativeTracker = 0, // "/Saves/CreativeTrackerFiles"
        Player = 1,          // "/Saves/Player"
        General = 2,         // "/Saves/General"
    };

    // The library that the framework's record types name in their streams.
    static constexpr std::string_view kFrameworkLibrary = "Tessera, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The persistent-data folder of the current runtime.
    [[nodiscard]] static std::string GetApplicationPath();
    // The application path followed by the folder's string; empty for a value outside SaveFolder.
    [[nodiscard]] static std::string GetBasePath(SaveFolder folder);
    // Creates the folder at the current base path, with missing parents, if it does not exist.
    static void CreateFolder();

    // Writes the array as the root of a new stream; returns true, or throws a file-system error.
    template <Engine::Nrbf::Record T>
    static bool Save(const std::vector<T>& obj, SaveFolder folder, const std::string& filename) {
        _basePath = GetBasePath(folder);
        WriteFile(filename, Engine::Nrbf::SerializeArray<T>(obj));
        return true;
    }

    // Writes one record as the root of a new stream; returns true, or throws a file-system error.
    template <Engine::Nrbf::Record T>
    static bool SaveSingle(const T& obj, SaveFolder folder, const std::string& filename) {
        _basePath = GetBasePath(folder);
        WriteFile(filename, Engine::Nrbf::SerializeObject<T>(obj));
        return true;
    }

    // What a read of a save file found.
    enum class LoadStatus {
        Missing,    // no file (or no persistent-data folder)
        Loaded,     // the file read as what was asked for
        Unreadable, // the file is there but could not be read now (permission, I/O error)
        Unusable,   // the file holds something else, or is over the size limit and was not read
    };

    // What TryLoad found in a file.
    template <class T>
    struct LoadResult {
        LoadStatus status = LoadStatus::Missing;
        std::vector<T> records; // Loaded: the array that Save wrote
        std::string path;       // the file's full path
        std::string reason;     // Unreadable and Unusable: why, for a log line
    };

    // Reads back an array written by Save, telling a missing file from one that cannot be read
    // and from one that holds something else; logs nothing.
    template <Engine::Nrbf::Record T>
    [[nodiscard]] static LoadResult<T> TryLoad(SaveFolder folder, const std::string& filename) {
        _basePath = GetBasePath(folder);
        LoadResult<T> result;
        result.path = PathOf(filename);
        FileRead read = ReadFile(filename);
        result.status = read.status;
        result.reason = std::move(read.reason);
        if (read.status != LoadStatus::Loaded) return result;
        Engine::Nrbf::Result<std::vector<T>> records = Engine::Nrbf::DeserializeArray<T>(read.bytes);
        if (!records) {
            result.status = LoadStatus::Unusable;
            result.reason = records.error().message;
            return result;
        }
        result.records = std::move(records.value());
        return result;
    }

    // The array that Save wrote, or nothing: for a missing file silently, for one that cannot be
    // read or holds something else with one error line in the log.
    template <Engine::Nrbf::Record T>
    [[nodiscard]] static std::optional<std::vector<T>> Load(SaveFolder folder, const std::string& filename) {
        LoadResult<T> found = TryLoad<T>(folder, filename);
        switch (found.status) {
        case LoadStatus::Missing: return std::nullopt;
        case LoadStatus::Loaded: return std::move(found.records);
        case LoadStatus::Unreadable:
            Engine::Debug::LogError("FileSystemIO: cannot read " + found.path + ": " + found.reason);
            return std::nullopt;
        case LoadStatus::Unusable: break;
        }
        Engine::Debug::LogError("FileSystemIO: cannot load " + found.path + ": " + found.reason);
        return std::nullopt;
    }

    // The record that SaveSingle wrote; a new default record when there is no file; nothing for
    // a stream that holds something else. Throws LoadError for an unreadable or malformed file.
    template <Engine::Nrbf::Record T>
    [[nodiscard]] static std::optional<T> LoadSingle(SaveFolder folder, const std::string& filename) {
        _basePath = GetBasePath(folder);
        FileRead read = ReadFile(filename);
        if (read.status == LoadStatus::Missing) return T{};
        if (read.status != LoadStatus::Loaded) throw LoadError("FileSystemIO: cannot read " + PathOf(filename) + ": " + read.reason);
        Engine::Nrbf::Result<T> record = Engine::Nrbf::DeserializeObject<T>(read.bytes);
        if (record) return std::move(record.value());
        if (record.error().kind == Engine::Nrbf::Error::Kind::WrongType) return std::nullopt;
        throw LoadError("FileSystemIO: cannot load " + PathOf(filename) + ": " + record.error().message);
    }

    // Renames a file that cannot be used to "<name>.broken-<time>" beside it, so it is kept and
    // its name is free for a fresh save. The new full path, or nothing with `error` saying why.
    [[nodiscard]] static std::optional<std::string> MoveAside(SaveFolder folder, const std::string& filename, std::string& error);

    // Removes the file if it exists; throws a file-system error if it exists and cannot be removed.
    static void Delete(SaveFolder folder, const std::string& filename);

    class LoadError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

private:
    // A file's bytes (Loaded), or why there are none.
    struct FileRead {
        LoadStatus status = LoadStatus::Missing;
        std::vector<uint8_t> bytes;
        std::string reason;
    };

    static std::string PathOf(const std::string& filename) { return _basePath + "/" + filename; }
    static void WriteFile(const std::string& filename, const std::vector<uint8_t>& bytes);
    // Missing for no file, Unusable for one over the size limit that whole-file reads keep,
    // Unreadable for any other read error.
    static FileRead ReadFile(const std::string& filename);

    // The base folder most recently computed by an operation on this thread (the data folder is
    // that of the thread's current runtime).
    static thread_local std::string _basePath;
};

} // namespace Tessera::Basic
