/*
 * Checks a folder of server files offline and gathers what it finds in a Report. CheckFolder opens
 * the folder once, reads the two fixed files, then goes through the directory for support answers
 * and package lists, handing each text to a single Checker. The Checker splits a text into lines,
 * lets the serverlines readers parse each one and turns the parsed result into findings; files
 * that a line names are read through the same root descriptor. The current file and line are kept
 * as state in the Checker, so they must be set before a line is checked. FormatReport turns the
 * finished report into text.
 */
#include "platform/localserver/FileCheck.h"

#include "platform/engine/ImageHeader.h"
#include "platform/localserver/ServeRules.h"
#include "platform/localserver/ServerLines.h"

#include <SDL_image.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <regex>
#include <strings.h>

namespace servercheck {

namespace {

using namespace serverlines;

// These two are looked up by name and must exist. Neither fits the GUID pattern or the
// "_packages.txt" ending, so the directory pass in CheckFolder does not read them a second time.
constexpr const char* kStatusFile = "and_status.txt";
constexpr const char* kUpdateFile = "and_update.txt";

// The length is compared first because s.size() - n would wrap for a short name: "a.txt" (5
// characters) against "_packages.txt" (13) is false before the subtraction is made.
bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool IsSupportFileName(const std::string& name) {
    // Static, so the expression is compiled on the first call only and not for every directory
    // entry.
    static const std::regex kGuid(
        "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\.txt");
    // regex_match needs the whole name to fit, so a prefix or a second extension rules a name out.
    // Hex digits may be in either case, but ".txt" must be lower case.
    return std::regex_match(name, kGuid);
}

bool IsPackageListName(const std::string& name) {
    return EndsWith(name, "_packages.txt");
}

std::string Quoted(const std::string& s) {
    return "\"" + tvserver::Printable(s) + "\"";
}

// The content of a file the server would serve under that name, or nothing.
bool ReadServed(int rootFd, const std::string& name, std::string& out) {
    // The server's file handler opens names with this same function, so what can be opened here is
    // what a request would get.
    const int fd = tvserver::OpenInRoot(rootFd, name);
    if (fd < 0) return false;
    // The content is appended to `out`, so callers pass an empty string or clear it between files.
    char buf[16384];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fd);
    // read leaves 0 in n at the end of the file and -1 on an error. An empty file is therefore a
    // success with no text, while after a failure `out` may hold a part of the content and must
    // not be used.
    return n == 0;
}

// Borrows the root descriptor, the options and the report: all three must outlive it, and
// CheckFolder closes the descriptor once the last check is done.
class Checker {
public:
    Checker(int rootFd, const Options& options, Report& report)
        : m_root(rootFd), m_options(options), m_report(report) {}

    // m_line is meant for reports made while the loop runs. Findings about a file as a whole do
    // not go through Add but straight into the report, since the last line would otherwise be
    // attached to them.
    void Status(const std::string& text) {
        for (const Line& l : SplitLines(text)) {
            m_file = kStatusFile;
            m_line = &l;
            CheckStatusLine(l.text);
        }
    }
    void Update(const std::string& text) {
        for (const Line& l : SplitLines(text)) {
            m_file = kUpdateFile;
            m_line = &l;
            CheckUpdateLine(l.text);
        }
    }
    void Support(const std::string& name, const std::string& text) {
        for (const Line& l : SplitLines(text)) {
            m_file = name;
            m_line = &l;
            CheckSupportLine(l.text);
        }
    }
    void PackageList(const std::string& name, const std::string& text) {
        for (const Line& l : SplitLines(text)) {
            m_file = name;
            m_line = &l;
            const PackageLine r = ReadPackageLine(l.text);
            // A line that could not be split has no usable name, so it gets this one error and
            // nothing is looked up for it.
            if (!r.read) {
                Error("a package line is NAME,KIND,FOLDER (two commas): the game ignores it");
                continue;
            }
            Fetched(r.name, r.folder, r.zip, "package");
        }
    }

private:
    void Add(Severity severity, const std::string& reason) {
        // File name, line text and reason are copied, so a finding stays valid after the lines it
        // was made from are gone. Without a current line the number is 0, which stands for the
        // whole file.
        m_report.findings.push_back(
            {severity, m_file, m_line ? m_line->number : 0, m_line ? m_line->text : std::string(), reason});
    }
    void Error(const std::string& reason) { Add(Severity::Error, reason); }
    void Warning(const std::string& reason) { Add(Severity::Warning, reason); }

    // A name and folder a line has the game fetch: the game's name rules,
    // then the file as the server would serve it.
    bool Fetched(const std::string& name, const std::string& folder, bool zip, const char* what) {
        // The tests stop at the first failure, so a name that is not plain never reaches the file
        // system. The folder is only judged as a destination on the player's side; the file itself
        // is looked up by name alone. True means the file could be read, not that its content is
        // right: a broken zip is reported and still gives true.
        if (!IsPlainFileName(name)) {
            Error(std::string("the ") + what + " name " + Quoted(name) +
                  " is not a plain file name: the game refuses it and the check fails");
            return false;
        }
        if (!IsContainedPath(folder)) {
            Error("the folder " + Quoted(folder) +
                  " leaves the download folder: the game refuses it and the check fails");
            return false;
        }
        std::string content;
        if (!ReadServed(m_root, name, content)) {
            Error(std::string("the ") + what + " " + Quoted(name) +
                  " is not a file in this folder: its download fails and so does the check");
            return false;
        }
        if (zip) Zip(name, content);
        return true;
    }

    void Zip(const std::string& name, const std::string& content) {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 tells libzip not to free the buffer. It reads straight from `content`, which must
        // therefore stay unchanged until the archive is closed.
        zip_source_t* src = zip_source_buffer_create(content.data(), content.size(), 0, &error);
        zip_t* archive = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
        if (!archive) {
            // libzip takes over the source only when the open succeeds; after a failed open it
            // still belongs to the caller and has to be freed here. On success zip_close releases
            // it.
            if (src) zip_source_free(src);
            zip_error_fini(&error);
            Error("the package " + Quoted(name) + " is not a zip archive: unpacking it fails");
            return;
        }
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        // One bad entry condemns the whole package, so the loop ends at the first. An entry whose
        // name cannot be read counts as bad too and is quoted as an empty name.
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* entry = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
            if (!entry || !IsContainedPath(entry)) {
                Error("the package " + Quoted(name) + " has the entry " + Quoted(entry ? entry : "") +
                      ", which leaves its folder: the game refuses the whole package");
                break;
            }
        }
        zip_close(archive);
        zip_error_fini(&error);
    }

    // The tests run from cheap to costly: signature, byte count, size in the header, full decode.
    // Each failure returns, so a picture gets at most one error from here.
    void Picture(const std::string& name) {
        std::string content;
        if (!ReadServed(m_root, name, content)) return;  // reported by Fetched
        static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // The length test comes first so that memcmp does not read past the end of a shorter file,
        // which is reported as not being a PNG.
        if (content.size() < 8 || std::memcmp(content.data(), kPng, 8) != 0) {
            Error("the news picture " + Quoted(name) + " is not a PNG");
            return;
        }
        // A picture of exactly the limit passes. The cast keeps the comparison signed, as the
        // option is.
        if (static_cast<long long>(content.size()) > m_options.maxImageBytes) {
            Error("the news picture " + Quoted(name) + " has " + std::to_string(content.size()) +
                  " bytes, more than the game takes (" + std::to_string(m_options.maxImageBytes) +
                  "): its download fails");
            return;
        }
        eng::ImageHeader header;
        // ReadImageHeader wants a path, so the open folder is addressed through its descriptor:
        // with descriptor 3 and "a.png" this is "/proc/self/fd/3/a.png". It names the same folder
        // the content came from, and relies on Fetched having accepted the name as a plain one.
        const std::string path = "/proc/self/fd/" + std::to_string(m_root) + "/" + name;
        if (!eng::ReadImageHeader(path, &header)) {
            Error("the news picture " + Quoted(name) + " has no size the game can read from its header");
            return;
        }
        // Tested before decoding, so a picture whose header declares huge sides is not unpacked
        // into memory. Each side is held against the same limit: with a limit of 1000, 1000 x 1000
        // passes and 1001 x 10 does not.
        if (header.width > m_options.maxImageSide || header.height > m_options.maxImageSide) {
            Error("the news picture " + Quoted(name) + " is " + std::to_string(header.width) + " x " +
                  std::to_string(header.height) + ", more than the game shows (" +
                  std::to_string(m_options.maxImageSide) + " pixels a side)");
            return;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(content.data(), static_cast<int>(content.size()));
        // The 1 makes IMG_Load_RW close `rw` whether or not it succeeds, so only the surface is
        // left to free. `content` has to live until then, as the stream reads from it without a
        // copy.
        SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!surface) {
            Error("the news picture " + Quoted(name) + " is a PNG the game cannot decode (" + IMG_GetError() +
                  "): the news is not shown");
            return;
        }
        SDL_FreeSurface(surface);
    }

    // A provider outside these three cases is one the game acts on, and gives no finding. NoEffect
    // is only a warning because the line itself is understood.
    void CheckProvider(const StatusLine& r, const char* kind) {
        if (r.provider == Provider::Unread) {
            Error("no provider word: the game ignores this line");
        } else if (r.provider == Provider::Unknown) {
            Error("unknown provider " + Quoted(r.word) + " for " + kind + ": the game ignores this line");
        } else if (r.provider == Provider::NoEffect) {
            Warning("the game does nothing with the provider " + Quoted(r.word) + " for " + kind);
        }
    }

    // Nothing is compared here: whether the number was acceptable is already in r.read, and
    // `range` only words the message. A caller must pass the range that ReadStatusLine applies to
    // that key, or the message will mislead.
    void CheckRange(const StatusLine& r, serverlines::Range range, const char* what) {
        if (!r.read)
            Error(std::string("the ") + what + " must be a number from " + std::to_string(range.low) +
                  " to " + std::to_string(range.high) + ": the setting stays as it was");
    }

    void CheckStatusLine(const std::string& text) {
        const StatusLine r = ReadStatusLine(text);
        switch (r.key) {
        case StatusKey::Unknown:
            Error("unknown keyword: the game ignores this line");
            break;
        case StatusKey::Version:
            // The reader goes by the beginning of the line, so the exact spelling is tested here:
            // "version,12" passes without a word, while "vers,12" is accepted as a version line
            // and gets the warning.
            if (text.rfind("version,", 0) != 0)
                Warning("read as the file's version line (any line beginning \"vers\")");
            break;
        case StatusKey::Online:
            if (text != "online") Warning("read as \"online\" (the game looks only at the line's beginning)");
            break;
        case StatusKey::SaleDuration:
            if (!r.read) Error("the sale length must be a number of seconds: it stays as it was");
            break;
        case StatusKey::Sale:
            // text[4] is the character after "sale", read only when there is one. Plain "sale"
            // gives no finding; "sale5" has no comma and is warned about; "sale,x" has no readable
            // number and is an error; "sale,5" is readable but outside 1 to 3, also an error;
            // "sale,2" passes.
            if (text.size() > 4 && text[4] != ',') {
                Warning("read as \"sale\" without a number: a coin sale (1)");
            } else if (text.size() > 4 && !r.read) {
                Error("the sale number cannot be read: a coin sale (1) runs instead");
            } else if (r.read && !kSaleTypes.Holds(r.number)) {
                Error("the sale number " + std::to_string(r.number) +
                      " is out of range (1 coin, 2 double-coin, 3 triple-coin sale): a coin sale (1) runs "
                      "instead");
            }
            break;
        case StatusKey::News:
        case StatusKey::LinkNews:
            if (!r.read) {
                Error(r.key == StatusKey::News
                          ? "a news line is news,NUMBER,PICTURE,FOLDER: the game ignores it"
                          : "a link news line is link_news,NUMBER,PICTURE,FOLDER,LINK: "
                            "the game ignores it");
                break;
            }
            // This does not end the case: the picture is still checked, so a line numbered 0 with
            // a missing picture gives two errors.
            if (r.number <= 0)
                Error("the news number " + std::to_string(r.number) +
                      " is never shown (a news shows when its number is above the last one shown, from 0)");
            // A picture is never unpacked, hence the false. Picture needs a plain name and a
            // readable file, so it runs only when Fetched has confirmed both.
            if (Fetched(r.picture, r.folder, false, "news picture")) Picture(r.picture);
            break;
        case StatusKey::BannerAds:
            CheckProvider(r, "banners");
            break;
        case StatusKey::InterstitialAds:
            CheckProvider(r, "interstitials");
            break;
        case StatusKey::IncentivizedAds:
            CheckProvider(r, "rewarded videos");
            break;
        case StatusKey::InterstitialTime:
            CheckRange(r, kInterstitialMinutes, "interstitial time in minutes");
            break;
        case StatusKey::InterstitialMenuTime:
            CheckRange(r, kMenuInterstitialMinutes, "menu interstitial time in minutes");
            break;
        case StatusKey::InterstitialSpin:
            CheckRange(r, kInterstitialSpins, "spin count");
            break;
        case StatusKey::InterstitialMax:
            CheckRange(r, kInterstitialMax, "daily interstitial count");
            break;
        case StatusKey::LoyaltyCoinBonus:
            if (!r.read)
                Error("a loyalty line is loyalty_coin_bonus,VERSION,COINS: the game ignores it");
            else if (r.amount > kLoyaltyCoinCap)
                Warning("the loyalty bonus is capped at " + std::to_string(kLoyaltyCoinCap) + " coins");
            break;
        case StatusKey::DailyBonusPerGame:
            // The default is held in credits, a hundred to the coin, while the message speaks of
            // coins: 5000 credits would be printed as 50.
            if (!r.read)
                Error("the daily bonus must be " + std::to_string(kDailyBonusCoins.low) + " to " +
                      std::to_string(kDailyBonusCoins.high) + " coins: the game gives " +
                      std::to_string(kDefaultDailyBonusCredits / 100) + " instead");
            break;
        case StatusKey::XpBonus:
            if (!r.read)
                Error("the experience bonus kind must be 0, 1 (double) or 2 (triple): the game ignores it");
            break;
        case StatusKey::FreePlayTime:
            break;
        }
    }

    void AboveNewest(int version, const char* what) {
        // A newestBuild of 0, the default, turns this test off. With 120, version 120 passes and
        // 121 is an error.
        if (m_options.newestBuild > 0 && version > m_options.newestBuild)
            Error(std::string("the forced ") + what + " version " + std::to_string(version) +
                  " is above every build (the newest is " + std::to_string(m_options.newestBuild) +
                  "): every player would be sent to an update that does not exist");
    }

    void CheckUpdateLine(const std::string& text) {
        const UpdateLine r = ReadUpdateLine(text);
        switch (r.key) {
        case UpdateKey::Unknown:
            Error("unknown keyword: the game ignores this line");
            break;
        case UpdateKey::Version:
            if (!r.read)
                Warning("read as the version line but not as version,NUMBER: the version is not kept");
            break;
        case UpdateKey::SoftwareForced:
        case UpdateKey::SoftwareOptional:
            if (!r.read) {
                Error("no version number after the last comma: the game ignores this line");
                break;
            }
            // Only a forced version is held against the newest build. A line without "forced" is
            // taken as the optional one whatever else it says, so one that lacks "optional" as
            // well is pointed out.
            if (r.key == UpdateKey::SoftwareForced)
                AboveNewest(r.version, "software");
            else if (text.find("optional") == std::string::npos)
                Warning("read as the optional version (only a line containing \"forced\" is the forced one)");
            break;
        case UpdateKey::OsForced:
        case UpdateKey::OsOptional:
            if (!r.read)
                Error(std::string("an OS line is ") + r.keyword +
                      "MAJOR,MINOR,REVISION,VERSION: the game ignores it");
            else if (r.key == UpdateKey::OsForced)
                AboveNewest(r.version, "software (for that OS)");
            break;
        case UpdateKey::Data:
            if (!r.read) {
                Error("a data line is data,BUILD,FILE,KIND,FOLDER: the game ignores it");
                break;
            }
            // r.zip is set by the reader, and a kind such as "ZIP" that differs only in case
            // leaves it false. Fetched is then called with that same false, so the file must exist
            // but is not opened as an archive, just as the game would only copy it.
            if (!r.zip && strcasecmp(r.kind.c_str(), "zip") == 0)
                Warning("the kind " + Quoted(r.kind) +
                        " is not \"zip\": the game copies the file instead of unpacking it");
            Fetched(r.file, r.folder, r.zip, "data file");
            break;
        }
    }

    void CheckSupportLine(const std::string& text) {
        const SupportLine r = ReadSupportLine(text);
        // The order matters: a number is only missed once the keyword is known, and the message
        // length is looked at only for a line that was read.
        if (r.key == SupportKey::Unknown) {
            Error("unknown keyword: the game ignores this line");
        } else if (!r.read) {
            Error(std::string("no number after \"") + r.keyword + "\": the game ignores this line");
        } else if (r.key == SupportKey::Message && r.message.size() + 1 >= kMessageBytes) {
            Warning("the message is cut to " + std::to_string(kMessageBytes - 1) + " characters");
        }
    }

    const int m_root;
    const Options& m_options;
    Report& m_report;
    std::string m_file;
    const Line* m_line = nullptr;
};

}  // namespace

// Warnings do not count, so a report holding nothing but warnings, or no findings, gives false.
bool Report::HasErrors() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

Report CheckFolder(const std::string& folder, const Options& options) {
    Report report;
    // O_DIRECTORY makes the open fail for anything that is not a folder. Everything afterwards
    // goes through this descriptor, so the whole check stays on one folder even if its path is
    // renamed meanwhile.
    const int root = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        report.findings.push_back({Severity::Error, folder, 0, "", "cannot open the folder"});
        return report;
    }
    Checker check(root, options, report);
    auto whole = [&](const std::string& name, const std::string& reason) {
        report.findings.push_back({Severity::Error, name, 0, "", reason});
    };
    // A file over the game's text limit fails to download: it is reported, then read all the same.
    auto tooLong = [&](const std::string& name, const std::string& content) {
        if (static_cast<long long>(content.size()) > options.maxTextBytes)
            report.findings.push_back({Severity::Error, name, 0, "",
                                       "has " + std::to_string(content.size()) +
                                           " bytes, more than the game takes (" +
                                           std::to_string(options.maxTextBytes) + "): its download fails"});
    };
    std::string text;
    if (ReadServed(root, kStatusFile, text)) {
        tooLong(kStatusFile, text);
        report.filesRead.push_back(kStatusFile);
        check.Status(text);
    } else {
        whole(kStatusFile, "missing: the lobby asks for it, and without it the game plays offline");
    }
    // ReadServed appends, so without this the status lines would be checked again as update lines.
    text.clear();
    if (ReadServed(root, kUpdateFile, text)) {
        tooLong(kUpdateFile, text);
        report.filesRead.push_back(kUpdateFile);
        check.Update(text);
    } else {
        whole(kUpdateFile, "missing: the lobby asks for it, and without it the game plays offline");
    }

    std::vector<std::string> names;
    // The directory stream owns its descriptor and closedir closes it. It is given a duplicate so
    // that `root` stays open for the files read below.
    if (DIR* dir = fdopendir(dup(root))) {
        while (const dirent* e = readdir(dir)) names.emplace_back(e->d_name);
        closedir(dir);
    }
    // readdir returns names in no fixed order; sorting makes two runs over the same folder give
    // the same report.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const bool support = IsSupportFileName(name);
        // Other entries, "." and ".." among them, are passed over: a picture or package is looked
        // at only when some line names it.
        if (!support && !IsPackageListName(name)) continue;
        text.clear();
        // The name exists in the directory but does not open as a served file, for example a
        // subfolder called "x_packages.txt".
        if (!ReadServed(root, name, text)) {
            whole(name, "not a regular file the server serves");
            continue;
        }
        // Only the line files are counted as read; pictures, data files and packages they name are
        // not added.
        report.filesRead.push_back(name);
        tooLong(name, text);
        if (support)
            check.Support(name, text);
        else
            check.PackageList(name, text);
    }
    close(root);
    return report;
}

std::string FormatReport(const Report& report) {
    std::string out;
    int errors = 0, warnings = 0;
    for (const Finding& f : report.findings) {
        const bool error = f.severity == Severity::Error;
        (error ? errors : warnings)++;
        out += error ? "error: " : "warning: ";
        out += f.file;
        // With a line number the output is "error: and_status.txt:4: sale,5: " and the reason; for
        // a whole file it is just the name and the reason.
        if (f.line > 0) out += ":" + std::to_string(f.line) + ": " + tvserver::Printable(f.text);
        out += ": " + f.reason + "\n";
    }
    // The summary is written even without findings, as in "2 file(s) read, 0 error(s), 0
    // warning(s)".
    out += std::to_string(report.filesRead.size()) + " file(s) read, " + std::to_string(errors) +
           " error(s), " + std::to_string(warnings) + " warning(s)\n";
    return out;
}

}  // namespace servercheck
