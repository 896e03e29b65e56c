/*
 * Gathers what the tool needs from the game's math model into one self-contained machine: strips,
 * played lines, free-spin deck and bonus prize rounds. Input is checked on the way in, so the
 * enumeration can index by symbol, row and stop without checks of its own. The machine still
 * points to the model's paytable and to the evaluator, so both must outlive it.
 */
#include "tools/math/par/Machine.h"

namespace par {

// Plays one window through the game's own evaluator at one credit per line. stops needs one entry
// per reel, and recordHits is handed straight to the evaluator.
sMobSpinResult Machine::EvaluateStops(const int32_t* stops, bool freeSpin, uint64_t* recordHits) const {
    MobSymbolGrid grid = {};
    for (int r = 0; r < kReels; ++r)
        for (int k = 0; k < kRows; ++k) grid[r][k] = SymbolAt(r, stops[r], k);
    sMobEvalParams p;
    p.nNumLines = lines;
    p.nCreditsPerLine = 1;
    p.bFreeSpin = freeSpin;
    p.pRecordHits = recordHits;
    return evaluator->Evaluate(grid, p, nullptr, nullptr);
}

// Reels are checked and stored one by one, so a failure on a later reel leaves the earlier ones
// already replaced in m.
bool SetStrips(Machine& m, const std::array<std::vector<uint8_t>, kReels>& strips, std::string* err) {
    for (int r = 0; r < kReels; ++r) {
        if (strips[r].empty() || strips[r].size() > MOB_MAX_REEL_LENGTH) {
            if (err) *err = "reel " + std::to_string(r + 1) + " has a bad length";
            return false;
        }
        for (uint8_t s : strips[r]) {
            // Symbol 0 is not accepted on a strip. The upper limit matters because the line tables
            // pack each symbol into four bits.
            if (s == 0 || s >= kSymbolCodes) {
                if (err) *err = "reel " + std::to_string(r + 1) + " holds symbol " + std::to_string(s);
                return false;
            }
        }
        m.strip[r] = strips[r];
        m.len[r] = static_cast<int>(strips[r].size());
    }
    return true;
}

// The machine is built in a local and moved to *out only at the end, so a failure leaves *out as
// it was. The model is not const because reading the deck means switching its RTP and deck.
bool MakeMachine(CMobMathModel& model, int rtp, int lines, const int32_t (*paylines)[MOB_MAX_REELS],
                 int numPaylines, const CMobWinEvaluator& evaluator, Machine* out, std::string* err) {
    auto fail = [&](const std::string& msg) {
        if (err) *err = msg;
        return false;
    };
    SMobReelData* set = model.GetReelDataByRTP(rtp);
    if (!set) return fail("no reel set for RTP " + std::to_string(rtp));
    if (set->nNumReels != kReels) return fail("only five-reel machines are handled");
    if (lines < 1 || lines > numPaylines || lines > evaluator.GetNumPaylines())
        return fail("lines must be 1 to " + std::to_string(numPaylines));
    // The same paytable object is required, not just equal content, so that the tables and the
    // evaluator work from the same records.
    if (!model.GetPaytableData() || evaluator.GetPaytable() != model.GetPaytableData() ||
        evaluator.GetNumReels() != kReels || evaluator.GetNumRows() != kRows)
        return fail("the evaluator does not serve this model's paytable");

    Machine m;
    m.rtp = rtp;
    m.lines = lines;
    m.paytable = model.GetPaytableData();
    m.evaluator = &evaluator;
    std::array<std::vector<uint8_t>, kReels> strips;
    for (int r = 0; r < kReels; ++r) {
        const int len = set->nReelLength[r];
        if (len <= 0 || len > MOB_MAX_REEL_LENGTH)
            return fail("reel " + std::to_string(r + 1) + " has a bad length");
        for (int p = 0; p < len; ++p) strips[r].push_back(static_cast<uint8_t>(set->nStrip[r][p] & 0xff));
    }
    if (!SetStrips(m, strips, err)) return false;
    for (int l = 0; l < lines; ++l) {
        std::array<uint8_t, kReels> row{};
        for (int r = 0; r < kReels; ++r) {
            // These rows later index the window arrays directly, so a payline outside the window
            // has to be refused here.
            if (paylines[l][r] < 0 || paylines[l][r] >= kRows)
                return fail("payline " + std::to_string(l + 1) + " leaves the window");
            row[r] = static_cast<uint8_t>(paylines[l][r]);
        }
        m.rows.push_back(row);
    }
    m.freeSpinMult = model.GetFreespinMult(0, 0);
    m.maxFreeSpins = model.GetMaxFreespins();

    // The free-spin deck of this RTP, read without dealing from it.
    const int savedRTP = model.GetCurrentRTP();
    model.SetRTP(rtp);
    model.SelectDeck(DECK_FREE_SPINS);
    if (const CMobDeckEntry* deck = model.GetDeck()) {
        for (int i = 0; i < model.GetDeckSize(); ++i) {
            std::array<int32_t, kReels> stops{};
            for (int r = 0; r < kReels; ++r) stops[r] = deck[i].nReelStops[r];
            m.freeSpinDeck.push_back(stops);
        }
    }
    model.SelectDeck(DECK_NONE);
    if (savedRTP != 0) model.SetRTP(savedRTP);
    // The stops on the first four reels must lie on the strips loaded above, which is why this
    // check follows both steps.
    for (const auto& e : m.freeSpinDeck)
        for (int r = 0; r < kReels - 1; ++r)
            if (e[r] < 0 || e[r] >= m.len[r]) return fail("a free-spin deck entry stops outside its reel");

    for (int c = 1; c < kMaxRun; ++c) {
        const int rounds = model.GetBonusRoundCount(c);
        // At most two rounds are kept for each run length, so a count of 3 is stored as 2.
        m.bonus[c].rounds = rounds < 2 ? rounds : 2;
        for (int k = 0; k < m.bonus[c].rounds; ++k) {
            // The model numbers rounds from 1, so k = 0 asks for round 1. A round without info
            // keeps its default, empty prize list.
            const CMobMathModelInfo* info = model.GetBonusInfo(c, k + 1);
            if (!info) continue;
            PrizeRound& pr = m.bonus[c].round[k];
            pr.weight = info->nWeight;
            for (int i = 0; i < info->nCount; ++i) {
                // A missing weight or value array is filled with zeros, so both lists always have
                // the same length and can be read by one index.
                pr.weights.push_back(info->pWeights ? info->pWeights[i] : 0);
                pr.values.push_back(info->pValues ? info->pValues[i] : 0);
            }
        }
    }
    *out = std::move(m);
    return true;
}

}  // namespace par
