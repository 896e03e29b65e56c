// A small built-in bitmap font (5 x 7 pixel capitals, digits and punctuation) so the demo
// needs no asset files.
#pragma once

#include "platform/engine/BMFont.h"

namespace demo {

// The font, drawn `scale` screen pixels per font pixel; registered in the font cache as "demo".
eng::BMFont* builtinFont(int scale = 4);

}  // namespace demo
