#pragma once
// Unpacking downloaded zip packages below the download directory.

class CMobZipFile {
public:
    // Unpacks every entry of the archive to download directory + destination +
    // entry name ("" means "./"; null fails). Entries with an absolute name or a
    // ".." part are refused and fail the extraction. True when all went well;
    // a partial extraction is not undone.
    static bool Extract(const char* zipPath, const char* destination);
};
