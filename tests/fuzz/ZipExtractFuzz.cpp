// Zip extraction of server packages. The input is the destination on its first line (at most 64
// bytes; the fetcher passes a folder from an update file or package list with "/" added) and the
// archive after it. Before each run the download folder holds symbolic links to a folder outside
// it, at the top and inside "pkg", as a link left there by anyone might.
//
// Promise checked: whatever the archive and the folder, nothing is written outside the
// destination: no new file or folder elsewhere (apart from the folders on the way to it), and
// nothing through a link.
#include <algorithm>
#include <set>
#include <string>

#include "FuzzTestSupport.h"
#include "data/net/CMobZipFile.h"
#include "data/net/MobNetPaths.h"
#include "moblib/services/MobFile.h"

namespace {

namespace fs = fuzz::fs;

struct Setup {
    fs::path root = fuzz::ScratchDir("zip");
    fs::path doc = root / "doc";
    fs::path outside = root / "outside";
    fs::path archive = root / "in.zip";
    fs::path download;
    std::set<fs::path> fixtures;

    Setup() {
        fs::create_directories(doc);
        CMobFile::SetDocPath((doc.string() + "/").c_str());
        download = fs::path(MobNetDownloadDir()).lexically_normal();
        if (!download.has_filename()) download = download.parent_path();
    }

    void Arrange() {
        std::error_code ec;
        fs::remove_all(doc, ec);
        fs::remove_all(outside, ec);
        fs::create_directories(download);
        fs::create_directories(download / "pkg");
        fs::create_directories(outside);
        fs::create_directory_symlink(outside, download / "link");
        fs::create_directory_symlink(outside, download / "pkg" / "link");
        fixtures = {archive, outside, download / "link", download / "pkg", download / "pkg" / "link"};
        for (fs::path p = download; p != root && p.has_relative_path(); p = p.parent_path())
            fixtures.insert(p);
    }
};

bool Within(const fs::path& path, const fs::path& folder) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    const std::string input = fuzz::Text(data, size);
    const size_t newline = input.find('\n');
    if (newline == std::string::npos || newline > 64) return 0;
    const std::string destination = input.substr(0, newline);
    if (destination.find('\0') != std::string::npos) return 0;  // not a text

    setup.Arrange();
    fuzz::WriteFile(setup.archive.string(), input.data() + newline + 1, input.size() - newline - 1);
    CMobZipFile::Extract(setup.archive.c_str(), destination.c_str());

    // The destination is a folder below the download folder ("" is the download folder itself).
    const fs::path allowed = (setup.download / destination).lexically_normal();
    const fs::path destinationDir = allowed.has_filename() ? allowed : allowed.parent_path();
    FUZZ_CHECK(fs::is_empty(setup.outside), "nothing is written through a link");
    for (const auto& entry : fs::recursive_directory_iterator(setup.root)) {
        const fs::path p = entry.path().lexically_normal();
        if (setup.fixtures.count(p)) continue;
        if (Within(p, destinationDir) && Within(p, setup.download)) continue;
        const bool onTheWay = Within(destinationDir, p) && entry.is_directory() && !entry.is_symlink();
        if (onTheWay && Within(p, setup.download)) continue;
        std::fprintf(stderr, "written outside the destination %s: %s\n", destinationDir.c_str(), p.c_str());
        FUZZ_CHECK(false, "an archive writes only inside its destination");
    }
    return 0;
}
