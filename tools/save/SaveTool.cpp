// torvane-save: reads, checks and writes a player's state file the way the game does.
//
//   torvane-save dump FILE           one "TAG NAME VALUE" line per record
//   torvane-save check FILE          "ok", or the reason the game would refuse it (exit 1)
//   torvane-save new [--force] FILE  the file a first start writes
//
// A failure is one sentence with the file and the reason; the game's own code
// for it follows in brackets.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/state/Globals.h"
#include "data/state/Settings.h"
#include "moblib/services/MobSettings.h"

namespace {

bool HasPrefix(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string SystemReason(int error) {
    return std::string(std::strerror(error));
}

// Why a file that the loader could not open is not readable.
std::string NotOpenedReason(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "it does not exist" : "it cannot be opened (" + SystemReason(errno) + ")";
    if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "it is not a plain file";
    if (access(path.c_str(), R_OK) != 0) return "it cannot be read (" + SystemReason(errno) + ")";
    return "it cannot be opened";
}

// Why the game refuses a file, from the code of the failure.
std::string LoadReason(const std::string& path, const std::string& failure) {
    if (failure == "ErrorLoadBinary_OpeningFile") return NotOpenedReason(path);
    if (failure == "ErrorLoadBinary_Size_Overflow") {
        struct stat st {};
        const long long size = stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
        return "it has " + std::to_string(size) + " bytes, more than the " +
               std::to_string(kSettingsBufferSize) + " a state file can hold";
    }
    if (failure == "ErrorLoadBinary_Buffer_Size_Mismatch") return "it could not be read whole";
    if (failure == "ErrorLoadBinary_CRC_Issue")
        return "it is too short for a state file or its first bytes match neither layout of one";
    if (failure == "ErrorLoadBinary_CRC_Invalid") return "its checksum does not match its contents";
    int tag = 0, last = 0;
    if (std::sscanf(failure.c_str(), "ErrorLoadBinary_Tag_Invalid_%d_Last_Good_%d", &tag, &last) == 2) {
        if (tag == DATA_TAG_INTEGRITY)
            return "its closing integrity value is not this build's (the state.integrity setting)";
        return "its record with tag " + std::to_string(tag) + " (after tag " + std::to_string(last) +
               ") is unknown, out of range or cut short";
    }
    return "the game refuses it";
}

// Why a file could not be written, from the code of the failure and the
// error of the system that came with it.
std::string SaveReason(const std::string& path, const std::string& failure, int error) {
    if (HasPrefix(failure, "Error_SaveBinary_UnableToWriteFile_")) {
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos
                                       ? std::string(".")
                                       : (slash == 0 ? std::string("/") : path.substr(0, slash));
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0) return "the folder " + folder + " does not exist";
        if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
        if (access(folder.c_str(), W_OK) != 0) return "the folder " + folder + " cannot be written to";
        return error ? SystemReason(error) : "it cannot be created";
    }
    if (HasPrefix(failure, "Error_AppendTagData_"))
        return "the state does not fit in the " + std::to_string(kSettingsBufferSize) +
               " bytes of a state file";
    return "it could not be written whole and put in place";
}

void PrintRecord(const sStateRecordRead& record, void*) {
    char name[96];
    char value[256];
    if (DescribeStateRecord(record, name, sizeof name, value, sizeof value))
        std::printf("%d %s %s\n", record.tag, name, value);
    else
        std::printf("%d ? %lld\n", record.tag, record.rawValue);
}

void PrintLoadFailure(std::FILE* to, const std::string& file) {
    const std::string failure = CSettings::GetLastFailure();
    std::fprintf(to, "%s cannot be loaded: %s [%s].\n", file.c_str(), LoadReason(file, failure).c_str(),
                 failure.c_str());
}

int Dump(const std::string& file) {
    CSettings settings;
    if (settings.LoadBinaryFromPath(file.c_str(), PrintRecord, nullptr)) return 0;
    std::fflush(stdout);
    if (std::string(CSettings::GetLastFailure()) != "ErrorLoadBinary_CRC_Invalid") {
        PrintLoadFailure(stderr, file);
        return 1;
    }
    // The checksum does not match: the game refuses the file, but its records
    // are shown as far as they can be read.
    std::fprintf(stderr,
                 "Warning: the checksum of %s does not match its contents, so the game would refuse it; its "
                 "records follow as far as they can be read [ErrorLoadBinary_CRC_Invalid].\n",
                 file.c_str());
    std::fflush(stderr);
    const bool read = settings.LoadBinaryFromPath(file.c_str(), PrintRecord, nullptr, true);
    std::fflush(stdout);
    if (!read && std::string(CSettings::GetLastFailure()) != "ErrorLoadBinary_CRC_Invalid")
        PrintLoadFailure(stderr, file);
    return 1;
}

int Check(const std::string& file) {
    CSettings settings;
    if (!settings.LoadBinaryFromPath(file.c_str())) {
        PrintLoadFailure(stdout, file);
        return 1;
    }
    std::printf("ok\n");
    return 0;
}

int New(const std::string& file, bool force) {
    struct stat st {};
    if (stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "%s cannot be written: it is a folder.\n", file.c_str());
            return 1;
        }
        if (!force) {
            std::fprintf(stderr, "%s already exists; add --force to replace it.\n", file.c_str());
            return 1;
        }
    }
    // A first start finds no file: the reset values, the keychain (which has
    // nothing here) and the built-in balance, written at game clock 0.
    ResetGlobalData(true);
    CSettings settings;
    errno = 0;
    if (!settings.SaveBinaryToPath(file.c_str())) {
        const int error = errno;
        const std::string failure = CSettings::GetLastFailure();
        std::fprintf(stderr, "%s cannot be written: %s [%s].\n", file.c_str(),
                     SaveReason(file, failure, error).c_str(), failure.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Inspect, check and create Torvane Tokens state files (" TORVANE_VERSION ")"};
    app.require_subcommand(1);
    std::vector<std::string> assignments;
    app.add_option("--set", assignments, "Setting as key=value, e.g. state.integrity=0x4C53A7C2");

    std::string file;
    bool force = false;
    CLI::App* dump = app.add_subcommand("dump", "Check the CRC and print one TAG NAME VALUE line per record");
    dump->add_option("FILE", file, "State file (8-byte or 32-bit device layout)")->required();
    CLI::App* check =
        app.add_subcommand("check", "Print ok or the reason the file fails to load; non-zero on failure");
    check->add_option("FILE", file, "State file")->required();
    CLI::App* create = app.add_subcommand("new", "Write the state file a first start writes");
    create->add_option("FILE", file, "State file to write")->required();
    create->add_flag("--force", force, "Replace the file when it exists");

    CLI11_PARSE(app, argc, argv);
    std::string problem;
    if (!MobSettings::ApplyAssignments(assignments, &problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }
    if (dump->parsed()) return Dump(file);
    if (check->parsed()) return Check(file);
    return New(file, force);
}
