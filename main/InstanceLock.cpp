/*
 * Keeps one game per folder with an exclusive flock on an open file. Acquire stores the descriptor
 * only once the lock is held, and the destructor closes it, which lets the lock go.
 */
#include "main/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* kLockFileName = "torvane-tokens.lock";
}  // namespace

DocumentFolderLock::~DocumentFolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

DocumentFolderLock::Result DocumentFolderLock::Acquire(const std::string& folder, long* holder,
                                                       std::string* why) {
    if (holder) *holder = 0;
    const std::string path = folder + kLockFileName;
    // No O_TRUNC: at this point another copy may hold the lock, and its id must stay readable.
    // O_CLOEXEC keeps the lock from passing to a program started by exec.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (why) *why = path + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since pread and close may change errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char text[32] = "";
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            if (n > 0 && holder) *holder = std::strtol(text, nullptr, 10);
        }
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::InUse;
        if (why) *why = path + ": " + std::strerror(error);
        return Result::Unavailable;
    }
    // The holder's process id, for the message of a second copy.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(::getpid()));
    // Emptied first, so a shorter id leaves no old digits behind.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text, static_cast<std::size_t>(n), 0) < 0) {
        // The id is only for the message; the lock holds without it.
    }
    m_fd = fd;
    return Result::Held;
}
