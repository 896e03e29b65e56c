#pragma once
// Small helpers shared by the services, host, sound and ads tests.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDirTestSupport.h"

namespace moblibtest {

// The shared temporary folder, named as text ending in '/'.
class TempDir {
public:
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

private:
    testsupport::TempDir m_dir{"tvmob"};
    std::string m_path = m_dir.str();
};

inline bool IsDir(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

inline bool PathExists(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0;
}

inline std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace moblibtest
