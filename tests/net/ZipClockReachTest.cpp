// Zip extraction below the download folder, the game clock, and the
// reachability answer.

#include "tests/net/NetTestSupport.h"

#include "data/net/CMobServerTime.h"
#include "data/net/CMobZipFile.h"
#include "data/net/MobReachability.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HostClasses.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>

namespace {

using namespace nettest;

// The document folder is <tmp>/docs/ and the download folder <tmp>/docs/downloads/;
// anything outside them is <tmp>/...
class ZipTest : public ::testing::Test {
protected:
    void SetUp() override { CMobFile::SetDocPath((m_tmp.path() / "docs").c_str()); }
    void TearDown() override { CMobFile::SetDocPath(nullptr); }
    fs::path Docs() const { return m_tmp.path() / "docs"; }
    fs::path Downloads() const { return Docs() / "downloads"; }
    TempDir m_tmp;
};

TEST_F(ZipTest, RefusedEntryNamesFailAndWriteNothingAnywhere) {
    const char* refused[] = {"../x", "sub/../../x", "/tmp/abs-x", "a/.."};
    for (const char* bad : refused) {
        SCOPED_TRACE(bad);
        const fs::path zip = m_tmp.path() / "bad.zip";
        MakeZip(zip, {{"first.txt", "written before?"}, {bad, "escaped"}});
        EXPECT_FALSE(CMobZipFile::Extract(zip.c_str(), "dest/"));
        EXPECT_FALSE(fs::exists(m_tmp.path() / "x"));
        EXPECT_FALSE(fs::exists(Docs() / "x"));
        EXPECT_FALSE(fs::exists(Downloads() / "x"));
        EXPECT_FALSE(fs::exists("/tmp/abs-x"));
        EXPECT_FALSE(fs::exists(Downloads() / "dest/first.txt"));
    }
}

TEST_F(ZipTest, ExtractsFoldersAndFilesIncludingFilesWithoutAFolderEntry) {
    const fs::path zip = m_tmp.path() / "good.zip";
    MakeZip(zip, {{"a/", ""}, {"a/one.txt", "one"}, {"b/c/two.txt", "two"}, {"top.txt", "top"}});
    ASSERT_TRUE(CMobZipFile::Extract(zip.c_str(), "pkg/"));
    EXPECT_EQ(ReadFile(Downloads() / "pkg/a/one.txt"), "one");
    EXPECT_EQ(ReadFile(Downloads() / "pkg/b/c/two.txt"), "two");
    EXPECT_EQ(ReadFile(Downloads() / "pkg/top.txt"), "top");
    // An empty destination is the download folder itself; none fails.
    ASSERT_TRUE(CMobZipFile::Extract(zip.c_str(), ""));
    EXPECT_EQ(ReadFile(Downloads() / "top.txt"), "top");
    EXPECT_FALSE(CMobZipFile::Extract(zip.c_str(), nullptr));
    EXPECT_FALSE(CMobZipFile::Extract((m_tmp.path() / "missing.zip").c_str(), "pkg/"));
    EXPECT_FALSE(CMobZipFile::Extract(zip.c_str(), "../outside/"));
    EXPECT_FALSE(fs::exists(m_tmp.path() / "outside"));
    EXPECT_FALSE(fs::exists(Docs() / "outside"));
}

TEST(ServerClock, StepsAreClampedAndWholeSecondsCounted) {
    CMobServerTime* clock = CMobServerTime::getInstance();
    clock->setTime(1000, 0, 0.0f);
    clock->addDelta(0.5f, true);
    EXPECT_EQ(GetTimeInSeconds(), 1000u);
    EXPECT_FLOAT_EQ(clock->getFraction(), 1.0f / 30.0f);

    clock->setTime(1000, 0, 0.0f);
    for (int i = 0; i < 29; ++i) clock->addDelta(1.0f / 30.0f, true);
    EXPECT_EQ(GetTimeInSeconds(), 1000u);
    clock->addDelta(1.0f / 30.0f, true);
    EXPECT_EQ(GetTimeInSeconds(), 1001u);

    // Unclamped, a long step counts whole.
    clock->setTime(1000, 0, 0.0f);
    clock->addDelta(2.5f, false);
    EXPECT_EQ(GetTimeInSeconds(), 1002u);
    EXPECT_FLOAT_EQ(clock->getFraction(), 0.5f);
}

TEST(ServerClock, DiffTimeIsNeverNegative) {
    CMobServerTime* clock = CMobServerTime::getInstance();
    clock->setTime(5000, 20, 0.0f);
    struct {
        uint64_t t;
        uint64_t diff;
    } cases[] = {{4000, 1020}, {5020, 0}, {5021, 0}, {UINT64_MAX, 0}, {0, 5020}};
    for (const auto& c : cases) EXPECT_EQ(clock->getDiffTime(c.t), c.diff) << c.t;
}

TEST(Reachability, HostAnswersOneOrTwoAsReachableAndAnythingElseAsNot) {
    host::FakeHost fake;
    host::ScopedHost scoped(&fake);
    EXPECT_EQ(CheckReachability("probe"), 0);  // the host has no such method
    struct {
        int answer;
        int result;
    } cases[] = {{1, 1}, {2, 2}, {0, 0}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) {
        fake.Answer(host::kHelperClass, "CheckReachability", host::kSigInt, int32_t{c.answer});
        EXPECT_EQ(CheckReachability(nullptr), c.result) << c.answer;
    }
}

}  // namespace
