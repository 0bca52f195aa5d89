// Runs a check in a child process that file permissions bind, for tests of files a player may
// not read: as root (CI), the child becomes "nobody" first.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace TestSupport {

// The child's exit status: 0 when `body` returned true, 1 when false, 2 when it could not drop
// root's rights, -1 when it did not exit normally.
inline int AsUnprivilegedChild(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace TestSupport
