/*
 * Builds the desktop host from the settings and hands it to the bridge. The single host object is
 * owned here, while the bridge gets a raw pointer, so removal has to detach it before destroying
 * it. Settings are read only at install; a later change needs a removal and a new install.
 */
#include "moblib/services/MobHost.h"

#include <chrono>
#include <memory>

#include "moblib/services/MobFile.h"
#include "moblib/services/MobSettings.h"
#include "moblib/store/MobStoreSettings.h"
#include "platform/host/DesktopHost.h"

namespace {

MobSettings::Default g_probeHost(MobSettingKeys::kProbeHost, "www.google.com");
MobSettings::Default g_probePort(MobSettingKeys::kProbePort, "80");
MobSettings::Default g_probeTimeout(MobSettingKeys::kProbeTimeoutMs, "1500");
MobSettings::Default g_openExternal(MobSettingKeys::kOpenExternal, "1");
MobSettings::Default g_analyticsMaxKb(MobSettingKeys::kAnalyticsMaxKb, "1024");

std::unique_ptr<host::DesktopHost> g_desktop;

}  // namespace

// A repeated call returns the existing host and leaves the bridge as it is, even if another host
// was set since.
host::DesktopHost* MobInstallDesktopHost() {
    if (g_desktop) return g_desktop.get();
    host::DesktopConfig config;
    config.docDir = CMobFile::GetDocPath();
    config.probeHost = MobSettings::GetString(MobSettingKeys::kProbeHost);
    config.probePort = MobSettings::GetInt(MobSettingKeys::kProbePort, 80);
    config.probeTimeoutMs = MobSettings::GetInt(MobSettingKeys::kProbeTimeoutMs, 1500);
    config.openExternal = MobSettings::GetBool(MobSettingKeys::kOpenExternal, true);
    // Kilobytes to bytes: 1024 gives 1048576. The LL factor makes the product 64-bit, so a large
    // setting cannot overflow int.
    config.analyticsMaxBytes = 1024LL * MobSettings::GetInt(MobSettingKeys::kAnalyticsMaxKb, 1024);
    config.billing.purchaseStatus = MobSettings::GetInt(MobStoreSettingKeys::kSandboxStatus, 1);
    config.billing.delayMs = MobSettings::GetInt(MobStoreSettingKeys::kSandboxDelayMs, 300);
    config.billing.pricesPath = MobSettings::GetString(MobStoreSettingKeys::kSandboxPrices);
    // The sandbox's own record of what was bought and not yet consumed, like a billing service's.
    if (!config.docDir.empty()) config.billing.ledgerPath = config.docDir + "sandbox_purchases.txt";
    g_desktop = std::make_unique<host::DesktopHost>(config);
    host::Bridge::SetHost(g_desktop.get());
    return g_desktop.get();
}

bool MobReachabilitySettled() {
    // With no desktop host, or another one on the bridge, the answer is true without asking.
    if (!g_desktop || host::Bridge::GetHost() != g_desktop.get()) return true;
    return g_desktop->Reachability().Settled(std::chrono::seconds(2));
}

void MobRemoveDesktopHost() {
    if (!g_desktop) return;
    // A host set by other code stays in place.
    if (host::Bridge::GetHost() == g_desktop.get()) host::Bridge::SetHost(nullptr);
    g_desktop.reset();
}
