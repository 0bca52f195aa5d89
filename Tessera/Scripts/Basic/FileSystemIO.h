// The framework's file storage: arrays of records, or single records, kept as one [MS-NRBF]
// stream per file in three save folders under the persistent-data folder.
//
// Writes replace a file whole: the stream goes to a temporary file in the same folder that is
// then renamed over the old one, so a failed write (no space, a crash) keeps the previous save.
// Reading: Load forgives everything (a missing file gives nothing; an unreadable or foreign one
// gives nothing and one error line in the log); LoadSingle gives a fresh record for a missing
// file, nothing for a valid stream of another type, and throws for an unreadable or malformed one.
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
    static std::string GetApplicationPath();
    // The application path followed by the folder's string; empty for a value outside SaveFolder.
    static std::string GetBasePath(SaveFolder folder);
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

    // The array that Save wrote, or nothing.
    template <Engine::Nrbf::Record T>
    static std::optional<std::vector<T>> Load(SaveFolder folder, const std::string& filename) {
        _basePath = GetBasePath(folder);
        std::optional<std::vector<uint8_t>> bytes = ReadFile(filename, false);
        if (!bytes) return std::nullopt;
        Engine::Nrbf::Result<std::vector<T>> records = Engine::Nrbf::DeserializeArray<T>(*bytes);
        if (!records) {
            Engine::Debug::LogError("FileSystemIO: cannot load " + PathOf(filename) + ": " + records.error().message);
            return std::nullopt;
        }
        return std::move(records.value());
    }

    // The record that SaveSingle wrote; a new default record when there is no file; nothing for
    // a stream that holds something else. Throws LoadError for an unreadable or malformed file.
    template <Engine::Nrbf::Record T>
    static std::optional<T> LoadSingle(SaveFolder folder, const std::string& filename) {
        _basePath = GetBasePath(folder);
        std::optional<std::vector<uint8_t>> bytes = ReadFile(filename, true);
        if (!bytes) return T{};
        Engine::Nrbf::Result<T> record = Engine::Nrbf::DeserializeObject<T>(*bytes);
        if (record) return std::move(record.value());
        if (record.error().kind == Engine::Nrbf::Error::Kind::WrongType) return std::nullopt;
        throw LoadError("FileSystemIO: cannot load " + PathOf(filename) + ": " + record.error().message);
    }

    // Removes the file if it exists; throws a file-system error if it exists and cannot be removed.
    static void Delete(SaveFolder folder, const std::string& filename);

    class LoadError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

private:
    static std::string PathOf(const std::string& filename) { return _basePath + "/" + filename; }
    static void WriteFile(const std::string& filename, const std::vector<uint8_t>& bytes);
    // The file's bytes; nothing when it does not exist. An existing file that cannot be read
    // is logged (or, with `raise`, thrown as LoadError).
    static std::optional<std::vector<uint8_t>> ReadFile(const std::string& filename, bool raise);

    static std::string _basePath; // the base folder most recently computed by an operation
};

} // namespace Tessera::Basic
