// torvane-save: reads a player's state file the way the game reads it.
//
//   torvane-save dump FILE    one "TAG NAME VALUE" line per record
//   torvane-save check FILE   "ok", or the reason the game would refuse it
//   torvane-save new FILE     the file a first start writes
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "data/state/Globals.h"
#include "data/state/Settings.h"
#include "moblib/services/MobSettings.h"

namespace {

void PrintRecord(const sStateRecordRead& record, void*) {
    char name[96];
    char value[256];
    if (DescribeStateRecord(record, name, sizeof name, value, sizeof value))
        std::printf("%d %s %s\n", record.tag, name, value);
    else
        std::printf("%d ? %lld\n", record.tag, record.rawValue);
}

int Dump(const std::string& file) {
    CSettings settings;
    if (!settings.LoadBinaryFromPath(file.c_str(), PrintRecord, nullptr)) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", CSettings::GetLastFailure());
        return 1;
    }
    return 0;
}

int Check(const std::string& file) {
    CSettings settings;
    if (!settings.LoadBinaryFromPath(file.c_str())) {
        std::printf("%s\n", CSettings::GetLastFailure());
        return 1;
    }
    std::printf("ok\n");
    return 0;
}

int New(const std::string& file) {
    // A first start finds no file: the reset values, the keychain (which has
    // nothing here) and the built-in balance, written at game clock 0.
    ResetGlobalData(true);
    CSettings settings;
    if (!settings.SaveBinaryToPath(file.c_str())) {
        std::fprintf(stderr, "%s\n", CSettings::GetLastFailure());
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
    CLI::App* dump = app.add_subcommand("dump", "Check the CRC and print one TAG NAME VALUE line per record");
    dump->add_option("FILE", file, "State file (8-byte or 32-bit device layout)")->required();
    CLI::App* check =
        app.add_subcommand("check", "Print ok or the reason the file fails to load; non-zero on failure");
    check->add_option("FILE", file, "State file")->required();
    CLI::App* create = app.add_subcommand("new", "Write the state file a first start writes");
    create->add_option("FILE", file, "State file to write")->required();

    CLI11_PARSE(app, argc, argv);
    if (!MobSettings::ApplyAssignments(assignments)) {
        std::fprintf(stderr, "--set takes key=value\n");
        return 2;
    }
    if (dump->parsed()) return Dump(file);
    if (check->parsed()) return Check(file);
    return New(file);
}
