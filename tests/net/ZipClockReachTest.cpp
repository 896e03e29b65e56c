// Zip extraction below the download folder, the game clock, and the
// reachability answer.

#include "tests/net/NetTestSupport.h"

#include "data/net/CMobServerTime.h"
#include "data/net/CMobZipFile.h"
#include "data/net/MobReachability.h"
#include "moblib/services/MobServerTime.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HostClasses.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <ctime>
#include <set>

#include "tests/support/TimeZoneScope.h"

namespace {

using namespace nettest;

// The document folder is <tmp>/docs/ and the download folder <tmp>/docs/downloads/;
// anything outside them is <tmp>/...
class ZipTest : public ::testing::Test {
protected:
    void SetUp() override { CMobFile::SetDocPath((m_tmp.path() / "docs").c_str()); }
    void TearDown() override {
        CMobFile::SetDocPath(nullptr);
        MobSettings::ClearOverrides();
    }
    fs::path Docs() const { return m_tmp.path() / "docs"; }
    fs::path Downloads() const { return Docs() / "downloads"; }
    // Every path below the temporary folder, relative to it.
    std::set<std::string> Tree() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_tmp.path()))
            names.insert(fs::relative(entry.path(), m_tmp.path()).string());
        return names;
    }
    TempDir m_tmp;
};

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
void Put64(std::string& out, uint64_t v) {
    Put32(out, static_cast<uint32_t>(v));
    Put32(out, static_cast<uint32_t>(v >> 32));
}

// An archive entry written by hand: its content is deflated (stored when
// empty), and its headers state `statedSize` as the unpacked size, the truth or not.
struct HandEntry {
    std::string name;
    std::string content;
    uint32_t statedSize;
};

std::string Deflate(const std::string& content) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string packed(deflateBound(&z, content.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    z.avail_in = static_cast<uInt>(content.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    packed.resize(done ? z.total_out : 0);
    deflateEnd(&z);
    return packed;
}

void WriteZipByHand(const fs::path& path, const std::vector<HandEntry>& entries) {
    std::string zip;
    std::string central;
    for (const HandEntry& e : entries) {
        const bool stored = e.content.empty();
        const std::string packed = stored ? std::string() : Deflate(e.content);
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.content.data()), e.content.size()));
        auto common = [&](std::string& out) {
            Put16(out, 20);              // version needed
            Put16(out, 0);               // flags
            Put16(out, stored ? 0 : 8);  // method
            Put16(out, 0);               // time
            Put16(out, 0x21);            // date: 1980-01-01
            Put32(out, crc);
            Put32(out, static_cast<uint32_t>(packed.size()));
            Put32(out, e.statedSize);
            Put16(out, static_cast<uint32_t>(e.name.size()));
            Put16(out, 0);  // extra field
        };
        const auto offset = static_cast<uint32_t>(zip.size());
        Put32(zip, 0x04034b50);
        common(zip);
        zip += e.name + packed;
        Put32(central, 0x02014b50);
        Put16(central, 20);  // made by
        common(central);
        Put16(central, 0);  // comment
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        Put32(central, 0);  // external attributes
        Put32(central, offset);
        central += e.name;
    }
    const auto centralOffset = static_cast<uint32_t>(zip.size());
    zip += central;
    const auto count = static_cast<uint32_t>(entries.size());
    if (count >= 0xffff) {
        // More entries than the classic end record can count: a zip64 end record and its locator.
        const auto zip64End = static_cast<uint64_t>(zip.size());
        Put32(zip, 0x06064b50);
        Put64(zip, 44);  // size of the rest of the record
        Put16(zip, 45);  // made by
        Put16(zip, 45);  // version needed
        Put32(zip, 0);
        Put32(zip, 0);
        Put64(zip, count);
        Put64(zip, count);
        Put64(zip, central.size());
        Put64(zip, centralOffset);
        Put32(zip, 0x07064b50);
        Put32(zip, 0);
        Put64(zip, zip64End);
        Put32(zip, 1);
    }
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, count >= 0xffff ? 0xffff : count);
    Put16(zip, count >= 0xffff ? 0xffff : count);
    Put32(zip, static_cast<uint32_t>(central.size()));
    Put32(zip, centralOffset);
    Put16(zip, 0);
    WriteFile(path, zip);
}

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

// A destination is a folder: its text and an entry's name are never run
// together into a path of their own ("." + "./evil.txt" once wrote "../evil.txt").
TEST_F(ZipTest, TheDestinationIsAFolderInsideTheDownloadFolder) {
    const fs::path zip = m_tmp.path() / "dot.zip";
    MakeZip(zip, {{"./evil.txt", "dot"}});
    for (const char* destination : {".", "./", "pkg/.", "pkg"}) {
        SCOPED_TRACE(destination);
        ASSERT_TRUE(CMobZipFile::Extract(zip.c_str(), destination));
        EXPECT_FALSE(fs::exists(Docs() / "evil.txt"));
        EXPECT_FALSE(fs::exists(m_tmp.path() / "evil.txt"));
    }
    EXPECT_EQ(ReadFile(Downloads() / "evil.txt"), "dot");
    EXPECT_EQ(ReadFile(Downloads() / "pkg/evil.txt"), "dot");
}

// Symbolic links already inside the destination are not followed: not as the
// entry's file, not as a folder on its way, not as the destination itself.
TEST_F(ZipTest, LinksInTheDestinationAreNotFollowed) {
    const fs::path outside = m_tmp.path() / "outside";
    WriteFile(outside / "secret.txt", "outside");
    fs::create_directories(Downloads() / "pkg");
    fs::create_symlink(outside / "secret.txt", Downloads() / "pkg/file.txt");
    fs::create_symlink(outside, Downloads() / "pkg/sub");
    fs::create_symlink(outside, Downloads() / "linked");
    struct {
        std::string entry;
        const char* destination;
    } cases[] = {
        {"file.txt", "pkg/"},   {"sub/new.txt", "pkg/"}, {"sub/", "pkg/"},
        {"new.txt", "linked/"}, {"linked/new.txt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry + " into " + c.destination);
        const fs::path zip = m_tmp.path() / "link.zip";
        MakeZip(zip, {{c.entry, c.entry.back() == '/' ? "" : "written"}});
        EXPECT_FALSE(CMobZipFile::Extract(zip.c_str(), c.destination));
        EXPECT_EQ(ReadFile(outside / "secret.txt"), "outside");
        EXPECT_FALSE(fs::exists(outside / "new.txt"));
    }
    EXPECT_EQ(fs::directory_iterator(outside)->path().filename(), "secret.txt");
}

// Too many entries or too many unpacked bytes fail the archive before anything
// is written; an archive right at both limits unpacks.
TEST_F(ZipTest, ArchivesOverTheEntryOrSizeLimitWriteNothing) {
    MobSettings::Set(MobSettingKeys::kZipMaxEntries, "3");
    MobSettings::Set(MobSettingKeys::kZipMaxUnpackedMb, "1");
    const std::string half(512 * 1024, 'z');
    struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        bool ok;
    } cases[] = {
        {"at both limits", {{"d/", ""}, {"d/a", half}, {"d/b", half}}, true},
        {"one entry too many", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"e", "4"}}, false},
        {"one byte too large", {{"a", half}, {"b", half + "!"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Downloads());
        const fs::path zip = m_tmp.path() / "limits.zip";
        MakeZip(zip, c.entries);
        const std::set<std::string> before = Tree();
        EXPECT_EQ(CMobZipFile::Extract(zip.c_str(), "pkg/"), c.ok);
        if (c.ok)
            EXPECT_EQ(fs::file_size(Downloads() / "pkg/d/b"), half.size());
        else
            EXPECT_EQ(Tree(), before);
    }
}

// An entry whose headers understate its size is cut off at the limit and
// removed: the limit counts what is written, not what the archive claims.
TEST_F(ZipTest, AnEntryLargerThanItsHeadersSayStopsAtTheLimit) {
    MobSettings::Set(MobSettingKeys::kZipMaxUnpackedMb, "1");
    const fs::path zip = m_tmp.path() / "liar.zip";
    WriteZipByHand(zip, {{"big.bin", std::string(4 * 1024 * 1024, '\0'), 1024}});
    EXPECT_FALSE(CMobZipFile::Extract(zip.c_str(), "pkg/"));
    EXPECT_FALSE(fs::exists(Downloads() / "pkg/big.bin"));
}

// With the built-in limits, a small archive that claims 1 GiB and one of
// 100,000 entries are refused before anything is written.
TEST_F(ZipTest, TheBuiltInLimitsRefuseAGibibyteAndAHundredThousandEntries) {
    const fs::path bomb = m_tmp.path() / "bomb.zip";
    WriteZipByHand(bomb, {{"big.bin", std::string(1024, '\0'), 1u << 30}});
    const fs::path many = m_tmp.path() / "many.zip";
    std::vector<HandEntry> entries;
    for (int i = 0; i < 100000; ++i) entries.push_back({"d" + std::to_string(i) + "/", "", 0});
    WriteZipByHand(many, entries);
    // Both are sound archives to the zip library, with what they claim.
    int error = 0;
    zip_t* z = zip_open(bomb.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(z, nullptr) << error;
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    EXPECT_EQ(st.size, 1u << 30);
    zip_discard(z);
    z = zip_open(many.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr) << error;
    EXPECT_EQ(zip_get_num_entries(z, 0), 100000);
    zip_discard(z);

    const std::set<std::string> before = Tree();
    EXPECT_FALSE(CMobZipFile::Extract(bomb.c_str(), "pkg/"));
    EXPECT_FALSE(CMobZipFile::Extract(many.c_str(), "pkg/"));
    EXPECT_EQ(Tree(), before);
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

// Before any fetcher has set a clock, a server date is read with the
// daylight-saving state of the game clock, not of the system clock.
TEST(ServerClock, ServerDatesAreReadAtTheGameClocksTimeByDefault) {
    testsupport::TimeZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
    MobSetServerTimeClock(nullptr);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A game clock in the other half of the year from the system clock.
    const std::time_t game = local.tm_isdst > 0 ? 1453000000 /* January */ : 1468000000 /* July */;
    const char* text = "2016-03-01 06:00:00";
    ASSERT_NE(MobConvertServerTime(text, game), MobConvertServerTime(text, now));
    CMobServerTime::getInstance()->setTime(static_cast<uint64_t>(game), 0, 0.0f);
    EXPECT_EQ(MobConvertServerTime(text), MobConvertServerTime(text, game));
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
