// One running copy of the game per document folder: an advisory lock (flock) on
// "torvane-tokens.lock" in the folder, held for the program's life and released by the kernel when
// the program ends, however it ends. The tools that only read a state file take no lock.
#pragma once

#include <string>

// The exit status of a game that finds its document folder in use by another copy.
constexpr int kExitFolderInUse = 3;

class DocumentFolderLock {
public:
    enum class Result {
        Held,
        InUse,
        Unavailable
    };

    DocumentFolderLock() = default;
    ~DocumentFolderLock();
    DocumentFolderLock(const DocumentFolderLock&) = delete;
    DocumentFolderLock& operator=(const DocumentFolderLock&) = delete;

    // Takes the lock of `folder` (ending with '/') without waiting. InUse: another copy holds it
    // (`holder` is its process id when it wrote one, else 0). Unavailable: the lock file cannot be
    // made or locked (`why` says why); the caller may play on without it.
    Result Acquire(const std::string& folder, long* holder, std::string* why);

private:
    int m_fd = -1;
};
