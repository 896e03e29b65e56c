// The game's online service. A fresh install plays online with nothing else running: unless the
// command line (--server) or the settings name a cloud-file and time service, the game serves its
// own server files on a free loopback port (the request handling torvane-server runs) and points
// the file service, the time service and the reachability probe at it.
#pragma once

#include <string>

#include "platform/localserver/LocalServer.h"

struct ServerAddress;

class EmbeddedServer {
public:
    enum class Choice {
        CommandLine,  // --server: that service, nothing served here
        Settings,     // server.file_service or server.time_service from torvane.ini or --set
        Embedded,     // the game's own files on a loopback port
        Failed,       // nothing named and the files could not be served: the game plays offline
    };

    EmbeddedServer() = default;
    ~EmbeddedServer();  // stops serving
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // Decides and applies the service, after the settings file and --set have been read.
    // `server` is --server's address (null when not given); `folder` the files to serve otherwise.
    // The probe follows the service chosen here unless host.probe_host or host.probe_port is set.
    Choice Configure(const ServerAddress* server, const std::string& folder);
    // One line for the player: which service the game talks to (no key or GUID in it).
    const std::string& Description() const { return m_description; }
    // The loopback port served, 0 when nothing is.
    int Port() const { return m_server.Port(); }
    void Stop();

private:
    tvserver::LocalServer m_server;
    std::string m_description;
};
