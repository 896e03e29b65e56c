// The answer the support team leaves on the server for a support request, applied to the player's
// state, with the text that tells the player what changed.
#pragma once

#include <string>

class CAppceleratorWrapper;

// True when the fetched answer sets or adds anything, or carries a message.
bool MobSupportAnswerHasContent(const CAppceleratorWrapper& answer);

// Applies the answer in its fixed order (message, credits, added credits, boosters, added boosters,
// experience) and returns the resolution text, each part followed by a blank line and the last two
// line breaks dropped. Credits move through the money functions; a removal takes at most the balance.
std::string MobApplySupportAnswer(const CAppceleratorWrapper& answer);
