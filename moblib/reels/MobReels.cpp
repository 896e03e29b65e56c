/*
 * Moves the slot reels and draws their symbols. StartReel fixes the stop and writes the final
 * symbols to the shared grid; update then takes each reel through start delay, spin, settling and
 * an optional bounce until it is marked stopped, and draw paints the strip positions at the
 * current offset. An offset is a distance along the strip, on which position p begins at p times
 * the symbol height. The strips, grid and visibility flags are MobLib globals, so code outside the
 * class can change what is drawn.
 */
#include "moblib/reels/MobReels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "moblib/MobLibGlobals.h"
#include "moblib/reels/MobSymbolHighlight.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobDesignSpace.h"
#include "platform/engine/Director.h"

namespace {

// Longest frame a reel moves by, so that a stalled frame never throws a reel past its stop.
constexpr float kMaxFrameTime = 1.0f / 30.0f;
// Speeds are pixels per 1/30 s.
constexpr float kSpeedUnitsPerSecond = 30.0f;
// Strip positions drawn per reel, from the top one down.
constexpr int kDrawnPositions = 5;
// Seconds between the starts of neighbouring reels.
constexpr float kStartDelayStep = 0.1f;

// fmod keeps the sign of its input, so negatives are lifted by one period: -30 with period 1000
// gives 970. The result lies in [0, period).
float Wrap(float fValue, int nPeriod) {
    if (nPeriod <= 0) return 0.0f;
    const float fPeriod = static_cast<float>(nPeriod);
    float f = std::fmod(fValue, fPeriod);
    if (f < 0.0f) f += fPeriod;
    if (f >= fPeriod) f -= fPeriod;  // a tiny negative value can round up to the period
    return f;
}

int Round(float f) {
    return static_cast<int>(std::floor(f + 0.5f));
}

// Copies one strip up to its terminating 0 (at most a full strip) and clears
// the rest; returns the copied length.
int CopyStrip(const int32_t* pFrom, int32_t* pTo) {
    int nLength = 0;
    while (nLength < MOB_MAX_REEL_LENGTH && pFrom[nLength] != 0) ++nLength;
    std::copy(pFrom, pFrom + nLength, pTo);
    std::fill(pTo + nLength, pTo + MOB_MAX_REEL_LENGTH, 0);
    return nLength;
}

}  // namespace

CMobReels* CMobReels::createWithSymbols(CMobMathModel* pModel, sSymbolInfo* pSymbols, int nReels, int nRows,
                                        int nFirstReelX, int nFirstRowY, int nSpacing, int nSymbolHeight,
                                        int nSpeed, float fDuration, float fDurationStep) {
    CMobReels* pReels = new CMobReels();
    if (!pReels->init() ||
        !pReels->initWithSymbols(pModel, pSymbols, nReels, nRows, nFirstReelX, nFirstRowY, nSpacing,
                                 nSymbolHeight, nSpeed, fDuration, fDurationStep)) {
        delete pReels;
        return nullptr;
    }
    pReels->autorelease();
    return pReels;
}

// The arguments and strips are checked before a reel setting or global is written, so a refused
// call leaves the live tables as they were. The height must be at least 1 because offsets are
// divided by it; the sign of nSpeed gives the direction.
bool CMobReels::initWithSymbols(CMobMathModel* pModel, sSymbolInfo* pSymbols, int nReels, int nRows,
                                int nFirstReelX, int nFirstRowY, int nSpacing, int nSymbolHeight, int nSpeed,
                                float fDuration, float fDurationStep) {
    if (!pModel || !pSymbols || nReels < 1 || nReels > MOB_MAX_REELS || nRows < 1 || nRows > MOB_MAX_ROWS ||
        nSymbolHeight < 1 || nSpeed == 0)
        return false;
    const SMobReelData* pSet = pModel->GetActiveReelData();
    if (!pSet) return false;
    // Every reel needs a strip: an empty one has no position to stop at.
    for (int i = 0; i < nReels; ++i)
        if (pSet->nStrip[i][0] == 0) return false;

    m_pMathModel = pModel;
    m_pSymbolInfo = pSymbols;
    m_nNumReels = nReels;
    m_nRows = nRows;
    m_nFirstReelX = nFirstReelX;
    m_nFirstRowY = nFirstRowY;
    m_nReelSpacing = nSpacing;
    m_nSymbolHeight = nSymbolHeight;
    m_fBaseDuration = fDuration;
    m_fDurationStep = fDurationStep;
    m_nNumSymbols = std::clamp(pModel->GetNumSymbols(), 0, LS_NUM_SYMBOL_SLOTS);

    // 1. The node covers the window.
    setContentSize(eng::Director::instance().getWinSize());

    // 2. One hidden half-dark cover per cell, above the symbols.
    for (int i = 0; i < m_nNumReels; ++i)
        for (int r = 0; r < m_nRows; ++r) {
            // Half a cell is taken off because the given coordinates are cell centres: first X 200
            // with spacing 160 puts the cover of reel 1 at 200 + 160 - 80 = 280.
            const int nCellX = nFirstReelX + i * nSpacing - nSpacing / 2;
            const int nCellY = nFirstRowY + r * nSymbolHeight - nSymbolHeight / 2;
            CMobSprite* pCover =
                CMobSprite::CreateTexture(nCellX, nCellY, nSpacing, nSymbolHeight, 0, 0, 0, 128);
            pCover->setVisible(false);
            addChild(pCover, 1);
            m_pCovers[i][r] = pCover;
        }

    // 3. The symbol animations live here, hidden; the draw shows them cell by cell.
    for (int s = 0; s < m_nNumSymbols; ++s) {
        CMobSpriteSheet* pAnim = m_pSymbolInfo[s].pAnimation;
        if (!pAnim || pAnim->getParent()) continue;
        pAnim->setVisible(false);
        addChild(pAnim, -1);
    }

    // 4 and 5. The reel records and the live strips.
    m_reels.resize(static_cast<size_t>(m_nNumReels));
    for (int i = 0; i < m_nNumReels; ++i) {
        sMobReelRecord& reel = m_reels[static_cast<size_t>(i)];
        const int nLength = CopyStrip(pSet->nStrip[i], MobLib::g_nReelTable[i]);
        CopyStrip(pSet->nStrip[i], MobLib::g_nReplaceReelTable[i]);
        reel.nIndex = i;
        reel.nSpeed = nSpeed;
        // Later reels spin longer: with duration 1.0 and step 0.3, reel 2 spins for 1.6 s, after a
        // start delay of 0.2 s.
        reel.fSpinDuration = fDuration + static_cast<float>(i) * fDurationStep;
        reel.nX = nFirstReelX + i * nSpacing;
        reel.nY = nFirstRowY;
        reel.nSettleSpeed = std::abs(nSpeed);
        reel.nDirection = nSpeed < 0 ? -1 : 1;
        reel.pStrip = MobLib::g_nReelTable[i];
        reel.nLastPosition = nLength - 1;
        reel.nStripHeight = nLength * nSymbolHeight;
        reel.nSpinSpeed = std::abs(nSpeed);
        reel.fStartDelay = static_cast<float>(i) * kStartDelayStep;
    }

    // 6. Every symbol shows, no cover, nothing being restored.
    for (int i = 0; i < MOB_MAX_REELS; ++i) {
        MobLib::g_bReplaceReel[i] = false;
        for (int r = 0; r < MOB_MAX_ROWS; ++r) {
            MobLib::g_bSymbolGridVisible[i][r] = true;
            MobLib::g_bSymbolCoverVisible[i][r] = false;
        }
    }
    return true;
}

CMobReels::~CMobReels() {
    // A newer node may have taken the pointer already; that one must stay.
    if (MobLib::g_pReels == this) MobLib::g_pReels = nullptr;
}

sMobReelRecord* CMobReels::Reel(int nReel) {
    if (nReel < 0 || nReel >= m_nNumReels) return nullptr;
    return &m_reels[static_cast<size_t>(nReel)];
}

const sMobReelRecord* CMobReels::GetReel(int nReel) const {
    if (nReel < 0 || nReel >= m_nNumReels) return nullptr;
    return &m_reels[static_cast<size_t>(nReel)];
}

// Offsets are set through here so that fOffset stays in [0, strip height) and uOffset, its whole
// part, stays in step.
void CMobReels::SetOffset(sMobReelRecord& reel, float fOffset) {
    reel.fOffset = Wrap(fOffset, reel.nStripHeight);
    reel.uOffset = static_cast<uint32_t>(reel.fOffset);
}

// Returns true when the move passes from one symbol to another. With h 100, 250 + 60 goes from
// index 2 to 3 and reports boundary 300, while 250 - 60 goes from 2 to 1 and reports 200.
bool CMobReels::MoveOffset(sMobReelRecord& reel, float fMove, float* pBoundary) {
    const float h = static_cast<float>(m_nSymbolHeight);
    const float fFrom = reel.fOffset;
    const float fTo = fFrom + fMove;
    // The indexes come from unwrapped offsets. On a strip 1000 high with h 100, 950 + 60 = 1010
    // goes from 9 to 10, so passing the strip's end counts as a crossing and its boundary is
    // reported as 0.
    const float fFromIndex = std::floor(fFrom / h);
    const float fToIndex = std::floor(fTo / h);
    SetOffset(reel, fTo);
    if (fFromIndex == fToIndex) return false;
    // Moving up the strip the boundary passed is the one at or below the new
    // offset; moving down it is the one above it (which may be the one just left).
    if (pBoundary) *pBoundary = Wrap(std::max(fFromIndex, fToIndex) * h, reel.nStripHeight);
    return true;
}

// Reached by motion alone. InstantStopReel and SetReelStop do not set bStoppedThisFrame, so
// IsReelStoppedThisFrame does not report their stops.
void CMobReels::SetStopped(sMobReelRecord& reel) {
    reel.nState = MOB_REEL_STOPPED;
    reel.bStopped = true;
    reel.bStoppedThisFrame = true;
}

void CMobReels::WriteGrid(const sMobReelRecord& reel) {
    const int nLength = StripLength(reel);
    for (int r = 0; r < MOB_MAX_ROWS; ++r)
        MobLib::g_nSymbolGrid[reel.nIndex][r] = reel.pStrip[(reel.nStop + r) % nLength];
}

// The grid holds the result from this moment, before the reel moves, so it can be read while the
// reel spins. The reel starts from its present offset. nStop is wrapped, so on a strip of 20 both
// -1 and 39 mean 19.
void CMobReels::StartReel(int nReel, int nStop, bool bInstant) {
    sMobReelRecord* pReel = Reel(nReel);
    if (!pReel) return;
    sMobReelRecord& reel = *pReel;
    const int nLength = StripLength(reel);
    // A stop outside the strip is taken round it, so the grid never reads outside the strip.
    reel.nStop = ((nStop % nLength) + nLength) % nLength;
    reel.nState = MOB_REEL_START_DELAY;
    reel.bStopped = false;
    reel.bStoppedThisFrame = false;
    reel.fSettleTravel = 0.0f;
    reel.bInstantStart = bInstant;
    reel.nSettleSpeed = std::abs(reel.nSpeed);
    reel.nSpinSpeed = std::abs(reel.nSpeed);
    reel.nDirection = reel.nSpeed < 0 ? -1 : 1;
    // A copy, so SetSpinDuration during a spin does not change when this spin ends by itself.
    reel.fCurrentDuration = reel.fSpinDuration;
    reel.fTimer = 0.0f;
    WriteGrid(reel);
}

// Does not halt the reel at once: with its timer at the full duration, a spinning reel begins to
// settle at the next symbol boundary.
void CMobReels::StopReel(int nReel) {
    sMobReelRecord* pReel = Reel(nReel);
    if (!pReel) return;
    pReel->fTimer = pReel->fSpinDuration;
    // Left in the start delay, the reel would take the raised timer for an elapsed delay, reset it
    // to 0 and spin its whole time.
    if (pReel->nState == MOB_REEL_START_DELAY) pReel->nState = MOB_REEL_SPINNING;
}

void CMobReels::StopAllReels() {
    for (int i = 0; i < m_nNumReels; ++i) StopReel(i);
}

// Ends the spin early but keeps the reels stopping one after another. A settling reel is stopped
// outright and a bouncing one finishes by itself.
void CMobReels::DelayedStopAllReels() {
    for (int i = 0; i < m_nNumReels; ++i) {
        sMobReelRecord& reel = m_reels[static_cast<size_t>(i)];
        if (reel.bStopped) continue;
        switch (reel.nState) {
        case MOB_REEL_SETTLING:
            InstantStopReel(i);
            break;
        case MOB_REEL_START_DELAY:
        case MOB_REEL_SPINNING:
            reel.nState = MOB_REEL_SPINNING;
            // Leaves reel i at most (step - 0.1) * i seconds: with step 0.3, reels 0, 1 and 2 have
            // 0, 0.2 and 0.4 s left. The max keeps a reel that is further along from being set
            // back.
            reel.fTimer = std::max(reel.fTimer, reel.fCurrentDuration - (m_fDurationStep - kStartDelayStep) *
                                                                            static_cast<float>(reel.nIndex));
            break;
        default:
            break;
        }
    }
}

void CMobReels::InstantStopReel(int nReel) {
    sMobReelRecord* pReel = Reel(nReel);
    if (!pReel) return;
    SetOffset(*pReel, static_cast<float>(pReel->nStop * m_nSymbolHeight));
    pReel->nState = MOB_REEL_STOPPED;
    pReel->bStopped = true;
    // A pending restore is finished in one go, cells in view included; RestoreHiddenPositions
    // would wait for those to scroll out.
    if (MobLib::g_bReplaceReel[nReel]) {
        std::copy(MobLib::g_nReplaceReelTable[nReel],
                  MobLib::g_nReplaceReelTable[nReel] + StripLength(*pReel), pReel->pStrip);
        MobLib::g_bReplaceReel[nReel] = false;
    }
}

void CMobReels::InstantStopAllReels() {
    for (int i = 0; i < m_nNumReels; ++i) InstantStopReel(i);
}

bool CMobReels::IsReelStopped(int nReel) const {
    const sMobReelRecord* pReel = GetReel(nReel);
    return pReel && pReel->bStopped;
}

bool CMobReels::AreAllReelStopped() const {
    for (const sMobReelRecord& reel : m_reels)
        if (!reel.bStopped) return false;
    return true;
}

bool CMobReels::IsReelStoppedThisFrame(int nReel) const {
    const sMobReelRecord* pReel = GetReel(nReel);
    return pReel && pReel->bStoppedThisFrame;
}

void CMobReels::SetSpinDuration(float fDuration) {
    for (sMobReelRecord& reel : m_reels)
        reel.fSpinDuration = fDuration + static_cast<float>(reel.nIndex) * m_fDurationStep;
}

// Places the reel without a spin and rewrites the grid. Unlike StartReel, it ignores a stop
// outside the strip instead of wrapping it.
void CMobReels::SetReelStop(int nReel, int nStop) {
    sMobReelRecord* pReel = Reel(nReel);
    if (!pReel || nStop < 0 || nStop > pReel->nLastPosition) return;
    pReel->nStop = nStop;
    SetOffset(*pReel, static_cast<float>(nStop * m_nSymbolHeight));
    pReel->nState = MOB_REEL_STOPPED;
    pReel->bStopped = true;
    WriteGrid(*pReel);
}

void CMobReels::SetNextReelStop(int nReel) {
    const sMobReelRecord* pReel = GetReel(nReel);
    if (!pReel) return;
    SetReelStop(nReel, pReel->nStop >= pReel->nLastPosition ? 0 : pReel->nStop + 1);
}

void CMobReels::SetPreviousReelStop(int nReel) {
    const sMobReelRecord* pReel = GetReel(nReel);
    if (!pReel) return;
    SetReelStop(nReel, pReel->nStop <= 0 ? pReel->nLastPosition : pReel->nStop - 1);
}

void CMobReels::SetReelRowVisible(int nReel, int nRow, bool bVisible) {
    if (nReel < 0 || nReel >= MOB_MAX_REELS || nRow < 0 || nRow >= MOB_MAX_ROWS) return;
    MobLib::g_bSymbolGridVisible[nReel][nRow] = bVisible;
}

void CMobReels::UpdateSymbolCovers() {
    for (int i = 0; i < m_nNumReels; ++i)
        for (int r = 0; r < m_nRows; ++r)
            if (m_pCovers[i][r]) m_pCovers[i][r]->setVisible(MobLib::g_bSymbolCoverVisible[i][r]);
}

void CMobReels::SetSymbolCovers(bool) {}

// Takes the strips of the set active now. The live strips are untouched; they follow once
// g_bReplaceReel is set for a reel.
void CMobReels::ResetReplaceTable() {
    const SMobReelData* pSet = m_pMathModel ? m_pMathModel->GetActiveReelData() : nullptr;
    if (!pSet) return;
    for (int i = 0; i < m_nNumReels; ++i) CopyStrip(pSet->nStrip[i], MobLib::g_nReplaceReelTable[i]);
}

void CMobReels::ResetReelsTexture() {}

bool CMobReels::SetManualStop(int nReel, int nStop) {
    const sMobReelRecord* pReel = GetReel(nReel);
    if (!pReel || nStop < 0 || nStop > pReel->nLastPosition) return false;
    m_nManualStop[nReel] = nStop;
    return true;
}

int CMobReels::GetManualStop(int nReel) const {
    return GetReel(nReel) ? m_nManualStop[nReel] : 0;
}

int CMobReels::GetReelStop(int nReel) const {
    const sMobReelRecord* pReel = GetReel(nReel);
    return pReel ? pReel->nStop : 0;
}

int CMobReels::GetReelLastPosition(int nReel) const {
    const sMobReelRecord* pReel = GetReel(nReel);
    return pReel ? pReel->nLastPosition : 0;
}

int CMobReels::GetReelSpeed(int nReel) const {
    const sMobReelRecord* pReel = GetReel(nReel);
    return pReel ? pReel->nSpeed : 0;
}

// Takes effect at the next StartReel, which copies the size into the spin and settle speeds and
// the sign into the direction.
void CMobReels::SetReelSpeed(int nReel, int nSpeed) {
    sMobReelRecord* pReel = Reel(nReel);
    // A reel without speed could never reach a boundary, so it would never stop.
    if (pReel && nSpeed != 0) pReel->nSpeed = nSpeed;
}

int CMobReels::GetReelDirection(int nReel) const {
    const sMobReelRecord* pReel = GetReel(nReel);
    return pReel ? pReel->nDirection : 0;
}

CMobSprite* CMobReels::GetCover(int nReel, int nRow) const {
    if (nReel < 0 || nReel >= m_nNumReels || nRow < 0 || nRow >= m_nRows) return nullptr;
    return m_pCovers[nReel][nRow].get();
}

// ---- per-frame motion ------------------------------------------------------------------------

void CMobReels::onEnter() {
    eng::Node::onEnter();
    scheduleUpdate();
}

void CMobReels::onExit() {
    unscheduleUpdate();
    eng::Node::onExit();
}

void CMobReels::update(float dt) {
    ProcessAllReels(dt);
}

void CMobReels::ProcessAllReels(float dt) {
    for (int i = 0; i < m_nNumReels; ++i) {
        ProcessReel(i, dt);
        if (MobLib::g_bReplaceReel[i]) RestoreHiddenPositions(m_reels[static_cast<size_t>(i)]);
    }
}

void CMobReels::ProcessReel(int nReel, float dt) {
    sMobReelRecord* pReel = Reel(nReel);
    if (!pReel) return;
    sMobReelRecord& reel = *pReel;
    // The cap also limits travel: speed 40 moves 20 in 1/60 s and 40 in 1/30 s or longer. The
    // timers use the same dt, so a slow frame stretches the spin rather than skipping part of it.
    dt = std::clamp(dt, 0.0f, kMaxFrameTime);
    const float h = static_cast<float>(m_nSymbolHeight);
    const float fDirection = static_cast<float>(reel.nDirection);

    switch (reel.nState) {
    case MOB_REEL_START_DELAY:
        if (reel.fStartDelay == 0.0f || reel.bInstantStart) {
            reel.nState = MOB_REEL_SPINNING;
        } else {
            reel.fTimer += dt;
            if (reel.fTimer >= reel.fStartDelay) {
                // The same timer goes on to measure the spin, which must count from 0.
                reel.fTimer = 0.0f;
                reel.nState = MOB_REEL_SPINNING;
            }
        }
        break;

    case MOB_REEL_SPINNING: {
        reel.fTimer += dt;
        float fBoundary = 0.0f;
        const bool bCrossed = MoveOffset(
            reel, fDirection * static_cast<float>(reel.nSpinSpeed) * dt * kSpeedUnitsPerSecond, &fBoundary);
        // Crossings before the time is up are ignored; the spin ends at the first symbol boundary
        // passed from then on.
        if (reel.fTimer < reel.fCurrentDuration) break;
        reel.fTimer = reel.fCurrentDuration;
        if (!bCrossed) break;
        SetOffset(reel, fBoundary);
        reel.fSettleTravel = 0.0f;
        reel.fCurrentDuration = 0.0f;
        // For 3 rows of height 100 and a bounce of 20, the reel travels 320 before settling ends.
        reel.fSettleDistance = h * static_cast<float>(m_nRows) + static_cast<float>(reel.nBounceDistance);
        reel.nState = MOB_REEL_SETTLING;
        break;
    }

    case MOB_REEL_SETTLING: {
        const float fMove = fDirection * static_cast<float>(reel.nSettleSpeed) * dt * kSpeedUnitsPerSecond;
        MoveOffset(reel, fMove, nullptr);
        reel.fSettleTravel += fMove;
        // Travel is negative when the reel moves down the strip, hence the absolute value. It
        // decides when settling ends; where the reel ends comes from nStop below.
        if (std::fabs(reel.fSettleTravel) < reel.fSettleDistance) break;
        // Past the stop by the bounce distance, on the side the reel moves to.
        const float fOvershoot = fDirection * static_cast<float>(reel.nBounceDistance);
        // With stop 5, height 100 and bounce 20 the offset becomes 520 for direction 1 and 480 for
        // -1.
        SetOffset(reel, static_cast<float>(reel.nStop) * h + fOvershoot);
        if (reel.nBounceSpeed != 0 && reel.nBounceDistance != 0)
            reel.nState = MOB_REEL_BOUNCING;
        else
            SetStopped(reel);
        break;
    }

    case MOB_REEL_BOUNCING: {
        float fBoundary = 0.0f;
        // Moves back against the direction until the stop's boundary is crossed: 505 to 495
        // crosses 500. This finds the right stop only while the bounce distance is less than one
        // symbol height and the bounce speed is positive; from 620 the first boundary would be
        // 600.
        if (MoveOffset(reel, -fDirection * static_cast<float>(reel.nBounceSpeed) * dt * kSpeedUnitsPerSecond,
                       &fBoundary)) {
            SetOffset(reel, fBoundary);
            SetStopped(reel);
        }
        break;
    }

    default:
        break;
    }
}

void CMobReels::RestoreHiddenPositions(sMobReelRecord& reel) {
    const int i = reel.nIndex;
    const int nLength = StripLength(reel);
    const int nTop = static_cast<int>(std::floor(reel.fOffset / static_cast<float>(m_nSymbolHeight)));
    for (int p = 0; p < nLength; ++p) {
        // Distance below the top cell, counted round the strip: with length 20, nTop 18 and 3
        // rows, positions 18, 19 and 0 are kept, and position 1, at distance 3, is copied.
        const int nBelowTop = ((p - nTop) % nLength + nLength) % nLength;
        if (nBelowTop < m_nRows) continue;  // may be on screen
        reel.pStrip[p] = MobLib::g_nReplaceReelTable[i][p];
    }
    // The flag stays set until the whole strip equals the model's active one, so a standing reel
    // whose cells in view still differ is checked again each frame.
    const SMobReelData* pSet = m_pMathModel->GetActiveReelData();
    if (pSet && std::equal(reel.pStrip, reel.pStrip + nLength, pSet->nStrip[i]))
        MobLib::g_bReplaceReel[i] = false;
}

// ---- drawing -------------------------------------------------------------------------------

void CMobReels::draw(eng::Renderer& renderer) {
    // Held for this draw alone. DrawSymbol called at another time sets the sheet up but paints
    // nothing.
    m_pRenderer = &renderer;
    HideSymbols();
    DrawAllReels();
    // DrawPosition leaves each sheet as its last cell needed it; hidden again, none is left
    // showing as an ordinary child.
    HideSymbols();
    m_pRenderer = nullptr;
}

void CMobReels::HideSymbols() {
    for (int s = 0; s < m_nNumSymbols; ++s)
        if (CMobSpriteSheet* pAnim = m_pSymbolInfo[s].pAnimation) pAnim->setVisible(false);
}

void CMobReels::DrawAllReels() {
    for (int i = 0; i < m_nNumReels; ++i) {
        DrawReel(i);
        // Cleared after the reel is drawn, so the flag can be read from the update that stopped
        // the reel up to this point.
        m_reels[static_cast<size_t>(i)].bStoppedThisFrame = false;
    }
}

void CMobReels::DrawReel(int nReel) {
    const sMobReelRecord* pReel = GetReel(nReel);
    if (!pReel) return;
    const float fOffset =
        Wrap(pReel->fOffset + static_cast<float>(pReel->nDisplayNudge), pReel->nStripHeight);
    for (int k = 1; k <= kDrawnPositions; ++k) DrawPosition(*pReel, k, fOffset);
}

void CMobReels::DrawSymbol(int nReel, int nRow) {
    const sMobReelRecord* pReel = GetReel(nReel);
    if (!pReel || nRow < 0 || nRow >= kDrawnPositions) return;
    DrawPosition(*pReel, nRow + 1,
                 Wrap(pReel->fOffset + static_cast<float>(pReel->nDisplayNudge), pReel->nStripHeight));
}

void CMobReels::DrawPosition(const sMobReelRecord& reel, int k, float fOffset) {
    const int nLength = StripLength(reel);
    const float h = static_cast<float>(m_nSymbolHeight);
    const int nTop = static_cast<int>(std::floor(fOffset / h));
    // Strip symbols count from 1 and m_pSymbolInfo from 0, so symbol 3 uses entry 2. A 0 or a
    // number past the table draws nothing.
    const int s = reel.pStrip[(nTop + k - 1) % nLength];
    if (s < 1 || s > m_nNumSymbols) return;
    const sSymbolInfo& info = m_pSymbolInfo[s - 1];
    CMobSpriteSheet* pAnim = info.pAnimation;
    if (!pAnim) return;

    const int nRow = k - 1;
    bool bVisible = MobLib::g_bSymbolGridVisible[reel.nIndex][nRow];
    // Below the rows and the one partly in view, a symbol shows its plain look.
    const bool bBelowView = k > m_nRows + 1;
    const int n = bBelowView ? 0 : MobLib::g_nSymbolGridWinFrame[reel.nIndex][nRow];
    // These two types play their own frames, counter 0 giving frame 1. The others are styled by
    // scale, opacity and hiding. One sheet can serve several cells, so a property that an effect
    // does not set keeps its last value.
    if (pAnim->m_nAnimType == 1 || pAnim->m_nAnimType == 2) {
        pAnim->setFrame(n + 1);
    } else {
        if (bBelowView) pAnim->setFrame(1);
        const sMobSymbolHighlight effect = MobGetSymbolHighlight(info.nHighlightStyle, n);
        if (effect.bSetsVisibility && effect.bHidden) bVisible = false;
        if (effect.bSetsOpacity) pAnim->setOpacity(effect.nOpacity);
        if (effect.bSetsScale) {
            // Taking the vertical factor for the width keeps the art's proportions: at content
            // scales 1.5 and 1.2 both axes get 1.2.
            const bool bWidthByY = info.bScaleXByY || MobLib::g_bUseReelYScale;
            const float fBaseX =
                info.fScale * (bWidthByY ? MobLib::g_fContentScaleY : MobLib::g_fContentScaleX);
            const float fBaseY = info.fScale * MobLib::g_fContentScaleY;
            pAnim->setScaleX(effect.fScaleX * fBaseX);
            pAnim->setScaleY(effect.fScaleY * fBaseY);
        }
    }
    pAnim->setVisible(bVisible);

    // At offset 250 and height 100 nTop is 2, and row 0 lands at nY + 200 - 250 = nY - 50, half a
    // symbol above the first row.
    const float fDesignY =
        h * static_cast<float>(nTop) + static_cast<float>(reel.nY) + static_cast<float>(nRow) * h - fOffset;
    pAnim->setPosition(static_cast<float>(MobDesignScale(reel.nX, MobLib::g_fPosScaleX)),
                       static_cast<float>(MobLib::g_nHeight - Round(fDesignY * MobLib::g_fPosScaleY)));
    // Drawn at once with this node's transform, so the same animation can show in several cells.
    if (m_pRenderer && bVisible) pAnim->visit(*m_pRenderer, getWorldTransform());
}
