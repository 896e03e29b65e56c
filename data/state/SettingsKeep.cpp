#include "data/state/SettingsKeep.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "data/state/SettingsDurable.h"
#include "moblib/services/MobFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeptPrefix = "ls_error_";
constexpr const char* kKeptSuffix = ".dat";

// The number of a kept file's name, or 0 for any other name.
unsigned long long KeptNumber(const std::string& name) {
    const std::size_t prefix = std::strlen(kKeptPrefix), suffix = std::strlen(kKeptSuffix);
    if (name.size() <= prefix + suffix || name.compare(0, prefix, kKeptPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kKeptSuffix) != 0)
        return 0;
    const std::string digits = name.substr(prefix, name.size() - prefix - suffix);
    if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::strtoull(digits.c_str(), nullptr, 10);
}

// The numbers of the kept files in the folder, lowest first.
std::vector<unsigned long long> KeptNumbers(const std::string& folder) {
    std::vector<unsigned long long> numbers;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (const unsigned long long n = KeptNumber(it->path().filename().string())) numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Moves `from` to `to` only when nothing has that name; EEXIST otherwise.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a second link, then the old one goes.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Copies the first kKeptStateFileBytes of `from` into the new file `to`, on disk before it answers.
bool CopyHead(const std::string& from, const std::string& to) {
    std::FILE* in = OpenRegularFileForReading(from.c_str());
    if (!in) return false;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fclose(in);
        return false;
    }
    std::vector<unsigned char> head(kKeptStateFileBytes);
    const std::size_t n = std::fread(head.data(), 1, head.size(), in);
    bool ok = !std::ferror(in);
    std::fclose(in);
    for (std::size_t done = 0; ok && done < n;) {
        const ssize_t w = ::write(fd, head.data() + done, n - done);
        ok = w > 0;
        if (ok) done += static_cast<std::size_t>(w);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(to.c_str());
    return ok;
}

void DropOldKeptFiles(const std::string& folder) {
    const std::vector<unsigned long long> numbers = KeptNumbers(folder);
    if (numbers.size() <= static_cast<std::size_t>(kKeptStateFileCount)) return;
    std::error_code ec;
    for (std::size_t i = 0; i + kKeptStateFileCount < numbers.size(); ++i)
        fs::remove(fs::path(folder) / KeptStateFileName(numbers[i]), ec);  // a full folder stays
}

}  // namespace

std::string KeptStateFileName(unsigned long long number) {
    return kKeptPrefix + std::to_string(number) + kKeptSuffix;
}

std::string KeepUnloadableStateFile(const char* name) {
    const std::string folder = CMobFile::GetDocPath();
    const std::string path = folder + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    const bool copyHead =
        S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > kKeptStateFileBytes;

    const std::vector<unsigned long long> numbers = KeptNumbers(folder);
    unsigned long long next = numbers.empty() ? 1 : numbers.back() + 1;
    std::string kept;
    for (int attempt = 0; attempt < 100 && kept.empty(); ++attempt, ++next) {
        const std::string target = folder + KeptStateFileName(next);
        const bool done = copyHead ? CopyHead(path, target) : MoveWithoutReplacing(path, target);
        if (done) {
            kept = KeptStateFileName(next);
        } else if (errno != EEXIST) {
            // A large file that cannot be copied is moved whole rather than left to be replaced.
            if (copyHead && MoveWithoutReplacing(path, target)) kept = KeptStateFileName(next);
            break;
        }
    }
    if (kept.empty()) return {};
    // The move (or the new copy's name) is on disk once the folder is.
    SyncParentDirectory((folder + kept).c_str());
    DropOldKeptFiles(folder);
    return kept;
}
