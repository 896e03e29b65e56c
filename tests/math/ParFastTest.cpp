// The fast paths of the sheet (prefix tables of the simulator, the grid of
// the enumeration) give the game's evaluation result for result.

#include <gtest/gtest.h>

#include "ParTestSupport.h"
#include "tools/math/par/Enumerate.h"
#include "tools/math/par/Sheet.h"
#include "tools/math/par/Simulate.h"

namespace {

using partest::Shared;

// The RTP setting and line count handed to Make to build the machine under test.
struct Case {
    int rtp;
    int lines;
};

// One spin through the fast evaluator against the game's evaluation.
void ExpectSame(const par::Machine& m, const par::Rules& rules, const par::FastEvaluator& fast, bool freeSpin,
                const int32_t* stops) {
    const int nRec = m.paytable->nNumRecords;
    // Both hit arrays are new for each call, so they hold the hits of this spin alone and can be
    // compared record by record.
    std::vector<uint64_t> slotHits(static_cast<size_t>(nRec), 0);
    std::vector<uint16_t> fastHits(static_cast<size_t>(nRec), 0);
    const sMobSpinResult s = m.EvaluateStops(stops, freeSpin, slotHits.data());
    const par::FastResult f = fast.Eval(stops, fastHits.data());
    // The line table depends on whether the free-spin tables differ, but the scatter rule below is
    // chosen by the kind of spin alone.
    const par::LineTable& t = freeSpin && !rules.sameTables ? rules.free : rules.base;
    const par::ScatterRule& sr = freeSpin ? rules.freeScatter : rules.baseScatter;
    const std::string at = "stops " + std::to_string(stops[0]) + " " + std::to_string(stops[1]) + " " +
                           std::to_string(stops[2]) + " " + std::to_string(stops[3]) + " " +
                           std::to_string(stops[4]) + (freeSpin ? " (free spin)" : "");
    // The fast result leaves the bonus run's own pay out of lineCredits, while the game counts it
    // in, so RunPay adds it here.
    ASSERT_EQ(f.lineCredits + t.RunPay(f.run), s.nLineCredits) << at;
    ASSERT_EQ(f.run, s.nBonusCount) << at;
    ASSERT_EQ(sr.win[f.scatter], s.nScatterRecord >= 0) << at;
    if (sr.win[f.scatter]) {
        // Scatter pay is kept per line: a pay of 2 at 50 lines must equal 100 credits. Pay, code
        // and record are compared only when this scatter count wins.
        ASSERT_EQ(static_cast<uint64_t>(m.lines) * sr.pay[f.scatter], s.nScatterCredits) << at;
        ASSERT_EQ(sr.code[f.scatter], s.nScatterCode) << at;
        ASSERT_EQ(sr.record[f.scatter], s.nScatterRecord) << at;
    }
    ASSERT_EQ(f.lineCredits > 0 || f.run > 0 || sr.win[f.scatter], s.bWon) << at;
    for (int i = 0; i < nRec; ++i) {
        const int type = m.paytable->sRecord[i].nType;
        // Only the two line types are compared, as the hits of scatter and bonus records are not
        // expected to match in the fast array.
        if (type == PAY_TYPE_LINE || type == PAY_TYPE_LINE_NEEDS_WILD) {
            ASSERT_EQ(fastHits[static_cast<size_t>(i)], slotHits[static_cast<size_t>(i)])
                << at << " record " << i;
        }
    }
}

TEST(ParFastPath, SimulatorEvaluationMatchesTheGameOnRandomStops) {
    for (const Case c : {Case{92, 50}, Case{98, 50}, Case{94, 15}, Case{96, 1}}) {
        SCOPED_TRACE("RTP " + std::to_string(c.rtp) + ", " + std::to_string(c.lines) + " lines");
        const par::Machine m = Shared().Make(c.rtp, c.lines);
        par::Rules rules;
        std::string err;
        ASSERT_TRUE(rules.Build({&m}, &err)) << err;
        // The evaluators differ only in their line tables. The scatter rules are applied
        // afterwards in ExpectSame, so they need no evaluator of their own.
        par::FastEvaluator base, free;
        base.Build(m, rules.base);
        free.Build(m, rules.sameTables ? rules.base : rules.free);
        // A fixed seed for each RTP setting draws the same stops on every run, so a failure can be
        // repeated.
        par::Rng rng(1234u + static_cast<unsigned>(c.rtp));
        int32_t stops[par::kReels];
        for (int i = 0; i < 20000; ++i) {
            for (int r = 0; r < par::kReels; ++r)
                stops[r] = static_cast<int32_t>(rng.Below(static_cast<uint32_t>(m.len[r])));
            ExpectSame(m, rules, base, false, stops);
            ExpectSame(m, rules, free, true, stops);
            // A failed ASSERT leaves only ExpectSame, so the loop has to stop itself or one fault
            // would be reported thousands of times.
            if (HasFatalFailure()) return;
        }
    }
}

TEST(ParFastPath, SimulatorEvaluationMatchesTheGameOnEverySmallCombination) {
    // Bonus runs, scatters of 3 to 5 and both together are common here.
    for (int lines : {50, 7}) {
        const par::Machine m = Shared().Small(lines, false);
        par::Rules rules;
        std::string err;
        ASSERT_TRUE(rules.Build({&m}, &err)) << err;
        par::FastEvaluator base;
        base.Build(m, rules.base);
        int runs = 0, scatters = 0;
        partest::ForEachStops(m, [&](const int32_t* s) {
            // This return leaves only the current combination. The sweep goes on, but each later
            // call ends here at once.
            if (HasFatalFailure()) return;
            ExpectSame(m, rules, base, false, s);
            ExpectSame(m, rules, base, true, s);
            const par::FastResult f = base.Eval(s);
            runs += f.run >= 3;
            scatters += f.scatter >= 3;
        });
        // Without these counts the test could pass on strips that never show a bonus run or three
        // scatters.
        EXPECT_GT(runs, 0);
        EXPECT_GT(scatters, 0);
    }
}

TEST(ParFastPath, EnumerationGridMatchesTheGameCellByCell) {
    for (const Case c : {Case{92, 50}, Case{97, 50}, Case{95, 15}}) {
        SCOPED_TRACE("RTP " + std::to_string(c.rtp) + ", " + std::to_string(c.lines) + " lines");
        const par::Machine m = Shared().Make(c.rtp, c.lines);
        par::Rules rules;
        std::string err;
        ASSERT_TRUE(rules.Build({&m}, &err)) << err;
        par::Windows w;
        w.Build(m);
        // One entry for each line, the most that can be alive, because CollectAlive writes through
        // a raw pointer.
        std::vector<par::AliveLine> alive(m.rows.size());
        // One cell for each pair of stops on reels four and five. The buffers are reused for all
        // 60 draws, so FillGrid must write every cell even when n is 0, or values of the previous
        // draw would be compared.
        std::vector<uint32_t> credits(static_cast<size_t>(m.len[3] * m.len[4]));
        std::vector<uint8_t> run(credits.size());
        par::Rng rng(99u + static_cast<unsigned>(c.rtp));
        int withLines = 0;
        for (int i = 0; i < 60; ++i) {
            // Only the first three reels are drawn here. The last two entries stay unset until the
            // grid loops below give them values.
            int32_t s[par::kReels];
            for (int r = 0; r < 3; ++r)
                s[r] = static_cast<int32_t>(rng.Below(static_cast<uint32_t>(m.len[r])));
            uint8_t win[3][par::kRows];
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < par::kRows; ++k) win[r][k] = w.sym[r][k][static_cast<size_t>(s[r])];
            const int n = par::CollectAlive(m, rules.base, win[0], win[1], win[2], alive.data());
            withLines += n > 0;
            par::FillGrid(w, rules.base, alive.data(), n, credits.data(), run.data());
            for (s[3] = 0; s[3] < m.len[3]; ++s[3]) {
                for (s[4] = 0; s[4] < m.len[4]; ++s[4]) {
                    // Reel four picks the row and reel five the column: with 30 stops on reel
                    // five, stops 2 and 5 fall in cell 65. FillGrid has to use the same layout.
                    const size_t cell = static_cast<size_t>(s[3] * m.len[4] + s[4]);
                    const sMobSpinResult g = m.EvaluateStops(s, false);
                    ASSERT_EQ(credits[cell] + rules.base.RunPay(run[cell]), g.nLineCredits)
                        << "stops " << s[0] << " " << s[1] << " " << s[2] << " " << s[3] << " " << s[4];
                    ASSERT_EQ(run[cell], g.nBonusCount);
                }
            }
        }
        // At least 11 of the 60 draws must leave a line alive after three reels, otherwise the
        // grid would hardly be tested.
        EXPECT_GT(withLines, 10);
    }
}

}  // namespace
