/*
 * Runs the game's line evaluation once over each tuple of symbols the reels can show and packs the
 * outcomes into lookup tables for base game and free spins. The work is split by first symbol into
 * slices that threads fill independently, and the slices are then joined in symbol order, so the
 * result does not depend on thread timing. First-three-symbol prefixes that never win get no
 * table. The bonus run pays are kept apart from the line pays, by run length.
 */
#include "tools/math/par/LineTable.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "slot/WinEvaluation.h"

namespace par {

// Bits are only added, so calling this for several machines gives a mask that covers them all. A
// table built from that mask can serve each of them.
void SymbolMask::Add(const Machine& m) {
    for (int r = 0; r < kReels; ++r)
        for (uint8_t s : m.strip[r]) mask[r] |= 1u << s;
}

namespace {

std::vector<int> Symbols(uint32_t mask) {
    std::vector<int> out;
    for (int s = 0; s < kSymbolCodes; ++s)
        if (mask & (1u << s)) out.push_back(s);
    return out;
}

}  // namespace

namespace {

// The outcomes of every tuple that starts with one first symbol.
struct Slice {
    std::vector<int> prefixes;  // (x1 << 8) | (x2 << 4) | x3 of each table below
    // Each prefix owns a block of 256 entries in these arrays, in the order of prefixes. Index 0
    // holds the base pay and index 1 the free-spin pay.
    std::vector<uint32_t> pay[2];
    std::vector<uint8_t> run;
    std::vector<int16_t> record;
    std::vector<uint8_t> hasRun;
    std::string err;
};

// Tries every choice of the other four symbols behind x1. It returns false with out.err set as
// soon as a winning record breaks an assumption the tables rest on.
bool BuildSlice(const sMobPaytableData& pt, int x1, const std::vector<int>* sym, Slice& out) {
    int32_t s[MOB_MAX_REELS] = {};
    s[0] = x1;
    std::vector<uint32_t> pay[2] = {std::vector<uint32_t>(256), std::vector<uint32_t>(256)};
    std::vector<uint8_t> run(256);
    std::vector<int16_t> rec(256);
    for (int x2 : sym[1]) {
        for (int x3 : sym[2]) {
            s[1] = x2;
            s[2] = x3;
            bool any = false, anyRun = false;
            for (auto& p : pay) std::fill(p.begin(), p.end(), 0u);
            std::fill(run.begin(), run.end(), uint8_t{0});
            // Symbol pairs that are not on reels 4 and 5 are not visited and keep these defaults:
            // no pay, no run, record -1.
            std::fill(rec.begin(), rec.end(), int16_t{-1});
            for (int x4 : sym[3]) {
                for (int x5 : sym[4]) {
                    s[3] = x4;
                    s[4] = x5;
                    sMobLineResult r;
                    const int i = MobEvaluateLine(pt, s, kReels, 0, &r);
                    if (i < 0) continue;
                    // Each symbol takes four bits, so x4 = 2 and x5 = 5 land at 2 * 16 + 5 = 37.
                    const size_t k = static_cast<size_t>((x4 << 4) | x5);
                    const sMobPayRecord& pr = pt.sRecord[i];
                    // Any matching record keeps the prefix, even one that pays 0, because its
                    // record number must still be found.
                    any = true;
                    rec[k] = static_cast<int16_t>(i);
                    // A run stores its length and leaves the pay at 0. Its pay cannot be summed
                    // per line, since only the longest run on the whole window is kept.
                    if (r.bBonusRun) {
                        if (r.nSymbol != pt.nBonusSymbol || r.nCount <= 0 || r.nCount >= kMaxRun) {
                            out.err = "bonus runs of a symbol other than the bonus symbol are not handled";
                            return false;
                        }
                        run[k] = static_cast<uint8_t>(r.nCount);
                        anyRun = true;
                    } else {
                        if (r.nSymbol == pt.nBonusSymbol) {
                            out.err = "line pays won by the bonus symbol are not handled";
                            return false;
                        }
                        // Negative pays are stored as 0, as the table is unsigned.
                        pay[0][k] = pr.nPay > 0 ? static_cast<uint32_t>(pr.nPay) : 0;
                        pay[1][k] = pr.nFreeSpinPay > 0 ? static_cast<uint32_t>(pr.nFreeSpinPay) : 0;
                    }
                }
            }
            if (!any) continue;
            out.prefixes.push_back((x1 << 8) | (x2 << 4) | x3);
            out.hasRun.push_back(anyRun ? 1 : 0);
            for (int m = 0; m < 2; ++m) out.pay[m].insert(out.pay[m].end(), pay[m].begin(), pay[m].end());
            out.run.insert(out.run.end(), run.begin(), run.end());
            out.record.insert(out.record.end(), rec.begin(), rec.end());
        }
    }
    return true;
}

}  // namespace

bool LineTable::Build(const sMobPaytableData& pt, const SymbolMask& symbols, int threads, LineTable* base,
                      LineTable* free, std::string* err) {
    const std::vector<int> sym[kReels] = {Symbols(symbols.mask[0]), Symbols(symbols.mask[1]),
                                          Symbols(symbols.mask[2]), Symbols(symbols.mask[3]),
                                          Symbols(symbols.mask[4])};
    std::vector<Slice> slices(sym[0].size());
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto work = [&]() {
        // Each slice is written only by the worker that claimed its index, so the slices need no
        // lock.
        for (size_t i; (i = next.fetch_add(1)) < slices.size();)
            if (!BuildSlice(pt, sym[0][i], sym, slices[i])) ok = false;
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads && static_cast<size_t>(i) < slices.size(); ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // Errors are read in symbol order after the join, so the same message is reported whatever the
    // thread timing. At this point neither output table has been touched.
    for (const Slice& sl : slices) {
        if (!sl.err.empty()) {
            if (err) *err = sl.err;
            return false;
        }
    }
    if (!ok) return false;

    LineTable* out[2] = {base, free};
    for (int m = 0; m < 2; ++m) {
        LineTable& t = *out[m];
        // Three 4-bit symbols give 4096 possible prefixes, and -1 marks those that cannot win.
        t.m_prefix.assign(1u << 12, -1);
        t.m_pay.clear();
        t.m_run.clear();
        t.m_record.clear();
        t.m_hasRun.clear();
        for (int c = 0; c < kMaxRun; ++c) {
            t.m_runPay[c] = 0;
            t.m_runRecord[c] = -1;
        }
        for (const Slice& sl : slices) {
            // The index is the number of tables already stored plus the position in this slice:
            // with 10 tables stored, the slice's third prefix gets 12. This must run before
            // m_hasRun grows in the next step.
            for (size_t j = 0; j < sl.prefixes.size(); ++j)
                t.m_prefix[static_cast<size_t>(sl.prefixes[j])] = static_cast<int32_t>(t.m_hasRun.size() + j);
            t.m_hasRun.insert(t.m_hasRun.end(), sl.hasRun.begin(), sl.hasRun.end());
            t.m_pay.insert(t.m_pay.end(), sl.pay[m].begin(), sl.pay[m].end());
            t.m_run.insert(t.m_run.end(), sl.run.begin(), sl.run.end());
            t.m_record.insert(t.m_record.end(), sl.record.begin(), sl.record.end());
        }
        // The record and pay of the kept bonus run, by its length.
        for (size_t k = 0; k < t.m_run.size(); ++k) {
            const int c = t.m_run[k];
            if (!c) continue;
            const int i = t.m_record[k];
            // A run is later known by its length alone, so one length may only ever lead to one
            // record. This failure comes after output tables have been rewritten, so their content
            // must not be used.
            if (t.m_runRecord[c] >= 0 && t.m_runRecord[c] != i) {
                if (err) *err = "two bonus-run records of one length are not handled";
                return false;
            }
            t.m_runRecord[c] = i;
            const int32_t p = m == 0 ? pt.sRecord[i].nPay : pt.sRecord[i].nFreeSpinPay;
            t.m_runPay[c] = p > 0 ? static_cast<uint32_t>(p) : 0;
        }
    }
    return true;
}

// m_hasRun is not compared because it follows from m_run: it is 1 exactly when the table holds a
// run.
bool LineTable::SameAs(const LineTable& o) const {
    for (int c = 0; c < kMaxRun; ++c)
        if (m_runPay[c] != o.m_runPay[c] || m_runRecord[c] != o.m_runRecord[c]) return false;
    return m_prefix == o.m_prefix && m_pay == o.m_pay && m_run == o.m_run && m_record == o.m_record;
}

}  // namespace par
