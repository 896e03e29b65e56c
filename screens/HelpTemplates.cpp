// The drawings on the help screen's template pages: the pay table's 3 x 4 grid of symbols with their
// counts and pays, and the special symbols (wilds, scatter, bonus).
#include <string>

#include "app/flow/SceneHelpers.h"
#include "data/state/ProgressionAnimation.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "screens/Help.h"
#include "slot/LSMachineData.h"
#include "slot/Paytable.h"

namespace {

constexpr float kPictureHeight = 629.0f;  // the template pictures' height; their y grows upwards
// Upper end of the symbol ids that DrawSymbol accepts. Ids run from 1, so id 32 reads entry 31 of
// the symbol table.
constexpr int kMaxSymbols = 32;
constexpr int kMaxCount = MOB_MAX_REELS;

// The pay template's grid.
constexpr int kGridColumns = 3;
constexpr float kSymbolScale = 0.74f;
constexpr float kSpecialScale = 0.9f;
const eng::Color3B kCountColor(255, 210, 114);

// A right-aligned column label of the pay template, its right edge at (x, y) of the picture.
CMobShadowLabelBMFont* AddColumn(CMobSprite* page, const std::string& text, const eng::Color3B& color,
                                 float x, float y, float scale) {
    CMobShadowLabelBMFont* label =
        CMobShadowLabelBMFont::create(text.c_str(), MobPath(g_szAppFontDir, "hatten_white_36.fnt"));
    // A label that can't be made comes back as null, which DrawPayTemplate turns into its own
    // failure.
    if (!label) return nullptr;
    label->setAlignment(eng::TextAlignment::Right);
    label->setColor(color);
    // Anchored at the middle of the right edge, a block of lines grows to the left and equally up
    // and down, so the counts and pays of one slot stay level with its symbol.
    label->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
    label->setPosition(x, y);
    label->setScale(scale);
    page->addChild(label, 1);
    return label;
}

}  // namespace

// Draws one symbol centred at (x, y) of the picture. An id outside 1 to 32, including the 0 used
// for "no symbol", draws nothing and reports nothing, so callers needn't check ids first.
void CSceneHelp::DrawSymbol(CMobSprite* pPage, int nSymbol, float x, float y, float scale) {
    if (!m_pSymbols || nSymbol < 1 || nSymbol > kMaxSymbols) return;
    const sSymbolInfo& info = m_pSymbols[nSymbol - 1];
    if (!info.pAnimFile) return;
    CMobSpriteSheet* animation = CreateAnimation(info.pAnimFile, false, false);
    if (!animation) return;  // a missing animation is passed over
    animation->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    animation->setPosition(x, y);
    // Three factors multiply here: the template's own scale, the symbol's scale from the table and
    // the screen's global scale.
    animation->setScale(scale * info.fScale * m_fGlobalScale);
    pPage->addChild(animation, 1);
}

// Fills one row: wilds from the left at x 256 in steps of 230.4, scatter and bonus at fixed places
// further right.
void CSceneHelp::DrawSpecialTemplate(CMobSprite* pPage, const sMobPaytableData& paytable) {
    constexpr float kY = 107.0f;
    float x = 256.0f;
    for (int wild : paytable.nWildSymbol) {
        // An empty entry is skipped before x moves, so wilds close up: with entries 0 and 5,
        // symbol 5 still stands at 256.
        if (wild == 0) continue;
        DrawSymbol(pPage, wild, x, kY, kSpecialScale);
        x += 230.4f;
    }
    const int scatter = paytable.nScatterSymbol, bonus = paytable.nBonusSymbol;
    // Two symbols stand 230.4 apart around x 768; a single one takes that midpoint itself.
    if (scatter && bonus) {
        DrawSymbol(pPage, scatter, 652.8f, kY, kSpecialScale);
        DrawSymbol(pPage, bonus, 883.2f, kY, kSpecialScale);
    } else if (scatter || bonus) {
        DrawSymbol(pPage, scatter ? scatter : bonus, 768.0f, kY, kSpecialScale);
    }
}

// Works in two passes: it first gathers the line pays by symbol and count, then gives each paying
// symbol the next free grid slot. It returns false as soon as a label can't be made, and what was
// added before that stays on the page.
bool CSceneHelp::DrawPayTemplate(CMobSprite* pPage, const sMobPaytableData& paytable) {
    // Clamped to 0 to 32 because the count indexes the rows of the local pay table.
    const int numDisplay = paytable.nNumDisplaySymbols < 0    ? 0
                           : paytable.nNumDisplaySymbols > 32 ? 32
                                                              : paytable.nNumDisplaySymbols;
    // pays[d][n]: the pay of display symbol d on n leading reels; a later record overwrites an earlier.
    int pays[32][kMaxCount + 1] = {};
    const int numRecords = paytable.nNumRecords < 0                     ? 0
                           : paytable.nNumRecords > MOB_MAX_PAY_RECORDS ? MOB_MAX_PAY_RECORDS
                                                                        : paytable.nNumRecords;
    for (int r = 0; r < numRecords; ++r) {
        const sMobPayRecord& record = paytable.sRecord[r];
        if (record.nType != PAY_TYPE_LINE) continue;
        // The first reel's symbol decides whose pay this is; a record whose first symbol isn't on
        // the display list is dropped.
        const int symbol = record.nReelSymbol[0];
        for (int d = 0; d < numDisplay; ++d) {
            if (paytable.nDisplaySymbol[d] != symbol) continue;
            // Counts the unbroken run from the first reel: 4, 4, 4, 0 gives 3. The match above
            // makes the run at least 1.
            int count = 0;
            while (count < kMaxCount && record.nReelSymbol[count] == symbol) ++count;
            pays[d][count] = record.nPay;
            // Stopping at the first match means a symbol listed twice keeps its pays in the first
            // entry only, and the second takes no slot.
            break;
        }
    }

    int slot = 0;
    for (int d = 0; d < numDisplay && slot < kHelpPayGridSlots; ++d) {
        std::string counts, values;
        // Runs from the longest count down, adding a line to both strings together so that each
        // pay stands beside its count.
        for (int n = kMaxCount; n >= 1; --n) {
            if (pays[d][n] == 0) continue;
            counts += "x" + std::to_string(n) + "\n";
            values += std::to_string(pays[d][n]) + "\n";
        }
        if (counts.empty()) continue;  // a symbol without pays takes no slot
        // Without the last newline the blocks carry no empty line that could upset their vertical
        // centring.
        counts.pop_back();
        values.pop_back();

        // Slots fill row by row: slot 4 is row 1, column 1, so its symbol stands at x 432 and y
        // 394.
        const int row = slot / kGridColumns, column = slot % kGridColumns;
        const float y = kPictureHeight - (78.0f + 157.0f * static_cast<float>(row));
        DrawSymbol(pPage, paytable.nDisplaySymbol[d], 89.0f + 343.0f * static_cast<float>(column), y,
                   kSymbolScale);
        m_pPaySlotCounts[slot] = AddColumn(pPage, counts, kCountColor,
                                           200.0f + 343.0f * static_cast<float>(column), y, m_fGlobalScale);
        m_pPaySlotPays[slot] = AddColumn(pPage, values, eng::Color3B::white(),
                                         324.0f + 343.0f * static_cast<float>(column), y, m_fGlobalScale);
        if (!m_pPaySlotCounts[slot] || !m_pPaySlotPays[slot]) return false;
        m_nPaySlotSymbol[slot] = paytable.nDisplaySymbol[d];
        // Only a filled slot advances the number, which keeps the grid free of gaps; once the
        // slots run out, further symbols are left out.
        ++slot;
    }
    return true;
}
