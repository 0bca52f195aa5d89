// A fresh temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace TestSupport {

class TempFolder {
public:
    // The process id keeps test processes running side by side apart, the counter several folders
    // of one process; remove_all clears what an earlier process with the same id left.
    TempFolder() {
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("skirmish-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // Takes the error code so that a failed removal does not throw from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace TestSupport
