/*
 * Forwards analytics events to the host's helper class through the bridge. init has to succeed
 * first: until it sets m_bInitialised, both log calls return without reaching the host.
 */
#include "moblib/services/MobAnalytics.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobSettings.h"
#include "platform/host/Bridge.h"
#include "platform/host/HostClasses.h"

CMobAnalytics* g_pAnalytics = nullptr;

namespace {

// The analytics service's application key (secret).
MobSettings::Default g_analyticsKey(MobSettingKeys::kAnalyticsKey, "TV7Q2K9M4X8B1C5N3R6P", true);

// Null becomes an empty string, since std::string must not be built from a null pointer.
host::Value Text(const char* s) {
    return host::Value{std::string(s ? s : "")};
}

}  // namespace

bool CMobAnalytics::init(const char* key) {
    // The flag is read only here, so setting it after a successful init does not stop events.
    if (MobLib::g_bDisableAnalytics) return false;
    host::Bridge::CallVoid(host::kHelperClass, "InitAnalytics", host::kSigVoidString, {Text(key)});
    m_bInitialised = true;
    return true;
}

void CMobAnalytics::logEvent(const char* format, ...) {
    if (!m_bInitialised || !format) return;
    char name[256];
    va_list args;
    va_start(args, format);
    // Bounded by the buffer: a longer name is cut to 255 characters and still terminated.
    std::vsnprintf(name, sizeof name, format, args);
    va_end(args);
    host::Bridge::CallVoid(host::kHelperClass, "LogEvent", host::kSigVoidString, {Text(name)});
}

void CMobAnalytics::logEventWithParam(const char* event, const char* name, const char* value) {
    if (!m_bInitialised) return;
    host::Bridge::CallVoid(host::kHelperClass, "LogEventWithParam", host::kSigVoidString3,
                           {Text(event), Text(name), Text(value)});
}
