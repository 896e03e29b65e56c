#include "data/net/CMobZipFile.h"

#include "data/net/MobNetPaths.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Limits on one archive: about ten times the files and twenty times the bytes
// of all the assets the game ships, far below what fills a disk or stalls the
// main thread for seconds.
constexpr int kMaxEntries = 4096;
constexpr int kMaxUnpackedMb = 256;
const MobSettings::Default s_maxEntries(MobSettingKeys::kZipMaxEntries, "4096");
const MobSettings::Default s_maxUnpackedMb(MobSettingKeys::kZipMaxUnpackedMb, "256");

using Parts = std::vector<std::string>;

// The '/'-separated parts of a relative path with empty and "." parts dropped;
// false for an absolute path or one with a ".." part, which could lead out of
// the folder it is joined to.
bool SplitContained(const std::string& path, Parts& parts) {
    if (!MobNetIsContainedPath(path)) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    return true;
}

// An open folder, closed when it goes.
class Dir {
public:
    explicit Dir(int fd = -1) : m_fd(fd) {}
    Dir(Dir&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Dir& operator=(Dir&& other) noexcept {
        if (this != &other) {
            if (m_fd >= 0) close(m_fd);
            m_fd = other.m_fd;
            other.m_fd = -1;
        }
        return *this;
    }
    ~Dir() {
        if (m_fd >= 0) close(m_fd);
    }
    int fd() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Opens (creating where missing) the folders of `parts` one below the other,
// starting at `base`. A symbolic link on the way is never followed, so every
// folder opened lies inside `base`.
Dir OpenFolders(const Dir& base, const Parts& parts, size_t count) {
    Dir dir(fcntl(base.fd(), F_DUPFD_CLOEXEC, 0));
    for (size_t i = 0; dir.ok() && i < count; ++i) {
        const char* name = parts[i].c_str();
        if (mkdirat(dir.fd(), name, 0777) != 0 && errno != EEXIST) return Dir();
        dir = Dir(openat(dir.fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return dir;
}

// Writes one entry to `name` in `dir` (never through a symbolic link there),
// counting the bytes against `budget`. An entry that runs over the budget is
// removed again.
bool WriteEntry(zip_t* archive, zip_uint64_t index, const Dir& dir, const std::string& name,
                uint64_t& budget) {
    zip_file_t* in = zip_fopen_index(archive, index, 0);
    if (!in) return false;
    const int out =
        openat(dir.fd(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        zip_fclose(in);
        return false;
    }
    bool ok = true;
    bool over = false;
    std::vector<char> buffer(16384);
    for (;;) {
        const zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (static_cast<uint64_t>(n) > budget) {
            ok = false;
            over = true;
            break;
        }
        budget -= static_cast<uint64_t>(n);
        for (zip_int64_t done = 0; ok && done < n;) {
            const ssize_t w = write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok = false;
            done += w > 0 ? w : 0;
        }
        if (!ok) break;
    }
    if (close(out) != 0) ok = false;
    zip_fclose(in);
    if (over) unlinkat(dir.fd(), name.c_str(), 0);
    return ok;
}

// A limit setting, with the built-in value for a missing or unusable one.
uint64_t Limit(const char* key, int builtIn) {
    const int value = MobSettings::GetInt(key, builtIn);
    return static_cast<uint64_t>(value > 0 ? value : builtIn);
}

struct Entry {
    zip_uint64_t index;
    Parts parts;  // below the destination
    bool folder;
};

// The entry count the archive's end record states, read from its last bytes; -1 when there is no such
// record or it defers to a ZIP64 one. Opening an archive parses its whole central directory (some
// 50 ms for ten thousand entries), so an archive that states too many is refused before that.
long long StatedEntryCount(const char* zipPath) {
    const int fd = open(zipPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    std::vector<unsigned char> tail;
    if (fstat(fd, &st) == 0 && st.st_size >= 22) {
        const off_t want = st.st_size < 22 + 65535 ? st.st_size : 22 + 65535;  // the record and its comment
        tail.resize(static_cast<size_t>(want));
        if (pread(fd, tail.data(), tail.size(), st.st_size - want) != want) tail.clear();
    }
    close(fd);
    for (size_t at = tail.size() >= 22 ? tail.size() - 22 + 1 : 0; at-- > 0;) {
        if (tail[at] != 0x50 || tail[at + 1] != 0x4b || tail[at + 2] != 0x05 || tail[at + 3] != 0x06)
            continue;
        const unsigned total = tail[at + 10] | (tail[at + 11] << 8);
        return total == 0xffff ? -1 : static_cast<long long>(total);
    }
    return -1;
}

}  // namespace

bool CMobZipFile::Extract(const char* zipPath, const char* destination) {
    if (!zipPath || !destination) return false;
    // The destination is a folder inside the download folder ("" is the
    // download folder itself); entry names are paths inside the destination.
    Parts destParts;
    if (!SplitContained(destination, destParts)) return false;
    const uint64_t maxEntries = Limit(MobSettingKeys::kZipMaxEntries, kMaxEntries);
    uint64_t budget = Limit(MobSettingKeys::kZipMaxUnpackedMb, kMaxUnpackedMb) * 1024 * 1024;

    if (StatedEntryCount(zipPath) > static_cast<long long>(maxEntries)) return false;
    int error = 0;
    zip_t* archive = zip_open(zipPath, ZIP_RDONLY, &error);
    if (!archive) return false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    bool ok = count >= 0 && static_cast<uint64_t>(count) <= maxEntries;

    // Every name and the stated sizes are checked before anything is written,
    // so a refused archive writes nothing.
    std::vector<Entry> entries;
    uint64_t stated = 0;
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        Entry entry{index, destParts, false};
        if (!name || !*name || zip_stat_index(archive, index, 0, &st) != 0 ||
            !SplitContained(name, entry.parts)) {
            ok = false;
            break;
        }
        entry.folder = std::string(name).back() == '/';
        if (!entry.folder && entry.parts.size() == destParts.size()) ok = false;  // a file needs a name
        if (st.valid & ZIP_STAT_SIZE) {
            stated += st.size;
            if (stated > budget) ok = false;
        }
        entries.push_back(std::move(entry));
    }

    if (ok) {
        const std::string root = MobNetDownloadDir();
        CMobFile::CreatePath(root.c_str());
        const Dir base(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ok = base.ok();
        // First pass: the folders; second pass: the files, with their folders
        // made on the way when the archive lists none.
        for (size_t i = 0; ok && i < entries.size(); ++i) {
            if (entries[i].folder) ok = OpenFolders(base, entries[i].parts, entries[i].parts.size()).ok();
        }
        for (size_t i = 0; ok && i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (e.folder) continue;
            const Dir dir = OpenFolders(base, e.parts, e.parts.size() - 1);
            ok = dir.ok() && WriteEntry(archive, e.index, dir, e.parts.back(), budget);
        }
    }
    zip_discard(archive);
    return ok;
}
