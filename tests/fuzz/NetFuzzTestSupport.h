// Shared by the fuzz targets whose parsers start downloads: the real HTTP client with its worker,
// but without transfers (as when the transfer library did not start), so every request comes
// back at once without a response code and the chain's failure path runs. No network is used.
#pragma once

#include <thread>

#include "data/net/CMobHttpClient.h"
#include "moblib/MobLibGlobals.h"

namespace fuzz {

inline CMobHttpClient* OfflineHttpClient() {
    static CMobHttpClient* client = [] {
        CMobHttpClient* c = CMobHttpClient::getInstance();  // starts the transfer library first
        MobLib::g_bCurlValid = false;
        return c;
    }();
    return client;
}

// Delivers responses on this thread until no request is pending (a response handler may send
// the next request of a chain).
inline void DrainHttpClient() {
    CMobHttpClient* client = OfflineHttpClient();
    while (client->getPendingCount() > 0) {
        if (client->getQueuedResponseCount() == 0)
            std::this_thread::yield();
        else
            client->dispatchResponseCallbacks(0.0f);
    }
}

}  // namespace fuzz
