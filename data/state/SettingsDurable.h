// Durable file replacement: a file is written under a temporary name in the
// same directory, flushed to disk and renamed over the old one, so a crash or
// power loss leaves either the old file or the new one, never a part of one.
#pragma once

#include <cstddef>
#include <cstdio>

// The temporary name a file is written under before its rename (path + ".tmp").
bool DurableTempPath(const char* path, char* out, std::size_t outSize);

// Opens an existing regular file for reading, never blocking on it: the open does not wait (a
// FIFO would wait for a writer) and anything but a regular file (a folder, a FIFO, a device) is
// refused with errno EINVAL. Null on failure.
std::FILE* OpenRegularFileForReading(const char* path);
// Whether `path` names a regular file (through a symbolic link, as an open would).
bool IsRegularFile(const char* path);

// Creates the temporary file of `path` for writing: a new file, never one opened through a
// symbolic link or one that was already there. Whatever sits under the temporary name (the
// left-over of a save that never finished, a planted link) is removed first, never written
// through. Null on failure.
std::FILE* DurableOpen(const char* path);
// Flushes the temporary file to disk, closes it and renames it over `path`,
// then syncs the directory. On failure the temporary file is removed.
bool DurableCommit(std::FILE* file, const char* path);
// Closes and removes the temporary file of `path`.
void DurableAbandon(std::FILE* file, const char* path);

// Syncs the folder holding `path`, so that a rename or removal in it is on disk.
void SyncParentDirectory(const char* path);

// Copies `source` over `target` durably; false (target untouched) when the
// source cannot be read or the copy cannot be written.
bool DurableCopy(const char* source, const char* target);

// Called with the temporary and the final path after the temporary file is on
// disk and before the rename (tests interrupt a save here); null for none.
using DurableBeforeRenameHook = void (*)(const char* tempPath, const char* path);
void SetDurableBeforeRenameHook(DurableBeforeRenameHook hook);
