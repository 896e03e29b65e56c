// Shared by the fuzz targets: a check that stops the run, a private scratch folder for the
// process, and small file helpers.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A broken promise of the code under test: reported, then the process aborts so that libFuzzer
// (or the corpus driver's test) records the input.
#define FUZZ_CHECK(condition, what)                                                                          \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n  (%s)\n", __FILE__, __LINE__, what,       \
                         #condition);                                                                        \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

namespace fuzz {

namespace fs = std::filesystem;

// A folder of this process's own (removed at exit), with `name` in its path.
inline const std::string& ScratchDir(const char* name) {
    // Never destroyed, so the exit handler can still read it.
    static const std::string* dir = [name] {
        std::string pattern =
            (fs::temp_directory_path() / (std::string("torvane-fuzz-") + name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        return new std::string(pattern);
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*dir, ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return *dir;
}

inline void WriteFile(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr, "the scratch folder takes a file");
    FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, f) == size, "the scratch folder takes the bytes");
    std::fclose(f);
}

inline void WriteFile(const std::string& path, const std::string& text) {
    WriteFile(path, text.data(), text.size());
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Removes everything inside `dir` (the folder itself stays).
inline void EmptyDir(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Fixture files of the other test areas.
inline std::string SourceFile(const char* relative) {
    return std::string(TORVANE_SOURCE_DIR) + "/" + relative;
}

}  // namespace fuzz
