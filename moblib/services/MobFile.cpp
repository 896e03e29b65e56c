#include "moblib/services/MobFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "moblib/services/MobSettings.h"
#include "platform/engine/FileUtils.h"

int CMobFile::g_nSizeOfLong = 8;

namespace {

MobSettings::Default g_docDirDefault(MobSettingKeys::kDocDir, "");
MobSettings::Default g_cacheDirDefault(MobSettingKeys::kCacheDir, "");

// The longest path the library's fixed path buffers (256 bytes) hold.
constexpr size_t kMaxPath = CMobFile::kMaxPathLength;

// The folders are kept whole, however long: a path made from one that does
// not fit a fixed buffer is refused, never cut short.
std::string g_docPath;
std::string g_downloadPath;
std::string g_cachePath;

void Store(std::string& slot, std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    slot = path;
}

// Writes "<a><b>" into a fixed buffer of kMaxPath + 1 bytes; an empty text
// when it does not fit, so that no file of a shorter, wrong name is used.
char* JoinInto(char* out, const char* a, const char* b) {
    const int n = std::snprintf(out, kMaxPath + 1, "%s%s", a, b);
    if (n < 0 || static_cast<size_t>(n) > kMaxPath) out[0] = '\0';
    return out;
}

std::string XdgDir(const char* var, const char* homeRelative) {
    const char* base = std::getenv(var);
    if (base && *base == '/') return base;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + homeRelative;
}

// The setting when given, else the engine's writable directory
// ($XDG_DATA_HOME/torvane-tokens/, by default ~/.local/share/torvane-tokens/,
// or the one a driver gave it). The engine is kept pointing at the same place.
void FetchDocPath() {
    std::string dir = MobSettings::GetString(MobSettingKeys::kDocDir);
    eng::FileUtils& files = eng::FileUtils::instance();
    if (dir.empty()) dir = files.getWritablePath();
    Store(g_docPath, dir);
    Store(g_downloadPath, g_docPath);
    CMobFile::CreatePath(g_docPath.c_str());
    files.setWritablePath(g_docPath);
}

uint64_t ReadLE(const unsigned char* pos, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | pos[i];
    return v;
}

}  // namespace

const char* CMobFile::GetDocPath() {
    if (g_docPath.empty()) FetchDocPath();
    return g_docPath.c_str();
}

char* CMobFile::GetFileWithDocPath(char* out, const char* name) {
    return JoinInto(out, GetDocPath(), name ? name : "");
}

bool CMobFile::DocPathFits(const char* name) {
    return std::strlen(GetDocPath()) + std::strlen(name ? name : "") <= kMaxPath;
}

const char* CMobFile::GetDownloadContentPath() {
    if (g_docPath.empty()) FetchDocPath();
    return g_downloadPath.c_str();
}

const char* CMobFile::GetCachePath() {
    if (g_cachePath.empty()) {
        std::string dir = MobSettings::GetString(MobSettingKeys::kCacheDir);
        if (dir.empty()) dir = XdgDir("XDG_CACHE_HOME", "/.cache") + "/torvane-tokens/tmpfile/";
        Store(g_cachePath, dir);
    }
    return g_cachePath.c_str();
}

void CMobFile::SetDocPath(const char* dir) {
    if (!dir || !*dir) {
        g_docPath.clear();
        g_downloadPath.clear();
        eng::FileUtils::instance().setWritablePath("");  // the engine's default again
        return;
    }
    Store(g_docPath, dir);
    Store(g_downloadPath, g_docPath);
    CreatePath(g_docPath.c_str());
    eng::FileUtils::instance().setWritablePath(g_docPath);
}

char* CMobFile::GetFileWithResPath(char* out, const char* name) {
    std::string full = eng::FileUtils::instance().fullPathForFilename(name ? name : "");
    return JoinInto(out, full.c_str(), "");
}

bool CMobFile::Exists(const char* path) {
    if (!path || !*path) return false;
    return eng::FileUtils::instance().isFileExist(path);
}

bool CMobFile::CreateDir(const char* path) {
    if (!path || !*path) return false;
    struct stat st {};
    if (stat(path, &st) == 0) return S_ISDIR(st.st_mode);
    if (mkdir(path, 0777) == 0) return true;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool CMobFile::CreatePath(const char* path) {
    // A path that does not fit is refused whole: no folder of a part of it is made.
    if (!path || std::strlen(path) > kMaxPath) return false;
    char buf[kMaxPath + 1];
    std::snprintf(buf, sizeof buf, "%s", path);
    size_t n = std::strlen(buf);
    for (size_t i = 0; i < n; ++i) {
        if (buf[i] != '/' || i == 0 || buf[i - 1] == '/') continue;
        buf[i] = '\0';
        bool ok = CreateDir(buf);
        buf[i] = '/';
        if (!ok) return false;
    }
    return CreateDir(buf);
}

bool CMobFile::CopyFile(const char* source, const char* target) {
    if (!source || !target) return false;
    FILE* in = std::fopen(source, "rb");
    if (!in) return false;
    FILE* out = std::fopen(target, "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    constexpr size_t kChunk = 8192;
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[kChunk]);
    bool ok = chunk != nullptr;
    while (ok) {
        size_t got = std::fread(chunk.get(), 1, kChunk, in);
        if (got > 0 && std::fwrite(chunk.get(), 1, got, out) != got) ok = false;
        if (got < kChunk) {
            if (std::ferror(in)) ok = false;
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;  // a write that only fails on flush is a short write too
    if (!ok) std::remove(target);
    return ok;
}

const char* CMobFile::GetExt(const char* name) {
    if (!name) return "";
    const char* dot = std::strrchr(name, '.');
    return dot ? dot + 1 : "";
}

const unsigned char* CMobFile::ReadBool(const unsigned char* pos, bool& out) {
    out = pos[0] != 0;
    return pos + 1;
}

const unsigned char* CMobFile::ReadInt(const unsigned char* pos, int32_t& out) {
    out = static_cast<int32_t>(static_cast<uint32_t>(ReadLE(pos, 4)));
    return pos + 4;
}

const unsigned char* CMobFile::ReadDWord(const unsigned char* pos, uint64_t& out) {
    const int w = g_nSizeOfLong == 4 ? 4 : 8;
    out = ReadLE(pos, w);
    return pos + w;
}

const unsigned char* CMobFile::ReadUnsignedLong(const unsigned char* pos, uint64_t& out) {
    return ReadDWord(pos, out);
}

const unsigned char* CMobFile::ReadLong(const unsigned char* pos, int64_t& out) {
    if (g_nSizeOfLong == 4) {
        out = static_cast<int32_t>(static_cast<uint32_t>(ReadLE(pos, 4)));
        return pos + 4;
    }
    out = static_cast<int64_t>(ReadLE(pos, 8));
    return pos + 8;
}

const unsigned char* CMobFile::ConvertDWordToCredit(int fileVersion, const unsigned char* pos,
                                                    uint64_t& out) {
    if (fileVersion > 12) {
        out = ReadLE(pos, 8);
        return pos + 8;
    }
    int64_t v = 0;
    const unsigned char* next = ReadLong(pos, v);
    out = static_cast<uint64_t>(v);
    return next;
}

const unsigned char* CMobFile::ConvertDWordToExperience(int fileVersion, const unsigned char* pos,
                                                        uint64_t& out) {
    return ConvertDWordToCredit(fileVersion, pos, out);
}
