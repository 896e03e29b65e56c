// State files the game could not load are kept aside before anything replaces them: each under a
// new name in the document folder ("ls_error_N.dat", N one more than any kept so far, never an
// existing name), the newest few kept and older ones dropped.
#pragma once

#include <cstddef>
#include <string>

// How many kept files stay; the oldest go first.
constexpr int kKeptStateFileCount = 6;
// A kept copy holds at most this much of the file (a loadable state file has at most 8192 bytes).
constexpr std::size_t kKeptStateFileBytes = 64 * 1024;

// The name of the kept files: "ls_error_" N ".dat".
std::string KeptStateFileName(unsigned long long number);

// Keeps the file `name` of the document folder aside. A regular file up to kKeptStateFileBytes,
// and anything that is no regular file (a folder, a FIFO), is moved to the new name; of a larger
// file the first kKeptStateFileBytes are copied (durably), and the file itself stays to be
// replaced. Answers the kept name in the document folder, or "" when there was nothing under
// `name` or it could not be kept (then it is left where it is). Older kept files beyond
// kKeptStateFileCount are removed.
std::string KeepUnloadableStateFile(const char* name);
