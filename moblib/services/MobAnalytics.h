#pragma once
// Event analytics through the host application.

class CMobAnalytics {
public:
    CMobAnalytics() = default;
    virtual ~CMobAnalytics() = default;

    // False, and nothing sent later, while MobLib::g_bDisableAnalytics is set.
    // Otherwise hands the key to the host and answers true (also when the host
    // has no analytics). The key is never logged.
    bool init(const char* key);
    bool IsInitialised() const { return m_bInitialised; }
    // The event name is formatted printf-style (at most 255 characters).
    void logEvent(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void logEventWithParam(const char* event, const char* name, const char* value);

private:
    bool m_bInitialised = false;
};

// The one analytics object, made at start.
extern CMobAnalytics* g_pAnalytics;
