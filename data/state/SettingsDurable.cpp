/*
 * Replaces files so that a reader finds either the old content or the new. DurableOpen creates the
 * temporary file, the caller writes to the stream, and DurableCommit or DurableAbandon ends it;
 * both close the stream and work out the temporary name again, so they need the same path.
 * DurableCopy runs that whole sequence for an existing file.
 */
#include "data/state/SettingsDurable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

DurableBeforeRenameHook g_beforeRename = nullptr;

}  // namespace

// A rename changes the directory, not the file, so the directory needs its own sync. "/a/ud.dat"
// gives "/a", "/ud.dat" gives "/" and "ud.dat" gives ".".
void SyncParentDirectory(const char* path) {
    std::string dir(path);
    const std::size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string(".")
                                     : (slash == 0 ? std::string("/") : dir.substr(0, slash));
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    // Some file systems refuse to sync a directory; the file itself is already on disk.
    ::fsync(fd);
    ::close(fd);
}

bool DurableTempPath(const char* path, char* out, std::size_t outSize) {
    const int n = std::snprintf(out, outSize, "%s.tmp", path);
    // snprintf returns the full length even when it cuts the text: with 1024 bytes a path of 1019
    // characters fits, one of 1020 does not.
    return n > 0 && static_cast<std::size_t>(n) < outSize;
}

std::FILE* OpenRegularFileForReading(const char* path) {
    if (!path || !*path) {
        errno = ENOENT;
        return nullptr;
    }
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before fstat
    // can reject it.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    // Regular files never block; the flag goes so the stream reads as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}

bool IsRegularFile(const char* path) {
    struct stat st {};
    return path && *path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

std::FILE* DurableOpen(const char* path) {
    char temp[1024];
    if (!path || !*path || !DurableTempPath(path, temp, sizeof temp)) return nullptr;
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp, kFlags, 0666);
    // unlink removes a link itself, never what it points to; a folder stays and the save fails.
    if (fd < 0 && errno == EEXIST && ::unlink(temp) == 0) fd = ::open(temp, kFlags, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(temp);
    }
    return f;
}

bool DurableCommit(std::FILE* file, const char* path) {
    char temp[1024];
    DurableTempPath(path, temp, sizeof temp);
    bool ok = std::fflush(file) == 0;
    // The call stands left of "&& ok" so that it runs even after a failure; the stream must be
    // closed in every case. fflush comes first because fsync sees only what has left the stream's
    // buffer.
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::remove(temp);
        return false;
    }
    if (g_beforeRename) g_beforeRename(temp, path);
    if (std::rename(temp, path) != 0) {
        std::remove(temp);
        return false;
    }
    SyncParentDirectory(path);
    return true;
}

void DurableAbandon(std::FILE* file, const char* path) {
    char temp[1024];
    if (file) std::fclose(file);
    if (DurableTempPath(path, temp, sizeof temp)) std::remove(temp);
}

bool DurableCopy(const char* source, const char* target) {
    std::FILE* in = OpenRegularFileForReading(source);
    if (!in) return false;
    std::FILE* out = DurableOpen(target);
    if (!out) {
        std::fclose(in);
        return false;
    }
    unsigned char chunk[8192];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, in);
        if (n > 0 && std::fwrite(chunk, 1, n, out) != n) {
            ok = false;
            break;
        }
        // A short read means end of file or an error, and ferror tells which. A file of exactly
        // 8192 bytes ends on a second read of 0.
        if (n < sizeof chunk) {
            ok = !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    if (!ok) {
        DurableAbandon(out, target);
        return false;
    }
    return DurableCommit(out, target);
}

void SetDurableBeforeRenameHook(DurableBeforeRenameHook hook) {
    g_beforeRename = hook;
}
