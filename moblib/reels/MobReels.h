// The spinning reels of a machine: each reel's live strip, a pixel offset along
// it and a small state machine (start delay, spin, settle, bounce). The visible
// symbols are drawn by visiting the symbol table's shared animations inside
// this node's draw; a spin's stops go into the shared symbol grid as soon as
// it starts.
#pragma once

#include <cstdint>
#include <vector>

#include "moblib/reels/MobReelGlobals.h"
#include "moblib/sprites/MobSprite.h"
#include "platform/engine/Node.h"
#include "slot/LSMachineData.h"
#include "slot/MathModel.h"

namespace eng {
class Renderer;
}

// States of one reel.
enum eMobReelState {
    MOB_REEL_STOPPED = 0,
    MOB_REEL_START_DELAY = 1,
    MOB_REEL_SPINNING = 2,
    MOB_REEL_SETTLING = 3,
    MOB_REEL_BOUNCING = 4,
};

// One reel's record.
struct sMobReelRecord {
    int32_t nIndex = 0;
    int32_t nSpeed = 0;  // pixels per 1/30 s; the sign is the direction
    float fSpinDuration = 0.0f;
    int32_t nX = 0;  // design units: the reel's centre
    int32_t nY = 0;  // design units from the top: the centre of the top row
    bool bStopped = false;
    bool bStoppedThisFrame = false;  // cleared once the reel has been drawn
    int32_t nState = MOB_REEL_STOPPED;
    int32_t nSettleSpeed = 0;
    int32_t nDirection = 0;
    int32_t* pStrip = nullptr;  // into MobLib::g_nReelTable
    int32_t nLastPosition = 0;
    int32_t nStripHeight = 0;   // strip length x symbol height, pixels
    uint32_t uOffset = 0;       // the offset below, truncated
    float fOffset = 0.0f;       // pixel position along the strip; k x height shows position k on top
    int32_t nDisplayNudge = 0;  // added to the offset while drawing only
    int32_t nBounceSpeed = 15;
    float fSettleDistance = 0.0f;
    float fCurrentDuration = 0.0f;
    float fTimer = 0.0f;
    int32_t nSpinSpeed = 0;
    float fSettleTravel = 0.0f;
    uint8_t nBounceDistance = 58;
    int32_t nStop = 0;
    float fStartDelay = 0.0f;
    bool bInstantStart = false;
};

class CMobReels : public eng::Node {
public:
    // The node for a model and its symbol table: nReels reels of nRows visible
    // rows, the first reel's centre at nFirstReelX, the top row's centre at
    // nFirstRowY (design units from the top), reels nSpacing apart, symbols
    // nSymbolHeight tall; nSpeed pixels per 1/30 s (its sign is the
    // direction); reel i spins fDuration + i x fDurationStep seconds. Null
    // when the model has no active reel set with a strip for every reel, or
    // the counts are outside 1 to 7 reels and 1 to 6 rows.
    static CMobReels* createWithSymbols(CMobMathModel* pModel, sSymbolInfo* pSymbols, int nReels, int nRows,
                                        int nFirstReelX, int nFirstRowY, int nSpacing, int nSymbolHeight,
                                        int nSpeed, float fDuration, float fDurationStep);
    ~CMobReels() override;

    // Starts a reel towards a stop; the grid shows the stop's symbols at once.
    void StartReel(int nReel, int nStop, bool bInstant);
    // Ask reels to stop as soon as they can: they settle at the next boundary.
    void StopReel(int nReel);
    void StopAllReels();
    // Shortens the remaining spins, keeping a stagger of (step - 0.1) s.
    void DelayedStopAllReels();
    // Jump to the stop, restoring a strip that is being restored.
    void InstantStopReel(int nReel);
    void InstantStopAllReels();
    bool IsReelStopped(int nReel) const;
    bool AreAllReelStopped() const;
    // Set once a reel comes to rest; cleared after the reel's next draw.
    bool IsReelStoppedThisFrame(int nReel) const;
    // Reel i spins fDuration + i x step from the next start.
    void SetSpinDuration(float fDuration);
    // Shows a stop directly, the reel at rest; a stop outside 0 to the last
    // position is ignored. The grid follows.
    void SetReelStop(int nReel, int nStop);
    // Step a reel's stop by one, wrapping round the strip.
    void SetNextReelStop(int nReel);
    void SetPreviousReelStop(int nReel);
    // Writes MobLib::g_bSymbolGridVisible.
    void SetReelRowVisible(int nReel, int nRow, bool bVisible);
    // Shows each cover as MobLib::g_bSymbolCoverVisible says.
    void UpdateSymbolCovers();
    // Does nothing.
    void SetSymbolCovers(bool bVisible);
    // Copies the active reel set's strips into MobLib::g_nReplaceReelTable.
    void ResetReplaceTable();
    // Does nothing here: the reels keep no texture of their own.
    void ResetReelsTexture();

    // Manual reel mode: the stop a reel takes on the next spin instead of a
    // random one. False (nothing kept) outside the reel or its strip.
    bool SetManualStop(int nReel, int nStop);
    int GetManualStop(int nReel) const;

    // What the machine scene reads.
    int GetNumReels() const { return m_nNumReels; }
    int GetNumRows() const { return m_nRows; }
    int GetFirstReelX() const { return m_nFirstReelX; }
    int GetFirstRowY() const { return m_nFirstRowY; }
    int GetReelSpacing() const { return m_nReelSpacing; }
    int GetSymbolHeight() const { return m_nSymbolHeight; }
    int GetNumSymbols() const { return m_nNumSymbols; }
    // The stop a reel shows or is heading for; 0 outside the reels.
    int GetReelStop(int nReel) const;
    int GetReelLastPosition(int nReel) const;
    // The reel's speed; its sign is the direction of its next start. Free
    // spins negate reels 1, 3 and 5 for one start.
    int GetReelSpeed(int nReel) const;
    void SetReelSpeed(int nReel, int nSpeed);
    // Direction of the running or last spin: -1 symbols move down, +1 up.
    int GetReelDirection(int nReel) const;
    // The record of a reel, or null outside the reels.
    const sMobReelRecord* GetReel(int nReel) const;
    CMobSprite* GetCover(int nReel, int nRow) const;

    // Slots added to the engine node.
    virtual void DrawReel(int nReel);
    virtual void DrawSymbol(int nReel, int nRow);
    virtual void DrawAllReels();
    virtual void ProcessAllReels(float dt);
    virtual void ProcessReel(int nReel, float dt);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(eng::Renderer& renderer) override;

private:
    CMobReels() = default;
    bool initWithSymbols(CMobMathModel* pModel, sSymbolInfo* pSymbols, int nReels, int nRows, int nFirstReelX,
                         int nFirstRowY, int nSpacing, int nSymbolHeight, int nSpeed, float fDuration,
                         float fDurationStep);
    sMobReelRecord* Reel(int nReel);
    int StripLength(const sMobReelRecord& reel) const { return reel.nLastPosition + 1; }
    void SetOffset(sMobReelRecord& reel, float fOffset);
    // Moves the offset by fMove pixels; true when a symbol boundary was crossed,
    // with *pBoundary the boundary crossed (wrapped into the strip).
    bool MoveOffset(sMobReelRecord& reel, float fMove, float* pBoundary);
    void SetStopped(sMobReelRecord& reel);
    void WriteGrid(const sMobReelRecord& reel);
    void RestoreHiddenPositions(sMobReelRecord& reel);
    // Draws strip position k - 1 below the top one (k from 1 to 5) of a reel.
    void DrawPosition(const sMobReelRecord& reel, int k, float fOffset);
    void HideSymbols();

    int32_t m_nRows = 0;
    int32_t m_nFirstReelX = 0;
    int32_t m_nFirstRowY = 0;
    int32_t m_nReelSpacing = 0;
    int32_t m_nSymbolHeight = 0;
    float m_fBaseDuration = 0.0f;
    float m_fDurationStep = 0.0f;
    CMobMathModel* m_pMathModel = nullptr;  // not owned
    std::vector<sMobReelRecord> m_reels;
    int32_t m_nNumReels = 0;
    int32_t m_nNumSymbols = 0;
    sSymbolInfo* m_pSymbolInfo = nullptr;  // not owned; the animations are children of this node
    eng::RefPtr<CMobSprite> m_pCovers[MOB_MAX_REELS][MOB_MAX_ROWS];
    int32_t m_nManualStop[MOB_MAX_REELS] = {};
    eng::Renderer* m_pRenderer = nullptr;  // set only while drawing
};
