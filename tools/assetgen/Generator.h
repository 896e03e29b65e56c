// The asset generator's parts: images, sprite sheets, bitmap fonts and sounds,
// each written from a manifest entry.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <string>
#include <vector>

namespace gen {

// `name` is the part of the path after the kind's folder ("buttons/ui_btn_bet_up.png").
bool WriteSound(const std::string& name, bool loop, const std::string& outPath);

// Draws one image of the given size; false when no recipe knows the name.
bool PaintImage(const std::string& name, Canvas& out);

// Draws the frames of one sprite sheet, in play order.
bool PaintFrames(const std::string& sheetName, const std::vector<std::string>& frameNames, int w, int h,
                 std::vector<Canvas>& frames);

// Packs frames into a texture and writes it with its property list.
bool WriteSheet(const std::vector<std::string>& frameNames, const std::vector<Canvas>& frames,
                const std::string& plistPath, const std::string& pngPath);

// Writes an AngelCode text .fnt with its page image.
bool WriteBitmapFont(const std::string& fntName, int pointSize, const std::string& fntPath,
                     const std::string& pngPath);

// Art shared by several recipes.
void DrawButton(Canvas& c, const std::string& caption, Color base, int state /*0 up, 1 down, 2 disabled*/);
void DrawWindow(Canvas& c, const std::string& title, const std::string& body);

}  // namespace gen
