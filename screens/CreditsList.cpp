// The names on the credits screen.
#include "screens/Credits.h"

namespace {

// The values follow the field order of sCreditInfo, so reordering that struct would change their
// meaning here. The 48 becomes part of a font file name, so another size needs a font file to
// match.
#define CREDIT_HEADING(text)                                                                                 \
    {                                                                                                        \
        512, 50, 48, text, {                                                                                 \
            255, 255, 0                                                                                      \
        }                                                                                                    \
    }
// The gap is the distance to the entry after this one: 40 within a group, 80 to set off what
// follows.
#define CREDIT_NAME(text, gap)                                                                               \
    {                                                                                                        \
        512, gap, 42, text, {                                                                                \
            255, 255, 255                                                                                    \
        }                                                                                                    \
    }

}  // namespace

// Entries are laid out in this order from y 100: the ART group adds 50, 40 and 80, so PROGRAMMING
// lands at 270. All gaps together make 1010, which ends the list at 1110. New entries go before
// the one with null text, where init stops.
sCreditInfo g_sCreditInfo[kMaxCreditEntries] = {
    CREDIT_HEADING("ART"),
    CREDIT_NAME("Maeve Donnelly", 40),
    CREDIT_NAME("Tomas Reyes", 80),
    CREDIT_HEADING("PROGRAMMING"),
    CREDIT_NAME("Aoife Brennan", 40),
    CREDIT_NAME("Daniel Okafor", 80),
    CREDIT_HEADING("SOUND"),
    CREDIT_NAME("Ciaran Walsh", 80),
    CREDIT_HEADING("TESTING"),
    CREDIT_NAME("Priya Raman", 40),
    CREDIT_NAME("Oskar Lindqvist", 40),
    CREDIT_NAME("Hana Sato", 40),
    CREDIT_NAME("Felix Moreau", 80),
    CREDIT_HEADING("SPECIAL THANKS"),
    CREDIT_NAME("The Quarrow Games team", 40),
    CREDIT_NAME("Everyone who plays", 80),
    CREDIT_NAME("Built with SDL2_mixer\nwww.libsdl.org", 80),
    {512, 40, 0, "ui_sound_engine_logo.png", {255, 255, 255}},
    {0, 0, 0, nullptr, {0, 0, 0}},
};
