/*
 * Plays a reel machine at random and turns the outcomes into estimated figures with standard
 * errors. Simulate builds one evaluator for paid spins and one for free spins, then gives each
 * thread a Worker with its own random stream, free-spin deck, jackpot state and sums. A paid spin
 * draws stops, looks up the outcome, and may lead on to a bonus draw, a run of free spins or a
 * jackpot step. Evaluators must be built before the threads start, because the workers share them
 * read-only. After the join the per-worker sums are added up and reduced to means, errors and one
 * row per reported pay record.
 */
#include "tools/math/par/Simulate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace par {

namespace {

// Advances x by a fixed odd step and returns a mixed copy of it. The mixing is one-to-one, so
// different states give different outputs.
inline uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

inline uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

using ld = long double;

}  // namespace

// The by-value seed moves on with each call, so the four words come from four different states. At
// most one of them can then be zero, which keeps the generator out of the all-zero state it could
// never leave.
Rng::Rng(uint64_t seed) {
    for (auto& v : s) v = SplitMix(seed);
}

uint64_t Rng::Next() {
    // The result comes from s[1] before the update below changes it. The order of the xor steps
    // matters too, since later ones read words already changed.
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

// Scales a 32-bit draw to the range by multiplication: the high half of the product is the result,
// and the low half tells whether the draw must be rejected to keep the results equally likely.
uint32_t Rng::Below(uint32_t n) {
    uint64_t m = (Next() >> 32) * n;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < n) {
        // In unsigned arithmetic -n is 2^32 - n, so this is 2^32 mod n; for n = 6 it is 4. The
        // division is only reached when low < n, which is rare for small n.
        const uint32_t threshold = static_cast<uint32_t>(-n) % n;
        while (low < threshold) {
            m = (Next() >> 32) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// Precomputes everything that depends on reels 1 to 3, so that Eval only has to add reels 4 and 5.
// The table is kept by pointer and must outlive the evaluator.
void FastEvaluator::Build(const Machine& m, const LineTable& table) {
    m_table = &table;
    m_w.Build(m);
    const int L1 = m_w.len[0], L2 = m_w.len[1], L3 = m_w.len[2];
    m_info.assign(static_cast<size_t>(L1) * static_cast<size_t>(L2) * static_cast<size_t>(L3), PrefixInfo{});
    m_alive.clear();
    m_win4.assign(static_cast<size_t>(m_w.len[3]), 0);
    m_win5.assign(static_cast<size_t>(m_w.len[4]), 0);
    // Packs the symbols in view at each stop into one word, row k in bits 8k to 8k + 7, so Eval
    // picks a row with a shift.
    for (int k = 0; k < kRows; ++k) {
        for (int p = 0; p < m_w.len[3]; ++p)
            m_win4[static_cast<size_t>(p)] |= static_cast<uint32_t>(m_w.sym[3][k][static_cast<size_t>(p)])
                                              << (8 * k);
        for (int p = 0; p < m_w.len[4]; ++p)
            m_win5[static_cast<size_t>(p)] |= static_cast<uint32_t>(m_w.sym[4][k][static_cast<size_t>(p)])
                                              << (8 * k);
    }
    m_scatter45.resize(static_cast<size_t>(m_w.len[3]) * static_cast<size_t>(m_w.len[4]));
    for (int p4 = 0; p4 < m_w.len[3]; ++p4)
        for (int p5 = 0; p5 < m_w.len[4]; ++p5)
            m_scatter45[static_cast<size_t>(p4 * m_w.len[4] + p5)] = static_cast<uint8_t>(
                m_w.scatter[3][static_cast<size_t>(p4)] + m_w.scatter[4][static_cast<size_t>(p5)]);
    // Scratch space reused for each prefix, with room for one entry per line of the machine.
    std::vector<AliveLine> alive(m.rows.size());
    size_t i = 0;
    for (int p1 = 0; p1 < L1; ++p1) {
        const uint8_t w1[kRows] = {m_w.sym[0][0][static_cast<size_t>(p1)],
                                   m_w.sym[0][1][static_cast<size_t>(p1)],
                                   m_w.sym[0][2][static_cast<size_t>(p1)]};
        for (int p2 = 0; p2 < L2; ++p2) {
            const uint8_t w2[kRows] = {m_w.sym[1][0][static_cast<size_t>(p2)],
                                       m_w.sym[1][1][static_cast<size_t>(p2)],
                                       m_w.sym[1][2][static_cast<size_t>(p2)]};
            // i grows in step with the three loops, so it equals (p1 * L2 + p2) * L3 + p3. Eval
            // computes the same index, and the two must change together.
            for (int p3 = 0; p3 < L3; ++p3, ++i) {
                const uint8_t w3[kRows] = {m_w.sym[2][0][static_cast<size_t>(p3)],
                                           m_w.sym[2][1][static_cast<size_t>(p3)],
                                           m_w.sym[2][2][static_cast<size_t>(p3)]};
                const int n = CollectAlive(m, table, w1, w2, w3, alive.data());
                PrefixInfo& pi = m_info[i];
                // The lines of all prefixes lie in one array; first and count mark this prefix's
                // slice. first must be taken before the insert below. count has eight bits, so a
                // prefix can hold at most 255 lines.
                pi.first = static_cast<uint32_t>(m_alive.size());
                pi.count = static_cast<uint8_t>(n);
                pi.scatter = static_cast<uint8_t>(m_w.scatter[0][static_cast<size_t>(p1)] +
                                                  m_w.scatter[1][static_cast<size_t>(p2)] +
                                                  m_w.scatter[2][static_cast<size_t>(p3)]);
                m_alive.insert(m_alive.end(), alive.begin(), alive.begin() + n);
            }
        }
    }
}

// Adds to recordHits without clearing it, so the caller must pass zeroed counters or reset them
// between spins.
FastResult FastEvaluator::Eval(const int32_t* stops, uint16_t* recordHits) const {
    const size_t p4 = static_cast<size_t>(stops[3]), p5 = static_cast<size_t>(stops[4]);
    const PrefixInfo& pi = m_info[(static_cast<size_t>(stops[0]) * static_cast<size_t>(m_w.len[1]) +
                                   static_cast<size_t>(stops[1])) *
                                      static_cast<size_t>(m_w.len[2]) +
                                  static_cast<size_t>(stops[2])];
    FastResult r;
    r.scatter = pi.scatter + m_scatter45[p4 * static_cast<size_t>(m_w.len[4]) + p5];
    const uint32_t w4 = m_win4[p4], w5 = m_win5[p5];
    const AliveLine* a = m_alive.data() + pi.first;
    // The payout, run and record arrays are read from table 0 onward as flat arrays with 256
    // entries per table, all using the same idx.
    const uint32_t* pay = m_table->Pay(0);
    for (int i = 0; i < pi.count; ++i) {
        // The table number sits above two four-bit symbols, so symbol codes must stay below 16.
        // Table 3 with symbols 2 and 7 gives 0x327, or 807.
        const size_t idx =
            (static_cast<size_t>(a[i].table) << 8) |
            static_cast<size_t>((((w4 >> (8 * a[i].row4)) & 0xff) << 4) | ((w5 >> (8 * a[i].row5)) & 0xff));
        r.lineCredits += pay[idx];
        if (a[i].hasRun) {
            const int c = m_table->Run(0)[idx];
            // Only the longest run of the spin is kept, however many lines show one. A line with a
            // run is left out of the record counts.
            if (c > r.run) r.run = c;
            if (c) continue;
        }
        if (recordHits) {
            const int rec = m_table->Record(0)[idx];
            if (rec >= 0) ++recordHits[rec];
        }
    }
    return r;
}

namespace {

constexpr int kLine = 0, kScatter = 1, kBonus = 2, kFree = 3, kParts = 4;

// Sums of one worker, later merged. Squares are kept beside the sums because the standard errors
// need them. recHits2 adds the square of a record's hits within one spin, since several lines can
// hit the same record together and are not independent.
struct Acc {
    uint64_t spins = 0;
    uint64_t sum[kParts] = {};
    u128 sum2[kParts] = {};
    double x1 = 0, x2 = 0, x3 = 0, x4 = 0;  // the spin's return without the jackpot
    ld j1 = 0, j2 = 0, xj = 0;              // jackpot (credits per line) and its product with the rest
    uint64_t freeSpins = 0, hits = 0, run[kMaxRun] = {};
    ld runAward[kMaxRun] = {};
    std::vector<uint64_t> recHits, recHits2;
};

// The bonus prize draw of the pick-bonus scene: round 1 always, round 2 by
// its weight; credits per line.
uint64_t DrawAward(const Machine& m, int c, Rng& rng) {
    // c indexes the prize table, so lengths outside 1 to kMaxRun - 1 award nothing.
    if (c <= 0 || c >= kMaxRun) return 0;
    const BonusPrizes& b = m.bonus[c];
    auto pick = [&](const PrizeRound& r) -> uint64_t {
        uint32_t total = 0;
        for (int32_t w : r.weights) total += w > 0 ? static_cast<uint32_t>(w) : 0;
        if (total == 0) return 0;
        uint32_t t = rng.Below(total), acc = 0;
        for (size_t i = 0; i < r.weights.size(); ++i) {
            // Picks the first entry whose running weight exceeds t. With weights 3, 0 and 7, t
            // runs from 0 to 9: 0 to 2 pick the first entry, 3 to 9 the third, and the strict
            // comparison never picks the zero weight.
            acc += r.weights[i] > 0 ? static_cast<uint32_t>(r.weights[i]) : 0;
            if (acc > t) return r.values[i] > 0 ? static_cast<uint64_t>(r.values[i]) : 0;
        }
        return 0;
    };
    uint64_t v = 0;
    if (b.rounds >= 1) v += pick(b.round[0]);
    if (b.rounds >= 2) {
        // With weights 70 and 30 the draw runs from 0 to 99, and 70 to 99 add a second prize, a
        // chance of 30 %.
        const int32_t w1 = b.round[0].weight, w2 = b.round[1].weight;
        if (w1 + w2 > 0 && static_cast<int32_t>(rng.Below(static_cast<uint32_t>(w1 + w2))) >= w1)
            v += pick(b.round[1]);
    }
    return v;
}

// The free-spin deck: the first entry not yet dealt from a random start;
// all dealt clears the flags and deals the drawn entry.
struct Deck {
    std::vector<uint8_t> dealt;
    // The deck must not be empty; FreeSpin checks this first. The search wraps around: with four
    // entries, a start at 3 and entry 3 already dealt, it tries entry 0 next.
    int Deal(Rng& rng) {
        const int n = static_cast<int>(dealt.size());
        const int k = static_cast<int>(rng.Below(static_cast<uint32_t>(n)));
        for (int i = 0; i < n; ++i) {
            const int e = (k + i) % n;
            if (!dealt[static_cast<size_t>(e)]) {
                dealt[static_cast<size_t>(e)] = 1;
                return e;
            }
        }
        // Once all entries are dealt, a fresh draw picks the entry that starts the next round.
        std::fill(dealt.begin(), dealt.end(), uint8_t{0});
        const int e = static_cast<int>(rng.Below(static_cast<uint32_t>(n)));
        dealt[static_cast<size_t>(e)] = 1;
        return e;
    }
};

// The random features of losing spins, as far as they move credits: the
// progressive jackpot gathers 1 % of paid bets and pays once 20 pieces are
// in (pieces come with a big-win draw, after 4 to 8 losing spins).
struct Progressive {
    uint64_t pool = 0;  // credits bet since the last jackpot
    int noWin = 0;
    int pieces = 0;
    uint64_t LosingSpin(Rng& rng) {
        ++noWin;
        // The limit is drawn anew on each call. At a count of 4 the chance to pass is 1 in 5, at 5
        // it is 2 in 5, and at 8 it is certain. Winning spins do not reset the count, as they
        // never get here.
        if (noWin < static_cast<int>(rng.Below(5)) + 4) return 0;
        noWin = 0;
        // 200 of 1500 draws go on, or 2 in 15.
        if (rng.Below(1500) < 1300) return 0;
        // d runs from 0 to 100, so one, two and three pieces have 60, 30 and 11 chances in 101.
        const uint32_t d = rng.Below(101);
        int k = d < 60 ? 1 : (d < 90 ? 2 : 3);
        // Keeps the total from passing 20: with 19 pieces in, a draw of three adds one.
        if (pieces + k > 20) k = 20 - pieces;
        pieces += k;
        if (pieces < 20) return 0;
        // Whole credits of the total bet, not credits per line; PaidSpin converts them. A pool of
        // 12345 pays 123 and the rest is dropped.
        const uint64_t jackpot = pool / 100;
        pool = 0;
        pieces = 0;
        return jackpot;
    }
};

// Simulate fills this struct by a braced list in field order, so moving or adding a field before
// spinHits means changing that list too.
struct Worker {
    const Machine& m;
    const Rules& rules;
    const FastEvaluator& base;
    const FastEvaluator& free;
    const SimOptions& opt;
    Rng rng;
    Deck deck;
    Progressive prog;
    Acc acc;
    std::vector<uint16_t> spinHits;

    int32_t stops[kReels] = {};
    void Draw() {
        for (int r = 0; r < kReels; ++r)
            stops[r] = static_cast<int32_t>(rng.Below(static_cast<uint32_t>(m.len[r])));
    }

    // One free spin; the spin's credits per line after the multiplier.
    uint64_t FreeSpin(bool deckRule, int* award, bool* won, uint64_t* jackpot) {
        Draw();
        // Must choose the same table that Simulate used to build the free evaluator, or run pays
        // would not match the line credits.
        const LineTable& t = rules.sameTables ? rules.base : rules.free;
        const ScatterRule& sr = rules.freeScatter;
        FastResult r = free.Eval(stops);
        auto wins = [&](const FastResult& x) { return x.lineCredits > 0 || x.run > 0 || sr.win[x.scatter]; };
        // An entry is dealt only when the drawn spin loses, so winning spins do not use up the
        // deck. It replaces the stops of all reels but the last, which keeps its drawn stop, and
        // the spin is evaluated again.
        if (deckRule && !wins(r) && !deck.dealt.empty()) {
            const auto& e = m.freeSpinDeck[static_cast<size_t>(deck.Deal(rng))];
            for (int k = 0; k < kReels - 1; ++k) stops[k] = e[static_cast<size_t>(k)];
            r = free.Eval(stops);
        }
        *won = wins(r);
        const bool sw = sr.win[r.scatter];
        uint64_t v =
            r.lineCredits + t.RunPay(r.run) + (sw ? static_cast<uint64_t>(m.lines) * sr.pay[r.scatter] : 0);
        // A scatter win takes the place of the bonus draw, though the run's own pay still counts.
        // PaidSpin follows the same rule.
        if (r.run > 0 && !sw) v += DrawAward(m, r.run, rng);
        *award = sw && sr.code[r.scatter] < 0 ? -sr.code[r.scatter] : 0;
        // Losing free spins also move the jackpot forward, though they add nothing to its pool.
        // The jackpot is handed back apart from v, so the multiplier does not touch it.
        if (!*won) *jackpot += prog.LosingSpin(rng);
        return v * static_cast<uint64_t>(m.freeSpinMult);
    }

    // A run of free spins as the scene plays it: the award's count and the
    // pending count decide the third free spin; retriggers are capped.
    uint64_t Run(int award, uint64_t* jackpot) {
        const int cap = m.maxFreeSpins;
        int toAward = std::min(award, cap);
        int won = toAward;  // free spins of the last award
        uint64_t total = 0;
        while (toAward > 0) {
            --toAward;
            // With an award of 10, the third spin leaves 7 pending and 10 - 7 = 3. After a
            // retrigger the count is taken against all pending spins: 5 more on top of 7 make 12,
            // and the difference reaches 3 only when 2 are left. Any credits won earlier in the
            // run turn the rule off.
            const bool deckRule = total == 0 && won - toAward == 3;
            int more = 0;
            bool any = false;
            total += FreeSpin(deckRule, &more, &any, jackpot);
            if (more > 0) {
                // The cap limits pending spins, not the spins played in total. With a cap of 15, 7
                // pending and 10 more awarded, only 8 are added.
                if (toAward + more > cap) more = cap - toAward;
                won = more;
                toAward += more;
            }
        }
        return total;
    }

    void PaidSpin() {
        // The bet joins the pool before the spin is played, so a jackpot on this spin includes it.
        prog.pool += static_cast<uint64_t>(m.lines) * opt.creditsPerLine;
        Draw();
        const FastResult r = base.Eval(stops, spinHits.data());
        const ScatterRule& sr = rules.baseScatter;
        const bool sw = sr.win[r.scatter];
        uint64_t part[kParts] = {};
        part[kLine] = r.lineCredits + rules.base.RunPay(r.run);
        part[kScatter] = sw ? static_cast<uint64_t>(m.lines) * sr.pay[r.scatter] : 0;
        uint64_t jackpot = 0;
        const bool won = r.lineCredits > 0 || r.run > 0 || sw;
        // run counts only the runs that led to a bonus draw, so the bonus probabilities leave out
        // spins where a scatter win took over.
        if (r.run > 0 && !sw) {
            part[kBonus] = DrawAward(m, r.run, rng);
            ++acc.run[r.run];
            acc.runAward[r.run] += static_cast<ld>(part[kBonus]);
        }
        if (!won) jackpot += prog.LosingSpin(rng);
        // A negative scatter code holds the number of free spins, so -10 awards 10. The run
        // overwrites stops, but r is already a copy of the paid outcome. freeSpins counts
        // triggers, not the spins played.
        if (sw && sr.code[r.scatter] < 0) {
            ++acc.freeSpins;
            part[kFree] = Run(-sr.code[r.scatter], &jackpot);
        }
        if (won) ++acc.hits;
        ++acc.spins;
        uint64_t x = 0;
        for (int k = 0; k < kParts; ++k) {
            if (!part[k]) continue;
            acc.sum[k] += part[k];
            acc.sum2[k] += static_cast<u128>(part[k]) * part[k];
            x += part[k];
        }
        if (x) {
            const double xl = static_cast<double>(x), xx = xl * xl;
            acc.x1 += xl;
            acc.x2 += xx;
            acc.x3 += xx * xl;
            acc.x4 += xx * xx;
        }
        if (jackpot) {
            // Brings the jackpot to credits per credit bet on a line, the unit of the other parts.
            // The product with x is kept for the variance of the total return.
            const ld j = static_cast<ld>(jackpot) / static_cast<ld>(opt.creditsPerLine);
            acc.j1 += j;
            acc.j2 += j * j;
            acc.xj += j * static_cast<ld>(x);
        }
        if (r.lineCredits) {
            for (size_t i = 0; i < spinHits.size(); ++i) {
                if (spinHits[i]) {
                    acc.recHits[i] += spinHits[i];
                    acc.recHits2[i] += static_cast<uint64_t>(spinHits[i]) * spinHits[i];
                    // Cleared while reading, because Eval only adds to these counters.
                    spinHits[i] = 0;
                }
            }
        }
        // A scatter record is hit at most once per spin, so its square is also 1.
        if (sw && sr.record[r.scatter] >= 0) {
            ++acc.recHits[static_cast<size_t>(sr.record[r.scatter])];
            ++acc.recHits2[static_cast<size_t>(sr.record[r.scatter])];
        }
    }
};

}  // namespace

bool Simulate(const Machine& m, const Rules& rules, const SimOptions& opt, Sheet* out, std::string* err) {
    if (opt.spins == 0 || opt.creditsPerLine == 0) {
        if (err) *err = "nothing to simulate";
        return false;
    }
    const auto t0 = std::chrono::steady_clock::now();
    FastEvaluator base, free;
    base.Build(m, rules.base);
    free.Build(m, rules.sameTables ? rules.base : rules.free);
    const int nRec =
        m.paytable->nNumRecords < MOB_MAX_PAY_RECORDS ? m.paytable->nNumRecords : MOB_MAX_PAY_RECORDS;
    int threads = opt.threads < 1 ? 1 : opt.threads;
    // Each thread gets at least one spin: 3 spins on 8 threads use 3.
    if (static_cast<uint64_t>(threads) > opt.spins) threads = static_cast<int>(opt.spins);

    std::vector<Acc> accs(static_cast<size_t>(threads));
    auto work = [&](int id) {
        uint64_t seed = opt.seed;
        // Worker id steps the seed id + 1 times and seeds its generator with the next output, so
        // each worker gets a different seed. Every worker also starts with an undealt deck and an
        // empty jackpot pool, so results repeat only for the same seed, spin count and thread
        // count.
        for (int i = 0; i <= id; ++i) SplitMix(seed);
        Worker w{m, rules, base, free, opt, Rng(SplitMix(seed)), Deck{}, Progressive{}, Acc{}, {}};
        w.deck.dealt.assign(m.freeSpinDeck.size(), 0);
        w.acc.recHits.assign(static_cast<size_t>(nRec), 0);
        w.acc.recHits2.assign(static_cast<size_t>(nRec), 0);
        w.spinHits.assign(static_cast<size_t>(nRec), 0);
        // The remainder goes to the first workers: 10 spins on 4 threads give 3, 3, 2 and 2.
        const uint64_t n = opt.spins / static_cast<uint64_t>(threads) +
                           (static_cast<uint64_t>(id) < opt.spins % static_cast<uint64_t>(threads) ? 1 : 0);
        for (uint64_t i = 0; i < n; ++i) w.PaidSpin();
        // Each worker writes only its own slot, so no lock is needed; the slots are read after the
        // join.
        accs[static_cast<size_t>(id)] = std::move(w.acc);
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work, i);
    work(0);
    for (auto& t : pool) t.join();

    Acc a;
    a.recHits.assign(static_cast<size_t>(nRec), 0);
    a.recHits2.assign(static_cast<size_t>(nRec), 0);
    for (const Acc& b : accs) {
        a.spins += b.spins;
        for (int k = 0; k < kParts; ++k) {
            a.sum[k] += b.sum[k];
            a.sum2[k] += b.sum2[k];
        }
        a.x1 += b.x1;
        a.x2 += b.x2;
        a.x3 += b.x3;
        a.x4 += b.x4;
        a.j1 += b.j1;
        a.j2 += b.j2;
        a.xj += b.xj;
        a.freeSpins += b.freeSpins;
        a.hits += b.hits;
        for (int c = 0; c < kMaxRun; ++c) {
            a.run[c] += b.run[c];
            a.runAward[c] += b.runAward[c];
        }
        for (size_t i = 0; i < a.recHits.size(); ++i) {
            a.recHits[i] += b.recHits[i];
            a.recHits2[i] += b.recHits2[i];
        }
    }

    Sheet sh;
    sh.rtp = m.rtp;
    sh.lines = m.lines;
    sh.simulated = true;
    sh.combinations = static_cast<double>(a.spins);
    sh.threads = threads;
    const ld n = static_cast<ld>(a.spins), N = m.lines;
    // Mean per spin and its standard error, divided by scale. Four spins paying 0, 0, 0 and 40 on
    // 20 lines have mean 10 and variance 300, giving 0.5 with an error of about 0.433. Rounding
    // can push the variance slightly below zero, hence the test.
    auto meanSe = [&](ld s1, ld s2, ld scale, Figure& f) {
        const ld mu = s1 / n;
        const ld var = s2 / n - mu * mu;
        f.value = static_cast<double>(mu / scale);
        f.se = static_cast<double>(var > 0 ? std::sqrt(var / n) / scale : 0);
    };
    auto prob = [&](ld k, Figure& f) {
        const ld p = k / n;
        f.value = static_cast<double>(p);
        f.se = static_cast<double>(std::sqrt(p * (1 - p) / n));
    };
    meanSe(static_cast<ld>(a.sum[kLine]), static_cast<ld>(a.sum2[kLine]), N, sh.fig[kLineReturn]);
    meanSe(static_cast<ld>(a.sum[kScatter]), static_cast<ld>(a.sum2[kScatter]), N, sh.fig[kScatterReturn]);
    meanSe(static_cast<ld>(a.sum[kBonus]), static_cast<ld>(a.sum2[kBonus]), N, sh.fig[kBonusReturn]);
    meanSe(static_cast<ld>(a.sum[kFree]), static_cast<ld>(a.sum2[kFree]), N, sh.fig[kFreeSpinsReturn]);
    meanSe(a.j1, a.j2, N, sh.fig[kJackpotReturn]);
    // The square of x + j is x2 + 2xj + j2, so the error of the total includes how the jackpot and
    // the other wins vary together.
    meanSe(static_cast<ld>(a.x1) + a.j1, static_cast<ld>(a.x2) + 2 * a.xj + a.j2, N, sh.fig[kTotalReturn]);
    prob(static_cast<ld>(a.freeSpins), sh.fig[kPFreeSpins]);
    prob(static_cast<ld>(a.run[3]), sh.fig[kPBonus3]);
    prob(static_cast<ld>(a.run[4]), sh.fig[kPBonus4]);
    prob(static_cast<ld>(a.run[5]), sh.fig[kPBonus5]);
    prob(static_cast<ld>(a.hits), sh.fig[kHitFrequency]);
    {
        // Standard deviation of a paid spin's return without the jackpot; its
        // standard error from the fourth central moment.
        const ld mu = static_cast<ld>(a.x1) / n, e2 = static_cast<ld>(a.x2) / n,
                 e3 = static_cast<ld>(a.x3) / n, e4 = static_cast<ld>(a.x4) / n;
        const ld var = e2 - mu * mu;
        // Fourth central moment from the raw moments. For 0, 0, 0 and 40 it is 210000; less the
        // squared variance of 90000 that leaves 120000, and on 20 lines the error of the deviation
        // is 0.25.
        const ld m4 = e4 - 4 * mu * e3 + 6 * mu * mu * e2 - 3 * mu * mu * mu * mu;
        const ld sd = var > 0 ? std::sqrt(var) : 0;
        sh.fig[kSd].value = static_cast<double>(sd / N);
        const ld vv = m4 - var * var;
        sh.fig[kSd].se = static_cast<double>(sd > 0 && vv > 0 ? std::sqrt(vv / n) / (2 * sd) / N : 0);
    }

    const sMobPaytableData& pt = *m.paytable;
    for (int i = 0; i < nRec; ++i) {
        const sMobPayRecord& r = pt.sRecord[i];
        RecordRow row;
        row.record = i;
        row.type = r.nType;
        const ld h = static_cast<ld>(a.recHits[static_cast<size_t>(i)]);
        const ld h2 = static_cast<ld>(a.recHits2[static_cast<size_t>(i)]);
        if (r.nType == PAY_TYPE_LINE || r.nType == PAY_TYPE_LINE_NEEDS_WILD || r.nType == PAY_TYPE_SCATTER) {
            const bool line = r.nType != PAY_TYPE_SCATTER;
            // Line records are measured per line played, scatter records per spin. Pay times
            // probability is a share of the bet in both cases, since a scatter pays once per line
            // bet.
            const ld per = line ? N : 1;
            row.unit = line ? RecordUnit::Line : RecordUnit::Spin;
            row.pay = r.nPay > 0 ? r.nPay : 0;
            row.hits = static_cast<double>(h);
            row.probability = static_cast<double>(h / n / per);
            const ld var = h2 / n - (h / n) * (h / n);  // hits per spin
            row.probabilitySe = static_cast<double>(var > 0 ? std::sqrt(var / n) / per : 0);
            row.contribution = row.pay * row.probability;
        } else if (r.nType == PAY_TYPE_BONUS_RUN) {
            row.unit = RecordUnit::Spin;
            const int c = r.nCount;
            // Only the record the base table names for this run length gets figures; another
            // record of the same length keeps its default values but still gets a row.
            if (c > 0 && c < kMaxRun && rules.base.RunRecord(c) == i) {
                const ld k = static_cast<ld>(a.run[c]);
                row.hits = static_cast<double>(k);
                row.probability = static_cast<double>(k / n);
                row.probabilitySe = static_cast<double>(std::sqrt(k / n * (1 - k / n) / n));
                // pay is the average bonus draw alone, while the contribution also adds the run's
                // fixed pay. With 1000 spins, 20 lines, 10 runs, 5000 credits drawn and no fixed
                // pay, pay is 500 and the contribution 0.25.
                row.pay = k > 0 ? static_cast<double>(a.runAward[c] / k) : 0;
                row.contribution = static_cast<double>((a.runAward[c] + k * rules.base.RunPay(c)) / n / N);
            }
        } else {
            continue;
        }
        sh.records.push_back(row);
    }
    sh.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    *out = sh;
    return true;
}

}  // namespace par
