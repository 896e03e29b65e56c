// The state file's records of a single global, shared by the writer, the
// reader and the inspection tools.
#pragma once

enum class eRecordKind {
    Int,         // int32
    Bool,        // one byte, 0 or 1
    Long,        // 8 bytes written; the file's long width read, unsigned
    SignedLong,  // as Long, read signed
    Credit,      // 8 bytes; files before version 13 hold a long-width signed value
};

struct sSimpleRecord {
    int tag;
    const char* name;
    eRecordKind kind;
    void* target;
};

// The record of a tag that stores one global, or null (tags 0, 38, 39, 48,
// 49, 51 and 59 have layouts of their own, others are unknown).
const sSimpleRecord* FindSimpleRecord(int tag);
