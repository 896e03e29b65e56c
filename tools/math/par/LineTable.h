#pragma once
// One payline's outcome for every symbol tuple that the reels can show,
// built once from the plain line evaluation. A tuple is looked up in two
// steps: its first three symbols give either "no win whatever follows" or a
// 16 x 16 table over the last two.

#include <cstdint>
#include <string>
#include <vector>

#include "slot/Paytable.h"
#include "tools/math/par/Machine.h"

namespace par {

// Symbols that stand on each reel of some machines: mask[r] bit s.
struct SymbolMask {
    uint32_t mask[kReels] = {};
    void Add(const Machine& m);
};

class LineTable {
public:
    // Builds the outcomes with the pay column of the base game (*base) and
    // of free spins (*free) from one pass of the line rules, split over
    // `threads` workers. Fails on paytables whose bonus runs this tool cannot
    // combine.
    static bool Build(const sMobPaytableData& pt, const SymbolMask& symbols, int threads, LineTable* base,
                      LineTable* free, std::string* err);

    // Table index for the first three symbols, or -1 when the line cannot win.
    int Prefix(int x1, int x2, int x3) const {
        return m_prefix[static_cast<size_t>((x1 << 8) | (x2 << 4) | x3)];
    }
    // Per table, indexed (x4 << 4) | x5: line pay (bonus runs 0), bonus run
    // length (0 none) and the record (-1 none).
    const uint32_t* Pay(int t) const { return &m_pay[static_cast<size_t>(t) << 8]; }
    const uint8_t* Run(int t) const { return &m_run[static_cast<size_t>(t) << 8]; }
    const int16_t* Record(int t) const { return &m_record[static_cast<size_t>(t) << 8]; }
    bool HasRun(int t) const { return m_hasRun[static_cast<size_t>(t)] != 0; }
    int NumTables() const { return static_cast<int>(m_hasRun.size()); }

    // The kept bonus run of length c pays this per line and is this record.
    uint32_t RunPay(int c) const { return m_runPay[c]; }
    int RunRecord(int c) const { return m_runRecord[c]; }

    // Same outcomes (pays, runs, records) for every tuple.
    bool SameAs(const LineTable& o) const;

private:
    std::vector<int32_t> m_prefix;
    std::vector<uint32_t> m_pay;
    std::vector<uint8_t> m_run;
    std::vector<int16_t> m_record;
    std::vector<uint8_t> m_hasRun;
    uint32_t m_runPay[kMaxRun] = {};
    int m_runRecord[kMaxRun] = {-1, -1, -1, -1, -1, -1};
};

}  // namespace par
