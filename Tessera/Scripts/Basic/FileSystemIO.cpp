// File storage in the save folders.
#include "Tessera/Scripts/Basic/FileSystemIO.h"

#include <filesystem>
#include <system_error>

#include "Engine/Core/Application.h"
#include "Engine/Storage/Files.h"

namespace Tessera::Basic {

// Reads, writes, moves and deletes files in the save folders. The current folder is kept per
// thread, so one thread's choice does not affect another's; it must be chosen before CreateFolder
// runs. MoveAside and Delete choose it from their argument, while WriteFile and ReadFile work with
// the one already set.
thread_local std::string FileSystemIO::_basePath;

std::string FileSystemIO::GetApplicationPath() { return Engine::Application::persistentDataPath().string(); }

std::string FileSystemIO::GetBasePath(SaveFolder folder) {
    switch (folder) {
    case SaveFolder::CreativeTracker: return GetApplicationPath() + "/Saves/CreativeTrackerFiles";
    case SaveFolder::Player: return GetApplicationPath() + "/Saves/Player";
    case SaveFolder::General: return GetApplicationPath() + "/Saves/General";
    }
    // Reached only by a value outside the enum; CreateFolder does nothing for an empty path.
    return "";
}

void FileSystemIO::CreateFolder() {
    if (_basePath.empty() || std::filesystem::is_directory(_basePath)) return;
    // Creates missing parent folders too, and throws if it cannot.
    std::filesystem::create_directories(_basePath);
}

void FileSystemIO::WriteFile(const std::string& filename, const std::vector<uint8_t>& bytes) {
    // With an empty application path the Player folder would be "/Saves/Player", at the root of
    // the file system, so the write stops before any folder is made.
    if (GetApplicationPath().empty())
        throw std::filesystem::filesystem_error("FileSystemIO: the runtime has no persistent-data folder", PathOf(filename),
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    CreateFolder();
    Engine::Files::WriteAllBytes(PathOf(filename), bytes);
}

FileSystemIO::FileRead FileSystemIO::ReadFile(const std::string& filename) {
    FileRead read;
    // No storage and no such file both return the untouched default result, without a reason.
    if (GetApplicationPath().empty()) return read;
    const std::string path = PathOf(filename);
    if (!Engine::Files::Exists(path)) return read;
    Engine::Files::ReadResult<std::vector<uint8_t>> file = Engine::Files::ReadBytes(path);
    switch (file.error) {
    case Engine::Files::ReadError::None:
        read.status = LoadStatus::Loaded;
        read.bytes = std::move(file.data);
        return read;
    case Engine::Files::ReadError::Missing: return read; // gone since it was looked at
    // Too large is kept apart from the other failures: it gives Unusable, those give Unreadable.
    // Both go on to hand over the reason.
    case Engine::Files::ReadError::TooLarge: read.status = LoadStatus::Unusable; break;
    default: read.status = LoadStatus::Unreadable; break;
    }
    read.reason = std::move(file.reason);
    return read;
}

std::optional<std::string> FileSystemIO::MoveAside(SaveFolder folder, const std::string& filename, std::string& error) {
    _basePath = GetBasePath(folder);
    std::error_code ec;
    std::optional<std::filesystem::path> aside = Engine::Files::MoveAside(PathOf(filename), ec);
    if (!aside) {
        // The message is written only on failure; on success the caller's string is left as it
        // was.
        error = ec.message();
        return std::nullopt;
    }
    return aside->string();
}

void FileSystemIO::Delete(SaveFolder folder, const std::string& filename) {
    _basePath = GetBasePath(folder);
    if (GetApplicationPath().empty()) return;
    const std::string path = PathOf(filename);
    // Deleting a file that does not exist is no error.
    if (!Engine::Files::Exists(path)) return;
    std::error_code error;
    std::filesystem::remove(path, error);
    // A file that vanished after the check sets no error code, so only a real failure to remove it
    // throws.
    if (error) throw std::filesystem::filesystem_error("FileSystemIO: cannot delete file", path, error);
}

} // namespace Tessera::Basic
