// The PAR sheet as a report: the exact win-size bins equal playing every combination through the
// game's evaluation; torvane-math --csv writes one table per reel set and line count with the
// figures of --json; --html writes one self-contained page that Debian's headless Chromium
// renders with no console message and every plot drawn. The page's screenshot is kept in the
// build folder (math-par-report.png).

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "tests/math/ParTestSupport.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"
#include "tools/math/par/Sheet.h"

namespace {

namespace fs = std::filesystem;

// The report tests start the built program as a child process and judge it by its exit code, its
// output and the files it writes, so it has to be built before they run. The macro is a string
// literal, joined to the rest of the path at compile time.
const std::string kMath = TORVANE_BINARY_DIR "/bin/torvane-math";
const std::string kChromium = "/usr/bin/chromium";
// The two rendering tests write to different names, so neither picture overwrites the other. Both
// lie outside the fixture's temporary directory.
const std::string kScreenshot = TORVANE_BINARY_DIR "/math-par-report.png";
const std::string kGameScreenshot = TORVANE_BINARY_DIR "/math-game-report.png";

// Binary mode keeps the line ends as they were written. A file that cannot be opened reads as an
// empty string, which the callers notice when the text they search for is not found.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The expected shares are counted, not calculated. The strips of Small have 6, 5, 6, 4 and 5
// stops, so the loop plays 6 x 5 x 6 x 4 x 5 = 3600 combinations, each with the same weight, and a
// bin's share is its count divided by that cycle.
TEST(ParReport, WinBinsEqualPlayingEveryCombination) {
    for (int lines : {1, 50}) {
        SCOPED_TRACE(lines);
        const par::Machine m = partest::Shared().Small(lines, false);
        std::vector<par::Sheet> sheets;
        std::string err;
        ASSERT_TRUE(par::ComputeExact({&m}, 2, &sheets, &err)) << err;
        // A bin gets a key only when some combination lands in it, so after the counting the last
        // key is the highest bin reached.
        std::map<int, double> want;
        double cycle = 0;
        partest::ForEachStops(m, [&](const int32_t* s) {
            want[par::WinBin(m.EvaluateStops(s, false).TotalCredits())] += 1;
            cycle += 1;
        });
        const std::vector<double>& got = sheets.at(0).winBins;
        ASSERT_FALSE(got.empty());
        // If the highest bin reached is 7, the vector must hold 8 entries, 0 to 7.
        EXPECT_EQ(static_cast<int>(got.size()) - 1, want.rbegin()->first) << "no empty bins at the end";
        // Looking up a bin that no combination reached yields zero from the map, so an unused bin
        // between two used ones must be exactly zero in the sheet too.
        for (size_t b = 0; b < got.size(); ++b)
            EXPECT_DOUBLE_EQ(got[b], want[static_cast<int>(b)] / cycle) << "bin " << b;
        EXPECT_GT(want.size(), 4u) << "the small machine pays in several bins";
    }
}

// CSV records of one file, fields unquoted.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    // One open row is there from the start, so the first field has somewhere to go. Each line feed
    // closes the current row and opens the next.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    // While this is set, commas and line ends belong to the field: "Reel set 92, 15 lines" in
    // quotes is one field, without them it would be two.
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one. The second is skipped here,
            // or it would be taken for the closing quote and the rest of the field read as
            // unquoted.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\r') {
        } else if (c == '\n') {
            // An empty line becomes a row with one empty field, not a row without fields; the
            // callers rely on this to recognise the separators between tables.
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else {
            field += c;
        }
    }
    // The line feed that ends the text has already opened one more row, which is dropped here. An
    // empty text gives no rows at all.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// GoogleTest builds a new fixture object for each test, so each has its own directory member. The
// two path methods only name the files; the program under test creates them.
class ParReportFiles : public ::testing::Test {
protected:
    testsupport::TempDir m_dir{"torvane-par-report"};
    std::string csv() const { return m_dir / "par.csv"; }
    std::string html() const { return m_dir / "par.html"; }
};

// The program runs twice with the same line counts, once for each format, and the JSON serves as
// the reference for the CSV. The tables are matched by title, so their order in the file does not
// matter.
TEST_F(ParReportFiles, CsvHoldsOneTablePerReelSetAndLineCountWithTheSheetsFigures) {
    const auto files = testsupport::RunProgram(kMath, {"--lines", "15", "50", "--csv", csv()});
    ASSERT_EQ(files.exitCode, 0) << files.err;
    const auto json = testsupport::RunProgram(kMath, {"--lines", "15", "50", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    rapidjson::Document doc;
    doc.Parse(json.out.c_str());
    ASSERT_TRUE(doc.IsArray());

    // Tables are separated by empty rows; each sheet's starts with its title row.
    const auto rows = ReadCsv(ReadAll(csv()));
    std::map<std::string, std::map<std::string, std::string>> figures;  // title -> figure -> value
    std::map<std::string, int> recordRows;
    // The title last seen, which tells the rows below it which table they belong to.
    std::string title;
    for (const auto& row : rows) {
        if (row.size() == 1 && row[0].empty()) continue;
        // Searching backwards from position 0 can match only at the start of the field. Title rows
        // and figure rows both have three fields, so the title has to be tested first.
        if (row.size() == 3 && row[0].rfind("Reel set ", 0) == 0) {
            title = row[0];
            EXPECT_EQ(row[2], "46062675");
        } else if (row.size() == 3 && !title.empty()) {
            figures[title][row[0]] = row[1];
        } else if (row.size() == 7 && row[0] != "record") {
            // Only the record table has seven columns, and its heading row is left out, so the
            // count can be compared with the length of the JSON array.
            ++recordRows[title];
        }
    }
    // A title gets its entry here with its first figure row, so a title with no figures below it
    // would lower the count.
    ASSERT_EQ(figures.size(), 12u) << "six reel sets at two line counts";
    for (const auto& sheet : doc.GetArray()) {
        // This must match the title row letter for letter: label 92 with 15 lines gives "Reel set
        // 92, 15 lines".
        const std::string t = "Reel set " + std::to_string(sheet["rtp_label"].GetInt()) + ", " +
                              std::to_string(sheet["lines"].GetInt()) + " lines";
        SCOPED_TRACE(t);
        // Stopping here matters, because the map lookups below would insert an empty string for an
        // unknown title and std::stod throws on that.
        ASSERT_EQ(figures.count(t), 1u);
        EXPECT_NEAR(std::stod(figures[t]["total return"]), sheet["total_return"].GetDouble(), 1e-9);
        EXPECT_NEAR(std::stod(figures[t]["hit frequency"]), sheet["hit_frequency"].GetDouble(), 1e-9);
        EXPECT_NEAR(std::stod(figures[t]["standard deviation"]), sheet["sd"].GetDouble(), 1e-9);
        EXPECT_NEAR(std::stod(figures[t]["pick bonus"]), sheet["bonus_return"].GetDouble(), 1e-9);
        EXPECT_EQ(recordRows[t], static_cast<int>(sheet["records"].Size()));
    }
    // A field holding a comma is quoted, and reads back whole.
    EXPECT_NE(ReadAll(csv()).find("\"Reel set 92, 15 lines\""), std::string::npos);
}

// What headless Chromium made of a page: its console lines, and the body's attributes once loaded.
struct Rendered {
    int exitCode = -1;
    std::vector<std::string> console;
    std::string body;  // the <body ...> tag of the DOM after the page's load handler ran
};

// Chromium runs once to dump the DOM and, if a screenshot path is given, a second time for the
// picture. The exit code returned is that of the first run; the second is checked here.
Rendered Render(const std::string& page, const std::string& profile, const std::string& screenshot = "") {
    // Logging to stderr is what makes the console messages readable to the caller. The separate
    // profile keeps the run away from the user's own browser data, and the window size sets the
    // size of the screenshot.
    std::vector<std::string> common = {"--headless",
                                       "--disable-gpu",
                                       "--hide-scrollbars",
                                       "--enable-logging=stderr",
                                       "--v=0",
                                       "--user-data-dir=" + profile,
                                       "--window-size=1024,3000"};
    // As root (in CI) Chromium starts only without its sandbox.
    if (geteuid() == 0) common.push_back("--no-sandbox");
    Rendered out;
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--dump-dom", "file://" + page});
    const auto dom = testsupport::RunProgram(kChromium, args);
    out.exitCode = dom.exitCode;
    std::smatch body;
    if (std::regex_search(dom.out, body, std::regex("<body[^>]*>"))) out.body = body.str();
    std::istringstream err(dom.err);
    // Chromium writes other notices to stderr as well. Only lines marked as console output count,
    // so those notices do not fail a test.
    for (std::string line; std::getline(err, line);)
        if (line.find(":CONSOLE") != std::string::npos) out.console.push_back(line);
    if (!screenshot.empty()) {
        // Starting again from the common switches keeps --dump-dom out of the second run.
        args = common;
        args.insert(args.end(), {"--screenshot=" + screenshot, "file://" + page});
        const auto shot = testsupport::RunProgram(kChromium, args);
        EXPECT_EQ(shot.exitCode, 0) << shot.err;
    }
    return out;
}

// The name must be followed directly by the equals sign and quote, so asking for data-plots does
// not pick up data-plots-drawn. A missing attribute and an empty one both give an empty string.
std::string Attribute(const std::string& tag, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(tag, m, std::regex(name + "=\"([^\"]*)\""))) return "";
    return m[1];
}

TEST_F(ParReportFiles, HtmlPageRendersInHeadlessChromiumWithEveryPlotDrawn) {
    const auto run = testsupport::RunProgram(kMath, {"--lines", "15", "50", "--html", html()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string page = ReadAll(html());
    // Self-contained: nothing is fetched (the SVG namespace is a name, not a request).
    for (const char* fetch :
         {"src=", "href=", "url(", "@import", "<link", "<iframe", "fetch(", "XMLHttpRequest"})
        EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
    // Plots are counted in the page's text, independently of its script, and both attributes of
    // the rendered body are later held against this number.
    const std::regex plot("<svg class=\"plot\"");
    const auto plots =
        std::distance(std::sregex_iterator(page.begin(), page.end(), plot), std::sregex_iterator());
    EXPECT_EQ(plots, 2 * 2 + 12) << "return and win sizes per line count, a record plot per sheet";
    for (const char* heading : {"Return by source, 15 lines", "Distribution of win sizes, 50 lines",
                                "Reel set 98, 50 lines", "LEPRECHAUN LEPRECHAUN LEPRECHAUN LEPRECHAUN any"})
        EXPECT_NE(page.find(heading), std::string::npos) << heading;

    // Everything above needs only the text of the page, so it is checked on machines without a
    // browser too.
    if (access(kChromium.c_str(), X_OK) != 0)
        GTEST_SKIP() << kChromium << " is not installed (Debian's chromium; tools/packages.txt lists it)";
    std::error_code ec;
    // With an old picture gone, the file found below must come from this run.
    fs::remove(kScreenshot, ec);
    const Rendered r = Render(html(), m_dir / "profile", kScreenshot);
    EXPECT_EQ(r.exitCode, 0);
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(r.console.empty()) << r.console.front();
    EXPECT_EQ(Attribute(r.body, "data-plots"), std::to_string(plots)) << r.body;
    EXPECT_EQ(Attribute(r.body, "data-plots-drawn"), std::to_string(plots)) << r.body;
    ASSERT_TRUE(fs::exists(kScreenshot));
    EXPECT_GT(fs::file_size(kScreenshot), 50000u) << "a page of plots, not a blank one";

    // The same checks catch a page whose script fails and a plot that has nothing to draw.
    const std::string broken = m_dir / "broken.html";
    std::string hidden = page;
    // The opening tag is 17 characters long, and only its first occurrence is replaced, so a
    // single plot loses its marks.
    hidden.replace(hidden.find("<g class=\"marks\">"), 17, "<g class=\"marks\" display=\"none\">");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Chromium opens it.
    std::ofstream(broken) << hidden << "<script>notDefinedAnywhere();</script>\n";
    const Rendered bad = Render(broken, m_dir / "profile");
    ASSERT_FALSE(bad.console.empty());
    EXPECT_NE(bad.console.front().find("notDefinedAnywhere"), std::string::npos) << bad.console.front();
    // The page still counts its plots in full, but the hidden one must not be reported as drawn.
    EXPECT_EQ(Attribute(bad.body, "data-plots"), std::to_string(plots));
    EXPECT_NE(Attribute(bad.body, "data-plots-drawn"), std::to_string(plots));
}

// torvane-math --game --html: the sheet of the reel set and lines played, with the game simulator's
// return by source beside it as one more plot and a table whose figures are those of --game --json
// (the same seed plays the same game); --csv carries them too. The page renders the same way.
TEST_F(ParReportFiles, GamePageSetsTheGameSimulatorsReturnBesideTheSheetAndRenders) {
    // Both runs share these arguments, the seed included, which is why the page and the CSV can be
    // compared with the JSON figure by figure.
    const std::vector<std::string> game = {"--game",  "--spins", "20000",  "--seed", "3",
                                           "--lines", "15",      "--jobs", "2"};
    std::vector<std::string> args = game;
    args.insert(args.end(), {"--html", html(), "--csv", csv()});
    const auto run = testsupport::RunProgram(kMath, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    args = game;
    args.push_back("--json");
    const auto json = testsupport::RunProgram(kMath, args);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    rapidjson::Document doc;
    doc.Parse(json.out.c_str());
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("sources")) << json.out;
    const auto& sources = doc["sources"];

    const std::string page = ReadAll(html());
    for (const char* fetch :
         {"src=", "href=", "url(", "@import", "<link", "<iframe", "fetch(", "XMLHttpRequest"})
        EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
    EXPECT_NE(page.find("id=\"game-92-15\""), std::string::npos);
    EXPECT_NE(page.find("Game simulator: 20,000 paid spins"), std::string::npos);
    // Each source's row of the table: simulated, standard error, interval, exact (as percentages).
    auto pct = [](double v) {
        // Must print as the page does, since the rows are compared as text: 0.91234 becomes
        // "91.234 %".
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%.3f %%", v * 100);
        return std::string(buf);
    };
    int rows = 0;
    for (const auto& m : sources.GetObject()) {
        const std::string src = m.name.GetString();
        SCOPED_TRACE(src);
        const double sim = m.value["simulated"].GetDouble(), se = m.value["standard_error"].GetDouble();
        // A source the sheet does not price has no exact figure: "-" and no z.
        const bool priced = m.value.HasMember("exact");
        // The interval is 1.96 standard errors either side: 0.5 with an error of 0.01 gives
        // "48.040 % to 51.960 %". For a priced source the text stops where the z cell begins, so z
        // itself is not compared; for the others that cell must be empty.
        const std::string row = "<tr><td class=\"l\">" + src + "</td><td>" + pct(sim) + "</td><td>" +
                                pct(se) + "</td><td>" + pct(sim - 1.96 * se) + " to " + pct(sim + 1.96 * se) +
                                "</td><td>" + (priced ? pct(m.value["exact"].GetDouble()) : "-") +
                                "</td><td>" + (priced ? "" : "</td>");
        EXPECT_NE(page.find(row), std::string::npos) << row;
        ++rows;
    }
    EXPECT_EQ(rows, 10) << "line, scatter, pick bonus, free spins, jackpot, double-up net, level-up wheel, "
                           "total, total without the wheel, the booster's share";
    for (const char* unpriced : {"level_wheel", "total", "booster_share"})
        EXPECT_FALSE(sources[unpriced].HasMember("exact")) << unpriced;
    EXPECT_GT(sources["level_wheel"]["simulated"].GetDouble(), 0) << "20,000 spins level up";
    EXPECT_GT(sources["total"]["standard_error"].GetDouble(), 0);
    EXPECT_GT(sources["line"]["exact"].GetDouble(), 0.3);

    // The CSV: the sheet's table, then the game's, with the same figures as --json.
    std::map<std::string, std::vector<std::string>> gameRows;
    // Set at the game's title row and never cleared, so four-column rows are collected only from
    // there on.
    bool inGame = false;
    for (const auto& row : ReadCsv(ReadAll(csv()))) {
        if (!row.empty() && row[0].rfind("Game simulator, reel set 92, 15 lines", 0) == 0)
            inGame = true;
        else if (inGame && row.size() == 4 && row[0] != "source")
            gameRows[row[0]] = row;
    }
    ASSERT_EQ(gameRows.size(), 10u);
    for (const auto& m : sources.GetObject()) {
        SCOPED_TRACE(m.name.GetString());
        // An unknown source yields an empty row here, and the size check stops the test before any
        // field is read.
        const auto& row = gameRows[m.name.GetString()];
        ASSERT_EQ(row.size(), 4u);
        EXPECT_NEAR(std::stod(row[1]), m.value["simulated"].GetDouble(), 1e-9);
        EXPECT_NEAR(std::stod(row[2]), m.value["standard_error"].GetDouble(), 1e-9);
        // The CSV leaves the exact field empty where the page shows a dash, and std::stod would
        // throw on an empty field.
        if (m.value.HasMember("exact"))
            EXPECT_NEAR(std::stod(row[3]), m.value["exact"].GetDouble(), 1e-9);
        else
            EXPECT_EQ(row[3], "");
    }

    const std::regex plot("<svg class=\"plot\"");
    const auto plots =
        std::distance(std::sregex_iterator(page.begin(), page.end(), plot), std::sregex_iterator());
    EXPECT_EQ(plots, 4) << "the game's return, the sheet's return and win sizes, its record plot";
    if (access(kChromium.c_str(), X_OK) != 0)
        GTEST_SKIP() << kChromium << " is not installed (Debian's chromium; tools/packages.txt lists it)";
    std::error_code ec;
    fs::remove(kGameScreenshot, ec);
    const Rendered r = Render(html(), m_dir / "profile", kGameScreenshot);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.console.empty()) << r.console.front();
    EXPECT_EQ(Attribute(r.body, "data-plots"), std::to_string(plots)) << r.body;
    EXPECT_EQ(Attribute(r.body, "data-plots-drawn"), std::to_string(plots)) << r.body;
    ASSERT_TRUE(fs::exists(kGameScreenshot));
    EXPECT_GT(fs::file_size(kGameScreenshot), 50000u) << "a page of plots, not a blank one";
}

}  // namespace
