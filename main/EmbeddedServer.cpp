/*
 * Chooses which online service the game talks to and writes that choice into MobSettings.
 * Configure tries three cases in order: an address from the command line, a service already in the
 * settings, then a local server started here. Each leaves a one-line description of the result. It
 * must run after the other settings sources are read, since it goes by the source recorded for a
 * key.
 */
#include "main/EmbeddedServer.h"

#include "data/server/ServerSettings.h"
#include "main/GameOptions.h"
#include "moblib/services/MobSettings.h"

namespace {

using MobSettings::Source;

constexpr const char* kTimePath = "/time/now.asp";

// Whether torvane.ini, the command line or the program gave the key a value.
bool Given(const char* key) {
    return MobSettings::SourceOf(key) != Source::Default;
}

// Sets the key unless a source at least as strong already gave it a value.
void SetUnlessGiven(const char* key, const std::string& value, Source source) {
    // The comparison needs Source's values to rise from weak to strong. It is strict, so a key
    // already set from CommandLine keeps its value when Configure offers another CommandLine one.
    if (static_cast<int>(MobSettings::SourceOf(key)) < static_cast<int>(source)) {
        MobSettings::Set(key, value.c_str(), source);
    }
}

// The reachability probe asks the service's own host, unless the probe is configured.
void PointProbe(const std::string& host, int port) {
    // One configured half is enough to leave both alone, so a configured host is not paired with
    // this service's port.
    if (Given(MobSettingKeys::kProbeHost) || Given(MobSettingKeys::kProbePort)) return;
    MobSettings::Set(MobSettingKeys::kProbeHost, host.c_str(), Source::Runtime);
    MobSettings::Set(MobSettingKeys::kProbePort, std::to_string(port).c_str(), Source::Runtime);
}

}  // namespace

EmbeddedServer::~EmbeddedServer() {
    Stop();
}

void EmbeddedServer::Stop() {
    m_server.Stop();
}

EmbeddedServer::Choice EmbeddedServer::Configure(const ServerAddress* server, const std::string& folder) {
    if (server) {
        SetUnlessGiven(ServerSettingKeys::kFileService, server->base, Source::CommandLine);
        SetUnlessGiven(ServerSettingKeys::kTimeService, server->base + kTimePath, Source::CommandLine);
        PointProbe(server->host, server->port);
        m_description = "online service: " + MobSettings::GetString(ServerSettingKeys::kFileService);
        return Choice::CommandLine;
    }
    if (Given(ServerSettingKeys::kFileService) || Given(ServerSettingKeys::kTimeService)) {
        m_description = "online service: " + MobSettings::GetString(ServerSettingKeys::kFileService) +
                        " (from the settings)";
        return Choice::Settings;
    }
    tvserver::ServeOptions options;
    options.host = ServerSettingDefaults::kHost;
    options.key = MobSettings::GetString(ServerSettingKeys::kAppKey);
    options.guid = MobSettings::GetString(ServerSettingKeys::kTimeGuid);
    std::string error;
    // An empty folder fills error first, so the short circuit below skips Start. On failure the
    // service settings are not written here.
    if (folder.empty()) error = "no folder of server files was found";
    if (!error.empty() || !m_server.Start(folder, 0, options, &error)) {
        m_description = "cannot serve the game's own server files (" + error +
                        "); the online service stays at " +
                        MobSettings::GetString(ServerSettingKeys::kFileService);
        return Choice::Failed;
    }
    const std::string base = "http://" + options.host + ":" + std::to_string(m_server.Port());
    MobSettings::Set(ServerSettingKeys::kFileService, base.c_str(), Source::Runtime);
    MobSettings::Set(ServerSettingKeys::kTimeService, (base + kTimePath).c_str(), Source::Runtime);
    PointProbe(options.host, m_server.Port());
    m_description =
        "online service: the game's own server files in " + m_server.Folder() + ", served on " + base;
    return Choice::Embedded;
}
