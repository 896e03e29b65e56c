// torvane-server --check: each bad line of a table alone in an otherwise good folder gives exactly
// one finding, on its line, with its reason; the project's own server files pass; the program
// exits 1 when anything would be refused and 0 when there are only warnings.

#include "tests/net/NetTestSupport.h"

#include "platform/localserver/FileCheck.h"
#include "tests/support/ProcessTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace nettest;
using servercheck::Severity;

// Also the source of the real picture that WriteGoodFolder copies, so news_welcome.png has to stay
// in that folder.
const std::string kServerFiles = TORVANE_SOURCE_DIR "/server";
const std::string kProgram = TORVANE_BINARY_DIR "/bin/torvane-server";
constexpr const char* kStatusHead = "version,1\nonline\n";
constexpr const char* kUpdateHead = "version,1\n";
// A name of this shape is read as a support answer. It mixes small and capital hex digits, so both
// must be accepted.
constexpr const char* kSupport = "01234567-89ab-CDEF-0123-456789ABCDEF.txt";
// Given to CheckFolder as the newest build: a forced version of 20270104 passes, and 20270105 is
// above every build.
constexpr int kNewest = 20270104;

// A folder with good status and update files and the pictures and packages the cases name.
void WriteGoodFolder(const fs::path& dir) {
    // The unsound pictures and archives made below raise nothing by lying in the folder; they are
    // examined when a line names them. That is why each case can share this folder and still
    // expect a single finding.
    WriteFile(dir / "and_status.txt", kStatusHead);
    WriteFile(dir / "and_update.txt", kUpdateHead);
    fs::copy_file(kServerFiles + "/news_welcome.png", dir / "good.png");
    // The name ends in .png but the bytes do not start with the PNG signature, so the content has
    // to be looked at.
    WriteFile(dir / "fake.png", "GIF89a not a png at all");
    // A PNG signature and a header chunk cut short.
    WriteFile(dir / "cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18));
    // Holds a folder entry as well as a file, and both must be accepted.
    MakeZip(dir / "pack.zip", {{"level/", ""}, {"level/a.txt", "a"}});
    MakeZip(dir / "evil.zip", {{"../outside.txt", "x"}});
    WriteFile(dir / "notzip.zip", "PK but not really");
    // A sound PNG header of 5000 x 10 pixels, and a PNG over the game's 4 MiB picture limit.
    WriteFile(dir / "wide.png",
              std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x13\x88\0\0\0\x0a\x08\x06\0\0\0", 29) +
                  std::string(4, '\0'));
    // A real picture followed by 4 MiB (4194304 bytes) of zeros: its header is sound, so only the
    // size can be found at fault.
    WriteFile(dir / "huge.png", ReadFile(kServerFiles + "/news_welcome.png") + std::string(4 << 20, '\0'));
    WriteFile(dir / "extra.dat", "data");
    // A name that exists but is a folder, for the case that must be told it is not a file.
    fs::create_directories(dir / "subdir");
}

struct BadLine {
    const char* file;  // where the line goes: after the head of a status or update file, or alone
    // Written without a line end, which the test adds; the finding must give back exactly this
    // text.
    const char* line;
    // Also decides what HasErrors must say, since the line is the only one in the folder that
    // raises a finding.
    Severity severity;
    const char* reason;  // a part of the reason
};

// Each row must raise exactly one finding, so it may hold only one fault, and a file it names must
// be made by WriteGoodFolder unless its absence is the point. Numeric rows lie outside a range,
// such as 10 for interstitial_time, whose range begins at 15; the test of good lines uses values
// on the edges.
const BadLine kBadLines[] = {
    // The status file.
    {"and_status.txt", "free_coins,100", Severity::Error, "unknown keyword"},
    {"and_status.txt", "Online", Severity::Error, "unknown keyword"},  // keywords are matched as written
    {"and_status.txt", "onlineX", Severity::Warning, "read as \"online\""},
    {"and_status.txt", "sale,5", Severity::Error, "sale number 5 is out of range"},
    {"and_status.txt", "sale,0", Severity::Error, "sale number 0 is out of range"},
    {"and_status.txt", "sale,two", Severity::Error, "sale number cannot be read"},
    {"and_status.txt", "sales,2", Severity::Warning, "without a number"},
    {"and_status.txt", "sale_duration,long", Severity::Error, "number of seconds"},
    {"and_status.txt", "news,1,missing.png,news", Severity::Error,
     "\"missing.png\" is not a file in this folder"},
    {"and_status.txt", "news,1,subdir,news", Severity::Error, "\"subdir\" is not a file in this folder"},
    {"and_status.txt", "news,1,fake.png,news", Severity::Error, "\"fake.png\" is not a PNG"},
    {"and_status.txt", "news,1,cut.png,news", Severity::Error, "no size the game can read from its header"},
    {"and_status.txt", "news,1,wide.png,news", Severity::Error, "is 5000 x 10, more than the game shows"},
    {"and_status.txt", "news,1,huge.png,news", Severity::Error, "more than the game takes (4194304)"},
    {"and_status.txt", "news,1,../good.png,news", Severity::Error, "not a plain file name"},
    {"and_status.txt", "news,1,good.png,../news", Severity::Error, "leaves the download folder"},
    {"and_status.txt", "news,1,good.png,/tmp", Severity::Error, "leaves the download folder"},
    {"and_status.txt", "news,0,good.png,news", Severity::Error, "never shown"},
    {"and_status.txt", "news,1,good.png", Severity::Error, "news,NUMBER,PICTURE,FOLDER"},
    {"and_status.txt", "link_news,2,good.png,news", Severity::Error, "link_news,NUMBER,PICTURE,FOLDER,LINK"},
    {"and_status.txt", "banner_ads,Google", Severity::Error, "unknown provider \"Google\""},
    {"and_status.txt", "banner_ads,", Severity::Error, "no provider word"},
    {"and_status.txt", "interstitial_ads,Flurry", Severity::Warning,
     "does nothing with the provider \"Flurry\""},
    {"and_status.txt", "incentivized_ads,RevMob", Severity::Error, "unknown provider \"RevMob\""},
    {"and_status.txt", "interstitial_time,10", Severity::Error, "from 15 to 1440"},
    {"and_status.txt", "interstitial_menu_time,2000", Severity::Error, "from 60 to 1440"},
    {"and_status.txt", "interstitial_spin,-30", Severity::Error, "from 25 to 500"},
    {"and_status.txt", "interstitial_max,9", Severity::Error, "from 1 to 8"},
    {"and_status.txt", "loyalty_coin_bonus,3", Severity::Error, "loyalty_coin_bonus,VERSION,COINS"},
    {"and_status.txt", "loyalty_coin_bonus,3,20000", Severity::Warning, "capped at 10000"},
    {"and_status.txt", "daily_bonus_per_game,500", Severity::Error, "gives 25 instead"},
    {"and_status.txt", "xp_bonus,3", Severity::Error, "experience bonus kind"},
    // The update file.
    {"and_update.txt", "software,forced,20270105", Severity::Error, "above every build"},
    {"and_update.txt", "os_forced,5,0,0,20270105", Severity::Error, "above every build"},
    {"and_update.txt", "software,forced,x", Severity::Error, "no version number"},
    {"and_update.txt", "software,9", Severity::Warning, "read as the optional version"},
    {"and_update.txt", "os_optional,5,0,9", Severity::Error, "os_optional,MAJOR,MINOR,REVISION,VERSION"},
    {"and_update.txt", "data,4,pack.zip,ZIP,levels", Severity::Warning,
     "copies the file instead of unpacking"},
    {"and_update.txt", "data,4,notzip.zip,zip,levels", Severity::Error, "is not a zip archive"},
    {"and_update.txt", "data,4,evil.zip,zip,levels", Severity::Error, "which leaves its folder"},
    {"and_update.txt", "data,4,sub/pack.zip,zip,levels", Severity::Error, "not a plain file name"},
    {"and_update.txt", "data,4,pack.zip,zip,../..", Severity::Error, "leaves the download folder"},
    {"and_update.txt", "data,4,pack.zip", Severity::Error, "data,BUILD,FILE,KIND,FOLDER"},
    {"and_update.txt", "patch,4,pack.zip", Severity::Error, "unknown keyword"},
    // A support answer and a package list.
    {kSupport, "credits,lots", Severity::Error, "no number after \"credits,\""},
    {kSupport, "gift,5", Severity::Error, "unknown keyword"},
    {"more_packages.txt", "pack.zip,zip", Severity::Error, "two commas"},
    {"more_packages.txt", "..,data,levels", Severity::Error, "not a plain file name"},
    {"more_packages.txt", "gone.zip,zip,levels", Severity::Error,
     "\"gone.zip\" is not a file in this folder"},
};

TEST(ServerFileCheckTest, EachBadLineIsReportedOnceOnItsLineWithItsReason) {
    for (const BadLine& c : kBadLines) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        // A new folder for each row, so a support answer or package list written for one row
        // cannot add findings to the next.
        TempDir dir("torvane-check");
        WriteGoodFolder(dir.path());
        const std::string file = c.file;
        const std::string head = file == "and_status.txt"   ? kStatusHead
                                 : file == "and_update.txt" ? kUpdateHead
                                                            : "";
        // Replaces the good status or update file, or adds a further file beside both when the row
        // names another one; the folder then holds all it needs apart from the one bad line.
        WriteFile(dir.path() / file, head + c.line + "\n");
        // One more than the number of lines in the head: 2 + 1 for the status file, 1 + 1 for the
        // update file, and 1 where there is no head.
        const int lineNumber = file == "and_status.txt" ? 3 : file == "and_update.txt" ? 2 : 1;

        const servercheck::Report report = servercheck::CheckFolder(dir.path(), {kNewest});
        // Must be an ASSERT, because findings[0] is read next. A failure ends the whole test, so
        // the rows after it are not tried; the trace names the row.
        ASSERT_EQ(report.findings.size(), 1u) << servercheck::FormatReport(report);
        const servercheck::Finding& f = report.findings[0];
        EXPECT_EQ(f.file, file);
        EXPECT_EQ(f.line, lineNumber);
        EXPECT_EQ(f.text, c.line);
        EXPECT_EQ(f.severity, c.severity);
        // Only a part of the reason is compared, so the rest of its wording can change without
        // touching the table.
        EXPECT_NE(f.reason.find(c.reason), std::string::npos) << f.reason;
        // A warning alone must leave this false.
        EXPECT_EQ(report.HasErrors(), c.severity == Severity::Error);
    }
}

// Good lines of every kind raise nothing: the reader's fields match what the game acts on.
TEST(ServerFileCheckTest, GoodLinesOfEveryKindPass) {
    TempDir dir("torvane-check");
    WriteGoodFolder(dir.path());
    // Values on the edges of their ranges must pass: 15 and 1440 minutes, a spin of 25, a maximum
    // of 8 and a bonus of 10000 coins. This file ends its lines with CR LF and the others with LF
    // alone, so both are covered. "sale" without a number is good too, unlike "sales,2", which
    // draws a warning.
    WriteFile(
        dir.path() / "and_status.txt",
        "version,3\r\nonline\r\nsale_duration,7200\r\nsale,3\r\nsale\r\nnews,2,good.png,news\r\n"
        "link_news,3,good.png,news,https://example.com/x\r\nbanner_ads,all\r\ninterstitial_ads,AppLovin\r\n"
        "incentivized_ads,none\r\ninterstitial_time,15\r\ninterstitial_menu_time,1440\r\n"
        "interstitial_spin,25\r\ninterstitial_max,8\r\nloyalty_coin_bonus,2,10000\r\n"
        "daily_bonus_per_game,250\r\nxp_bonus,2\r\nfree_play_time,0\r\n");
    // The forced version equals kNewest, so the comparison must be "above", not "at or above". The
    // folder "levels/more" shows that a folder of several parts is allowed as long as it stays
    // inside.
    WriteFile(dir.path() / "and_update.txt",
              "version,2\nsoftware,forced,20270104\nsoftware,optional,20270104\nos_forced,4,0,0,20270101\n"
              "os_optional,5,1,0,20270104\ndata,7,pack.zip,zip,levels\ndata,8,extra.dat,data,levels/more\n");
    // Amounts to add may be negative. The message holds a backslash and an n as two characters,
    // not a line break, so it stays one line of the table.
    WriteFile(
        dir.path() / kSupport,
        "credits,100\nadd_credits,-50\nboosters,2\nadd_boosters,1\nexperience,900\nlevel,12\nunlocks,3\n"
        "message,Thanks\\nfor writing\npurchase\nrewards,1\nkeychain,0\nanalytics,1\nclear_keychain\n");
    // "ZIP" in capitals raises nothing in a package list, while the same word in a data line of
    // the update file draws a warning.
    WriteFile(dir.path() / "levels_packages.txt", "pack.zip,ZIP,levels\nextra.dat,data,levels\n");
    const servercheck::Report report = servercheck::CheckFolder(dir.path(), {kNewest});
    EXPECT_TRUE(report.findings.empty()) << servercheck::FormatReport(report);
    // Compares the order as well: the status file, the update file, then the support answer and
    // the package list. Pictures, archives and extra.dat are not counted as files read.
    EXPECT_EQ(report.filesRead, (std::vector<std::string>{"and_status.txt", "and_update.txt", kSupport,
                                                          "levels_packages.txt"}));
}

TEST(ServerFileCheckTest, TheProgramPassesTheProjectsFilesAndFailsABrokenFolder) {
    const testsupport::ProcessResult good = testsupport::RunProgram(kProgram, {"--check", kServerFiles});
    EXPECT_EQ(good.exitCode, 0) << good.out << good.err;
    // The whole output is compared, so another table in the project's server folder would change
    // the count of 2 and fail this test.
    EXPECT_EQ(good.out, "2 file(s) read, 0 error(s), 0 warning(s)\n");

    TempDir dir("torvane-check");
    WriteGoodFolder(dir.path());
    WriteFile(dir.path() / "and_status.txt", "online\ninterstitial_ads,Amazon\n");
    const testsupport::ProcessResult warned = testsupport::RunProgram(kProgram, {"--check", dir.path()});
    EXPECT_EQ(warned.exitCode, 0) << "a warning alone does not stop a file: " << warned.out;
    EXPECT_NE(warned.out.find("warning: and_status.txt:2: interstitial_ads,Amazon: "), std::string::npos)
        << warned.out;

    // Leaves out a file the folder must have; this is reported as an error without a line number.
    fs::remove(dir.path() / "and_update.txt");
    WriteFile(dir.path() / "and_status.txt", "online\nsale,9\nnews,1,fake.png,news\n");
    const testsupport::ProcessResult bad = testsupport::RunProgram(kProgram, {"--check", dir.path()});
    EXPECT_EQ(bad.exitCode, 1) << bad.out;
    EXPECT_NE(bad.out.find("error: and_status.txt:2: sale,9: the sale number 9"), std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("error: and_status.txt:3: news,1,fake.png,news: "), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("error: and_update.txt: missing"), std::string::npos) << bad.out;
    // The three errors are the sale number, the false picture and the absent update file; only the
    // status file was there to be read.
    EXPECT_NE(bad.out.find("1 file(s) read, 3 error(s), 0 warning(s)"), std::string::npos) << bad.out;

    // A status file over the game's text limit fails to download.
    WriteFile(dir.path() / "and_status.txt", "online\n" + std::string(300 * 1024, '#') + "\n");
    // Puts the update file back, so the size of the status file is the only thing left to refuse.
    WriteFile(dir.path() / "and_update.txt", "version,1\n");
    const testsupport::ProcessResult big = testsupport::RunProgram(kProgram, {"--check", dir.path()});
    EXPECT_EQ(big.exitCode, 1);
    // "online" and its line end are 7 bytes, the 300 KiB of "#" are 307200 and the last line end
    // is 1, together 307208; the limit is 256 KiB.
    EXPECT_NE(big.out.find("error: and_status.txt: has 307208 bytes, more than the game takes (262144)"),
              std::string::npos)
        << big.out.substr(0, 300);

    // The newest build can be named: a forced version above this build passes when a newer one exists.
    WriteFile(dir.path() / "and_status.txt", "online\n");
    // The same folder is checked twice. Without the option this version is above every known build
    // and the exit code is 1; with the newest build named as the same number it is no longer
    // above, and the code is 0.
    WriteFile(dir.path() / "and_update.txt", "software,forced,30000101\n");
    EXPECT_EQ(testsupport::RunProgram(kProgram, {"--check", dir.path()}).exitCode, 1);
    EXPECT_EQ(
        testsupport::RunProgram(kProgram, {"--check", dir.path(), "--newest-build", "30000101"}).exitCode, 0);
}

}  // namespace
