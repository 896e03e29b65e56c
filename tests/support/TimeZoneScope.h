// Sets the process's time zone (TZ) for the life of a scope and restores the
// one it found, so that tests of local-time rules do not leak into each other.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace testsupport {

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
            m_had = true;
        }
        set(zone);
    }
    ~TimeZoneScope() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

    // Moves to another zone inside the same scope.
    void set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::string m_old;
    bool m_had = false;
};

}  // namespace testsupport
