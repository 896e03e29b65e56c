// Emblems of the machine's symbols and shared small pictures.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <string>

namespace gen {

// Symbol emblems by short name: logo, leprechaun, coin, seven, horseshoe, hat,
// mushrooms, shoes, pipe, bonus, free_spins, progressive, xp.
void DrawEmblem(Canvas& c, const std::string& sym, float x, float y, float w, float h);
void DrawSuit(Canvas& c, int suit /*1 spades, 2 hearts, 3 diamonds, 4 clubs*/, float cx, float cy,
              float size);
void DrawRainbow(Canvas& c, float cx, float cy, float r, float band, float opacity);
void DrawPot(Canvas& c, float cx, float cy, float size, bool rainbow);
void DrawLeprechaunHead(Canvas& c, float cx, float cy, float size, float mouthOpen);
void DrawCoinIcon(Canvas& c, float cx, float cy, float r, bool shamrock);
void DrawBanner(Canvas& c, const std::string& text, float cx, float cy, float w, float h, Color fill);

}  // namespace gen
