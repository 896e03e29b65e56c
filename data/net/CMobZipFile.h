#pragma once
// Unpacking downloaded zip packages below the download directory.

class CMobZipFile {
public:
    // Unpacks every entry of the archive to the download folder (MobNetDownloadDir)
    // + destination folder + entry name ("" is the download folder itself; null
    // fails). A destination or entry name that is absolute or has a ".." part,
    // and an archive over the entry or unpacked-size limit (net.zip_max_entries,
    // net.zip_max_unpacked_mb), fail before anything is written. Symbolic links
    // found in the destination are never followed (the extraction fails), and an
    // entry that unpacks to more than the size left is cut off and removed.
    // True when all went well; a partial extraction is not undone.
    static bool Extract(const char* zipPath, const char* destination);
};
