#pragma once
// Monte Carlo play of a machine: paid spins with their pick bonus, free-spin
// runs (retriggers, the cap, the third-spin deck rule) and the progressive
// jackpot of losing spins, printing the same figures as the exact sheet
// with their standard errors.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/math/par/Enumerate.h"
#include "tools/math/par/Sheet.h"

namespace par {

// xoshiro256** seeded through splitmix64; one per worker.
class Rng {
public:
    explicit Rng(uint64_t seed);
    uint64_t Next();
    // Uniform in 0 .. n - 1 (n >= 1), without bias.
    uint32_t Below(uint32_t n);

private:
    uint64_t s[4];
};

// A spin's line outcome from the stops, by the prefix tables: line credits
// (per credit per line, the kept bonus run's pay not included), the kept
// bonus run length and the scatter symbols in view.
struct FastResult {
    uint32_t lineCredits = 0;
    int run = 0;
    int scatter = 0;
};

class FastEvaluator {
public:
    void Build(const Machine& m, const LineTable& table);
    // recordHits, when given, counts every winning line by record (bonus runs not included).
    FastResult Eval(const int32_t* stops, uint16_t* recordHits = nullptr) const;
    const Windows& GetWindows() const { return m_w; }

private:
    struct PrefixInfo {
        uint32_t first;
        uint8_t count;
        uint8_t scatter;
        uint8_t pad[2];
    };
    const LineTable* m_table = nullptr;
    Windows m_w;
    std::vector<PrefixInfo> m_info;
    std::vector<AliveLine> m_alive;
    std::vector<uint32_t> m_win4, m_win5;  // reel 4 and 5 windows, one byte per row
    std::vector<uint8_t> m_scatter45;      // scatters in view on reels 4 and 5, [p4 * len5 + p5]
};

struct SimOptions {
    uint64_t spins = 1000000;  // paid spins
    uint64_t seed = 1;
    int threads = 2;
    uint64_t creditsPerLine = 100;  // the bet the progressive pool gathers
};

bool Simulate(const Machine& m, const Rules& rules, const SimOptions& opt, Sheet* out, std::string* err);

}  // namespace par
