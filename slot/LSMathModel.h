#pragma once
// The math model of the "LS" machine.

#include "slot/LSMachineData.h"
#include "slot/MathModel.h"

class CLSMathModel : public CMobMathModel {
public:
    // Paytable, game code "LS", free-spin multiplier 3 and cap 59, the six
    // reel sets (default RTP 94) and the bonus prize tables of indexes 3 to 5.
    CLSMathModel();
    ~CLSMathModel() override = default;

    // Chooses the special deck of a type for the current RTP (92 or 94), else none.
    void SelectDeck(eMobSpecialDeckType eType) override;
};
