// Directories, copying, extensions and the binary field readers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ServicesTestSupport.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobSettings.h"

using moblibtest::IsDir;
using moblibtest::PathExists;
using moblibtest::TempDir;

// The tests run the file helpers on real files in temporary directories and check both the
// returned value and what is left on disk. Directory creation, copying, extensions and the
// document path come first; the last test reads binary fields from a fixed byte array and checks
// how far each reader moves. The document path and the width of a long are global, so the tests
// that change them put them back.
TEST(MobFile, CreatePathMakesEveryPartAndStopsAtAFileInTheWay) {
    TempDir tmp;
    ASSERT_TRUE(CMobFile::CreatePath((tmp / "x/y/").c_str()));
    EXPECT_TRUE(IsDir(tmp / "x"));
    EXPECT_TRUE(IsDir(tmp / "x/y"));

    // Without a trailing slash the last part becomes a directory as well; a
    // doubled slash makes no directory of an empty name.
    ASSERT_TRUE(CMobFile::CreatePath((tmp / "p//q").c_str()));
    EXPECT_TRUE(IsDir(tmp / "p/q"));

    TempDir blocked;
    moblibtest::WriteFile(blocked / "x", "plain file");
    EXPECT_FALSE(CMobFile::CreatePath((blocked / "x/y/").c_str()));
    EXPECT_FALSE(PathExists(blocked / "x/y"));
    EXPECT_FALSE(CMobFile::CreatePath(nullptr));
}

// True means that a directory stands at the path afterwards, whoever made it. A plain file of that
// name gives false, and so does a missing parent, since this call creates just the last part.
TEST(MobFile, CreateDirAnswersWhetherADirectoryIsThere) {
    TempDir tmp;
    moblibtest::WriteFile(tmp / "file", "x");
    EXPECT_TRUE(CMobFile::CreateDir((tmp / "new").c_str()));
    EXPECT_TRUE(CMobFile::CreateDir((tmp / "new").c_str()));  // already there
    EXPECT_FALSE(CMobFile::CreateDir((tmp / "file").c_str()));
    EXPECT_FALSE(CMobFile::CreateDir((tmp / "missing/child").c_str()));
}

TEST(MobFile, CopyFileCopiesWholeFilesAcrossChunks) {
    TempDir tmp;
    // 8192 * 2 + 17 is 16401 bytes, so a copy in chunks of 8192 makes two full rounds and a short
    // third one.
    std::string big(8192 * 2 + 17, '\0');
    // As 7 is odd, the pattern runs through all 256 byte values, zero included, so a copy that
    // treats the data as text would show up.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 3);
    moblibtest::WriteFile(tmp / "src", big);
    ASSERT_TRUE(CMobFile::CopyFile((tmp / "src").c_str(), (tmp / "dst").c_str()));
    EXPECT_EQ(moblibtest::ReadFile(tmp / "dst"), big);

    moblibtest::WriteFile(tmp / "empty", "");
    // An empty source is no failure: the copy succeeds and still creates the target.
    ASSERT_TRUE(CMobFile::CopyFile((tmp / "empty").c_str(), (tmp / "empty2").c_str()));
    EXPECT_TRUE(PathExists(tmp / "empty2"));
}

TEST(MobFile, FailedCopyLeavesNoTarget) {
    TempDir tmp;
    // A directory opens for reading but every read fails: the target, already
    // created, must be gone afterwards, even when it existed before.
    moblibtest::WriteFile(tmp / "old", "previous contents");
    EXPECT_FALSE(CMobFile::CopyFile(tmp.path().c_str(), (tmp / "old").c_str()));
    EXPECT_FALSE(PathExists(tmp / "old"));

    // With no source to open, no target appears. The last case fails at the other end, on a target
    // whose directory does not exist.
    EXPECT_FALSE(CMobFile::CopyFile((tmp / "missing").c_str(), (tmp / "t").c_str()));
    EXPECT_FALSE(PathExists(tmp / "t"));
    moblibtest::WriteFile(tmp / "src", "abc");
    EXPECT_FALSE(CMobFile::CopyFile((tmp / "src").c_str(), (tmp / "no/dir/t").c_str()));
}

// The dot itself is not returned. A name without a dot, or with nothing after it, gives an empty
// text and not null, which EXPECT_STREQ would tell apart.
TEST(MobFile, ExtensionIsTheTextAfterTheLastDot) {
    struct Case {
        const char* name;
        const char* ext;
    } cases[] = {
        {"a.tar.gz", "gz"}, {"readme", ""}, {"sound.ogg", "ogg"}, {"trailing.", ""}, {".hidden", "hidden"}};
    for (const Case& c : cases) EXPECT_STREQ(CMobFile::GetExt(c.name), c.ext) << c.name;
}

TEST(MobFile, DocumentDirectoryComesFromTheSettingOrXdgDataHome) {
    TempDir tmp;
    // Drops the stored path, so that the next GetDocPath works it out again. A path left by an
    // earlier test would otherwise be returned in place of the setting.
    CMobFile::SetDocPath(nullptr);
    MobSettings::Set(MobSettingKeys::kDocDir, (tmp / "docs").c_str());
    // The path ends in a slash and its directory already exists, so a file name can be appended
    // directly: docs/ and ud.dat give docs/ud.dat.
    EXPECT_EQ(std::string(CMobFile::GetDocPath()), tmp / "docs/");
    EXPECT_TRUE(IsDir(tmp / "docs"));
    EXPECT_STREQ(CMobFile::GetDownloadContentPath(), CMobFile::GetDocPath());
    char out[256];
    EXPECT_EQ(std::string(CMobFile::GetFileWithDocPath(out, "ud.dat")), tmp / "docs/ud.dat");

    CMobFile::SetDocPath(nullptr);
    MobSettings::ClearOverrides();
    // Copied into strings, because a pointer from getenv may no longer be valid once setenv or
    // unsetenv has run.
    std::string saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string savedDoc = std::getenv("TORVANE_DOC_DIR") ? std::getenv("TORVANE_DOC_DIR") : "";
    // Unset so that a value from the environment of whoever runs the test cannot decide the path
    // instead of XDG_DATA_HOME.
    unsetenv("TORVANE_DOC_DIR");
    setenv("XDG_DATA_HOME", (tmp / "xdg").c_str(), 1);
    EXPECT_EQ(std::string(CMobFile::GetDocPath()), tmp / "xdg/torvane-tokens/");
    EXPECT_TRUE(IsDir(tmp / "xdg/torvane-tokens"));
    if (saved.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    if (!savedDoc.empty()) setenv("TORVANE_DOC_DIR", savedDoc.c_str(), 1);
    CMobFile::SetDocPath(nullptr);
}

TEST(MobFile, FieldReadersAreLittleEndianWithTheLongWidth) {
    // Read from the low byte up, the first four bytes are 0xfffffffe, the next four 0x80000001,
    // and all eight 0x80000001fffffffe. The ninth serves the bool.
    const unsigned char bytes[] = {0xfe, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x80, 0x07};
    // Puts the width back to 8 from its destructor, so later tests get it however this one ends.
    struct Restore {
        ~Restore() { CMobFile::g_nSizeOfLong = 8; }
    } restore;

    int32_t i = 0;
    // Each reader returns the address just past its field, where the next read starts. A wrong
    // width would shift the fields that follow even when the value looks right.
    EXPECT_EQ(CMobFile::ReadInt(bytes, i), bytes + 4);
    EXPECT_EQ(i, -2);
    bool b = false;
    // The byte is 7 and not 1, and still has to read as true.
    EXPECT_EQ(CMobFile::ReadBool(bytes + 8, b), bytes + 9);
    EXPECT_TRUE(b);

    struct Case {
        int width;
        uint64_t dword;
        int64_t slong;
    } cases[] = {
        {4, 0xfffffffeull, -2},  // zero- versus sign-extended
        {8, 0x80000001fffffffeull, static_cast<int64_t>(0x80000001fffffffeull)},
    };
    for (const Case& c : cases) {
        CMobFile::g_nSizeOfLong = c.width;
        uint64_t u = 0;
        int64_t s = 0;
        EXPECT_EQ(CMobFile::ReadDWord(bytes, u), bytes + c.width);
        EXPECT_EQ(u, c.dword);
        EXPECT_EQ(CMobFile::ReadUnsignedLong(bytes, u), bytes + c.width);
        EXPECT_EQ(u, c.dword);
        EXPECT_EQ(CMobFile::ReadLong(bytes, s), bytes + c.width);
        EXPECT_EQ(s, c.slong);
    }

    // Credits: 8 bytes from file version 13 on, whatever the long width; before
    // that the long width, a 4-byte field sign-extended.
    CMobFile::g_nSizeOfLong = 4;
    uint64_t credit = 0;
    EXPECT_EQ(CMobFile::ConvertDWordToCredit(13, bytes, credit), bytes + 8);
    EXPECT_EQ(credit, 0x80000001fffffffeull);
    // Version 12 takes the four bytes as -2 and stores 0xfffffffffffffffe, where ReadDWord gives
    // 0x00000000fffffffe for the same bytes.
    EXPECT_EQ(CMobFile::ConvertDWordToCredit(12, bytes, credit), bytes + 4);
    EXPECT_EQ(credit, static_cast<uint64_t>(int64_t{-2}));
    // Starts four bytes in, at 0x80000001, whose top bit is set, so it widens to
    // 0xffffffff80000001. Experience follows the same old-version rule as credits.
    EXPECT_EQ(CMobFile::ConvertDWordToExperience(12, bytes + 4, credit), bytes + 8);
    EXPECT_EQ(credit, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(0x80000001u))));
}
