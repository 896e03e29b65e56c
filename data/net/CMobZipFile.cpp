#include "data/net/CMobZipFile.h"

#include "data/net/MobNetPaths.h"
#include "moblib/services/MobFile.h"

#include <zip.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool IsDirectoryEntry(const std::string& name) {
    return !name.empty() && name.back() == '/';
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool WriteEntry(zip_t* archive, zip_uint64_t index, const std::string& target) {
    zip_file_t* in = zip_fopen_index(archive, index, 0);
    if (!in) return false;
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
        zip_fclose(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buffer(16384);
    for (;;) {
        const zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
            ok = false;
            break;
        }
    }
    if (std::fclose(out) != 0) ok = false;
    zip_fclose(in);
    return ok;
}

}  // namespace

bool CMobZipFile::Extract(const char* zipPath, const char* destination) {
    if (!zipPath || !destination) return false;
    const std::string dest = *destination ? destination : "./";
    if (!MobNetIsContainedPath(dest)) return false;
    int error = 0;
    zip_t* archive = zip_open(zipPath, ZIP_RDONLY, &error);
    if (!archive) return false;

    const std::string base = MobNetDownloadDir() + dest;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<std::string> names;
    bool ok = count >= 0;
    // Every name is checked before anything is written, so a refused archive writes nothing.
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name || !*name || !MobNetIsContainedPath(name))
            ok = false;
        else
            names.emplace_back(name);
    }
    // First pass: the directories.
    for (size_t i = 0; ok && i < names.size(); ++i) {
        if (IsDirectoryEntry(names[i]) && !CMobFile::CreatePath((base + names[i]).c_str())) ok = false;
    }
    // Second pass: the files, creating a missing parent folder once.
    for (size_t i = 0; ok && i < names.size(); ++i) {
        if (IsDirectoryEntry(names[i])) continue;
        const std::string target = base + names[i];
        if (WriteEntry(archive, i, target)) continue;
        ok = CMobFile::CreatePath(ParentOf(target).c_str()) && WriteEntry(archive, i, target);
    }
    zip_discard(archive);
    return ok;
}
