/*
 * Writes the state file, then its backup, and turns the outcome into messages. g_bFailing carries
 * the last result between calls, so only the first of a run of failures posts a player notice and
 * the next success prints a recovery line.
 */
#include "data/state/SaveReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/state/PlayerNotices.h"
#include "data/state/Settings.h"
#include "moblib/services/MobFile.h"

namespace {

bool g_bFailing = false;

}  // namespace

bool SaveAndReportPlayerState(void (*fileSaved)()) {
    CSettings settings;
    char path[256];
    CMobFile::GetFileWithDocPath(path, kStateFileName);
    std::string what = path;
    bool ok = settings.SaveBinary(kStateFileName);
    int error = CSettings::GetLastFailureErrno();
    std::string code = CSettings::GetLastFailure();
    if (ok) {
        if (fileSaved) fileSaved();
        // Cleared after the callback, so that an errno left by earlier work is not given as the
        // reason for a failed backup.
        errno = 0;
        ok = settings.SaveBackup(kStateFileName);
        error = errno;
        // The failure text belongs to SaveBinary, so a backup failure is reported without a code.
        code.clear();
        what = "its backup " + std::string(CMobFile::GetDocPath()) + kBackupPrefix + kStateFileName;
    }
    // A failed backup counts as a failed save, even though the state file was written and
    // fileSaved has run.
    if (ok) {
        if (g_bFailing) std::fprintf(stderr, "torvane-tokens: the game is saved again in %s\n", path);
        g_bFailing = false;
        return true;
    }
    const std::string reason = error ? std::strerror(error) : "it could not be written whole";
    std::fprintf(stderr,
                 "torvane-tokens: the game could not be saved to %s: %s%s%s%s; it tries again at the next "
                 "save point\n",
                 what.c_str(), reason.c_str(), code.empty() ? "" : " [", code.c_str(),
                 code.empty() ? "" : "]");
    // Tested before the flag is set below; the other order would suppress every notice.
    if (!g_bFailing)
        MobPostPlayerNotice("NOT SAVED", "Your game could not be saved:\n" + reason +
                                             ".\nIt will try again at the next save point.");
    g_bFailing = true;
    return false;
}

bool PlayerStateSaveFailing() {
    return g_bFailing;
}

void ResetPlayerStateSaveReport() {
    g_bFailing = false;
}
