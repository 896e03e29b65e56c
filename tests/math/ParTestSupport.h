#pragma once
// Shared set-up of the PAR-sheet tests: the LS machine, its evaluator, and
// a small machine on the same paytable whose every combination can be
// played through the game's evaluation.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "slot/LSMathModel.h"
#include "slot/WinEvaluation.h"
#include "tools/math/par/Machine.h"

namespace partest {

struct LS {
    CLSMathModel model;
    CMobWinEvaluator evaluator;
    LS() {
        evaluator.Init(model.GetPaytableData(), LS_NUM_REELS, LS_NUM_ROWS, g_nLineSymbolIntersection,
                       LS_NUM_PAYLINES);
    }

    par::Machine Make(int rtp, int lines) {
        par::Machine m;
        std::string err;
        EXPECT_TRUE(par::MakeMachine(model, rtp, lines, g_nLineSymbolIntersection, LS_NUM_PAYLINES, evaluator,
                                     &m, &err))
            << err;
        return m;
    }

    // Short strips with wilds, bonus symbols (two in one window on reel 3)
    // and scatters on every reel, so that up to five scatters show, bonus
    // runs of 3 to 5 cross several lines and scatters meet bonus runs.
    par::Machine Small(int lines, bool withDeck) {
        par::Machine m = Make(92, lines);
        const std::array<std::vector<uint8_t>, par::kReels> strips = {{
            {1, 10, 11, 2, 9, 10},
            {10, 1, 2, 11, 3},
            {10, 10, 11, 2, 1, 9},
            {10, 2, 1, 11},
            {2, 10, 11, 9, 1},
        }};
        std::string err;
        EXPECT_TRUE(par::SetStrips(m, strips, &err)) << err;
        m.freeSpinDeck.clear();
        if (withDeck) m.freeSpinDeck = {{0, 1, 3, 2, 0}, {4, 0, 0, 1, 0}};
        return m;
    }
};

inline LS& Shared() {
    static LS ls;
    return ls;
}

// Calls f(stops) for every stop combination of m.
template <class F>
void ForEachStops(const par::Machine& m, F f) {
    int32_t s[par::kReels] = {};
    for (s[0] = 0; s[0] < m.len[0]; ++s[0])
        for (s[1] = 0; s[1] < m.len[1]; ++s[1])
            for (s[2] = 0; s[2] < m.len[2]; ++s[2])
                for (s[3] = 0; s[3] < m.len[3]; ++s[3])
                    for (s[4] = 0; s[4] < m.len[4]; ++s[4]) f(s);
}

}  // namespace partest
