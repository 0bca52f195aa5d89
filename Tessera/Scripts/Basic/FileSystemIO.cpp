// File storage in the save folders.
#include "Tessera/Scripts/Basic/FileSystemIO.h"

#include <filesystem>
#include <system_error>

#include "Engine/Core/Application.h"
#include "Engine/Storage/Files.h"

namespace Tessera::Basic {

std::string FileSystemIO::_basePath;

std::string FileSystemIO::GetApplicationPath() { return Engine::Application::persistentDataPath().string(); }

std::string FileSystemIO::GetBasePath(SaveFolder folder) {
    switch (folder) {
    case SaveFolder::CreativeTracker: return GetApplicationPath() + "/Saves/CreativeTrackerFiles";
    case SaveFolder::Player: return GetApplicationPath() + "/Saves/Player";
    case SaveFolder::General: return GetApplicationPath() + "/Saves/General";
    }
    return "";
}

void FileSystemIO::CreateFolder() {
    if (_basePath.empty() || std::filesystem::is_directory(_basePath)) return;
    std::filesystem::create_directories(_basePath);
}

void FileSystemIO::WriteFile(const std::string& filename, const std::vector<uint8_t>& bytes) {
    if (GetApplicationPath().empty())
        throw std::filesystem::filesystem_error("FileSystemIO: the runtime has no persistent-data folder", PathOf(filename),
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    CreateFolder();
    Engine::Files::WriteAllBytes(PathOf(filename), bytes);
}

std::optional<std::vector<uint8_t>> FileSystemIO::ReadFile(const std::string& filename, bool raise) {
    if (GetApplicationPath().empty()) return std::nullopt;
    const std::string path = PathOf(filename);
    if (!Engine::Files::Exists(path)) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = Engine::Files::ReadAllBytes(path);
    } catch (const std::exception&) {
        // Files::ReadAllBytes lets a read error of the stream buffer escape as an exception
        // instead of giving nothing; either way the file is unreadable.
    }
    if (!bytes) {
        if (raise) throw LoadError("FileSystemIO: cannot read " + path);
        Engine::Debug::LogError("FileSystemIO: cannot read " + path);
    }
    return bytes;
}

void FileSystemIO::Delete(SaveFolder folder, const std::string& filename) {
    _basePath = GetBasePath(folder);
    if (GetApplicationPath().empty()) return;
    const std::string path = PathOf(filename);
    if (!Engine::Files::Exists(path)) return;
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) throw std::filesystem::filesystem_error("FileSystemIO: cannot delete file", path, error);
}

} // namespace Tessera::Basic
