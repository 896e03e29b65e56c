#pragma once
// Directories and file utilities, and the little-endian field readers of the
// binary settings file.

#include <cstdint>

class CMobFile {
public:
    // Width in bytes of the long-width fields (8, or 4 for older files).
    static int g_nSizeOfLong;

    // The document directory (ends with '/'): the paths.doc_dir setting, else
    // the engine's writable directory ($XDG_DATA_HOME/torvane-tokens/, default
    // ~/.local/share/torvane-tokens/). Fetched and created on first use, then
    // kept; the engine is pointed at the same directory.
    static const char* GetDocPath();
    // The longest path the fixed path buffers below (256 bytes) hold.
    static constexpr int kMaxPathLength = 255;
    // The document directory and the name, in out (256 bytes); an empty text
    // when the path would be longer than kMaxPathLength, never a shortened one.
    static char* GetFileWithDocPath(char* out, const char* name);
    // Whether the path of the file `name` in the document directory fits.
    static bool DocPathFits(const char* name);
    static const char* GetDownloadContentPath();
    static const char* GetCachePath();
    // The engine's full path for a resource name (absolute paths as they are),
    // in out (256 bytes); an empty text when it does not fit.
    static char* GetFileWithResPath(char* out, const char* name);
    // The engine's test: resource names and absolute paths.
    static bool Exists(const char* path);
    static bool CreateDir(const char* path);
    // Makes every folder of the path; false when one cannot be made or the
    // path is longer than kMaxPathLength (then nothing is made).
    static bool CreatePath(const char* path);
    // Never leaves a partial target behind: a failed copy removes it.
    static bool CopyFile(const char* source, const char* target);
    // The text after the last '.', or "" (a pointer into name).
    static const char* GetExt(const char* name);

    // Fixes the document (and download) directory, e.g. to a private folder of
    // a test; null forgets it (and the engine's) so the next use fetches again.
    static void SetDocPath(const char* dir);

    // Each reader stores one field and answers the position just after it.
    static const unsigned char* ReadBool(const unsigned char* pos, bool& out);
    static const unsigned char* ReadInt(const unsigned char* pos, int32_t& out);
    static const unsigned char* ReadDWord(const unsigned char* pos, uint64_t& out);
    static const unsigned char* ReadUnsignedLong(const unsigned char* pos, uint64_t& out);
    static const unsigned char* ReadLong(const unsigned char* pos, int64_t& out);
    static const unsigned char* ConvertDWordToCredit(int fileVersion, const unsigned char* pos,
                                                     uint64_t& out);
    static const unsigned char* ConvertDWordToExperience(int fileVersion, const unsigned char* pos,
                                                         uint64_t& out);
};
