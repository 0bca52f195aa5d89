// Atomic whole-file writes, whole-file reads, and the care of files a write or a reader left.
#include "Engine/Storage/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>

namespace Engine::Files {
namespace {

// Reads and writes whole files through POSIX calls. A write goes to a uniquely named temporary,
// which is synced and then renamed over the target; a failure is thrown. Reads share one template
// that reports a failure as a value with a reason. The mark below ties the writer to the clean-up:
// WriteAllBytes builds names with it, and TemporaryOwner parses them back to find the process that
// made them, so a change to the name format must be made in both.
constexpr std::string_view kTemporaryMark = ".tmp-";

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// A size limit as people write it: "256 MiB", or bytes for the small limits tests use.
std::string LimitText(std::uintmax_t bytes) {
    // Only exact multiples are shown in MiB: 268435456 gives "256 MiB", while 1500000 gives
    // "1500000 bytes", so the printed limit is never rounded.
    constexpr std::uintmax_t kMiB = std::uintmax_t{1} << 20;
    return bytes >= kMiB && bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

template <class Buffer> ReadResult<Buffer> Refused(ReadError error, std::string reason) {
    ReadResult<Buffer> result;
    result.error = error;
    result.reason = std::move(reason);
    return result;
}

template <class Buffer> ReadResult<Buffer> FromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return Refused<Buffer>(ReadError::Missing, "there is no such file");
    case EACCES:
    case EPERM: return Refused<Buffer>(ReadError::NoPermission, "permission denied");
    default: return Refused<Buffer>(ReadError::Failed, std::strerror(error));
    }
}

// Reads a whole regular file with plain reads. Opened without blocking, so a pipe or device at
// the path is refused by its type instead of waiting for a writer.
template <class Buffer> ReadResult<Buffer> ReadWhole(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return FromErrno<Buffer>(errno);
    struct stat info {};
    // The descriptor is checked, not the path, so the type and size belong to the very file that
    // is read even if the path is renamed meanwhile.
    if (::fstat(fd, &info) != 0) {
        // Saved first, since close may overwrite errno.
        int error = errno;
        ::close(fd);
        return FromErrno<Buffer>(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Refused<Buffer>(ReadError::NotAFile, S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    auto tooLarge = [&](std::uintmax_t size) {
        return Refused<Buffer>(ReadError::TooLarge, "it is " + std::to_string(size) + " bytes, over the " + LimitText(maxBytes) +
                                                        " limit for a file read whole");
    };
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes) {
        ::close(fd);
        return tooLarge(size);
    }
    ReadResult<Buffer> result;
    // The size is only a hint for the allocation; the loop goes on until read returns 0, so a file
    // that shrinks or grows within the limit is still taken to its end.
    result.data.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            return FromErrno<Buffer>(error);
        }
        if (n == 0) break;
        result.data.insert(result.data.end(), chunk, chunk + n);
        if (result.data.size() > maxBytes) { // it grew while being read
            ::close(fd);
            return tooLarge(result.data.size());
        }
    }
    ::close(fd);
    return result;
}

// The process id in a name WriteAllBytes gives its temporaries, or nothing for any other name.
std::optional<pid_t> TemporaryOwner(const std::string& name) {
    // The last mark counts, because the target's own name may contain one: "a.tmp-1-2.tmp-77-3"
    // belongs to process 77. A name that starts with its only mark has no target and is refused.
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return std::nullopt;
    const char* first = name.data() + mark + kTemporaryMark.size();
    const char* last = name.data() + name.size();
    pid_t pid = 0;
    auto [afterPid, pidError] = std::from_chars(first, last, pid);
    // pid_t is signed, so from_chars would accept "-5"; zero and negative ids are refused because
    // kill takes them as process groups.
    if (pidError != std::errc() || afterPid == first || afterPid == last || *afterPid != '-' || pid <= 0) return std::nullopt;
    unsigned number = 0;
    auto [afterNumber, numberError] = std::from_chars(afterPid + 1, last, number);
    // The number must run to the end of the name, so "prefs.tmp-412-3" is accepted and
    // "prefs.tmp-412-3.bak" is left alone.
    if (numberError != std::errc() || afterNumber == afterPid + 1 || afterNumber != last) return std::nullopt;
    return pid;
}

// Signal 0 delivers nothing and only tests for the process. EPERM means it exists but may not be
// signalled by this user, so it counts as running.
bool Runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

void WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    static std::atomic<unsigned> counter{0}; // runtimes on several threads write files at once
    // Appending to the full path keeps the temporary in the target's folder, hence normally on the
    // same file system, which rename requires.
    std::filesystem::path temp = path;
    temp += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot create file", temp, errno);
    const uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO is reported for it.
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temp.c_str());
            Fail("cannot write file", path, error);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename. In the other order a power cut could leave
    // the target's name on a file with missing contents.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot write file", path, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot replace file", path, error);
    }
    // Make the rename itself durable; a folder that cannot be synced still holds the new file.
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void WriteAllText(const std::filesystem::path& path, std::string_view text) {
    WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

ReadResult<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    return ReadWhole<std::vector<uint8_t>>(path, maxBytes);
}

ReadResult<std::string> ReadText(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    return ReadWhole<std::string>(path, maxBytes);
}

std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path) {
    ReadResult<std::vector<uint8_t>> read = ReadBytes(path);
    if (!read) return std::nullopt;
    return std::move(read.data);
}

std::optional<std::string> ReadAllText(const std::filesystem::path& path) {
    ReadResult<std::string> read = ReadText(path);
    if (!read) return std::nullopt;
    return std::move(read.data);
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool Delete(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // remove returns false for a missing file without setting ec, so ec is what tells a failure
    // from nothing to do.
    return !ec;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::error_code& error) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path.string() + ".broken-" + stamp;
    std::filesystem::path aside = base;
    // symlink_status also sees a dangling link as a taken name; rename would replace the link.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++n)
        aside = base + "-" + std::to_string(n);
    // The search ends on a lookup of a name that is free, which can leave a not-found error
    // behind.
    error.clear();
    std::filesystem::rename(path, aside, error);
    if (error) return std::nullopt;
    return aside;
}

std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return 0;
    // Collect first, then remove: the folder is not changed while it is walked.
    std::vector<std::filesystem::path> stale;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return 0;
        const std::filesystem::directory_entry& entry = *it;
        std::optional<pid_t> owner = TemporaryOwner(entry.path().filename().string());
        if (!owner || entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
        // A temporary with this process's own id comes from an earlier process that had the same
        // id, given that no write is under way here.
        if (*owner == ::getpid() || !Runs(*owner)) stale.push_back(entry.path());
    }
    std::size_t removed = 0;
    for (const std::filesystem::path& path : stale) removed += std::filesystem::remove(path, ec) ? 1 : 0;
    return removed;
}

} // namespace Engine::Files
