#pragma once
// The host the game runs under on a Linux desktop. It answers the helper class
// (web pages, sharing, e-mail, analytics, reachability, device and version
// queries), the ad class (which only records its calls), the store class
// (through its sandbox billing, which never charges anything) and the device
// model field, and owns a host thread on which later classes deliver callbacks.

#include <string>
#include <vector>

#include "platform/host/HostThread.h"
#include "platform/host/ReachabilityProbe.h"
#include "platform/host/SandboxBilling.h"
#include "platform/host/TableHost.h"

namespace host {

struct DesktopConfig {
    std::string docDir;     // the document directory, ending in '/'
    std::string probeHost;  // reachability probe
    int probePort = 80;
    int probeTimeoutMs = 1500;
    std::string version;       // empty: the build's version
    std::string build;         // empty: the build's build text
    bool openExternal = true;  // may start xdg-open (only with a display)
    // analytics.log is moved to analytics.log.1 before a line would take it past this size (one old
    // file is kept); 0 or less: never.
    long long analyticsMaxBytes = 1024 * 1024;
    SandboxBillingConfig billing;
};

class DesktopHost : public TableHost {
public:
    explicit DesktopHost(DesktopConfig config);

    const DesktopConfig& Config() const { return m_config; }
    HostThread& Thread() { return m_thread; }
    SandboxBilling& Billing() { return m_billing; }

    // Names of the ad class methods called so far, in order.
    std::vector<std::string> AdCalls() const;

    // Parts of the answers, reachable on their own for tests and tools.
    static std::string OsRelease();
    static std::string RandomUuid();
    static std::string CountryFromLocale();
    static std::string DeviceModel(const std::string& dmiPath = "/sys/class/dmi/id/product_name");
    // One connection attempt on the caller's thread (the probe thread's work).
    static int Probe(const std::string& hostName, int port, int timeoutMs);
    // The reachability probe behind "CheckReachability".
    ReachabilityProbe& Reachability() { return m_probe; }

    // What an "Open" would do with an address: true when it was handed to xdg-open.
    bool Open(const std::string& address);
    // Writes one outbox file; answers its path (empty on failure).
    std::string WriteOutbox(const std::string& kind, const std::string& ext, const std::string& text);
    // One JSON line in analytics.log: the time, the event and its parameter; a parameter without a
    // value (the country of a machine with no locale) is written as null.
    void AppendAnalytics(const std::string& event, const std::string* paramName,
                         const std::string* paramValue);

private:
    void DefineHelper();
    void DefineAds();

    DesktopConfig m_config;
    ReachabilityProbe m_probe;
    mutable std::mutex m_adLock;
    std::vector<std::string> m_adCalls;
    std::mutex m_fileLock;
    unsigned m_outboxCounter = 0;
    HostThread m_thread;
    SandboxBilling m_billing;
};

}  // namespace host
