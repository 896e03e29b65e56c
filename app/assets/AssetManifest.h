// The packaged assets: every file the program asks for, as it builds the path.
//
// Paths start with the asset base folder "assets/" followed by the app ("ui") or
// machine ("ls") folder, exactly as the program composes them from its folder
// globals. On disk the tree lives under the asset root: "assets/ui/x.png" is
// <root>/ui/x.png (see AssetFilePath).
//
// The table is plain data: the asset generator draws every entry, the asset test
// loads every entry, and the scenes take their file names from here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

enum class AssetKind : std::uint8_t {
    Image,         // .png or .jpg
    SpriteSheet,   // .plist frame list; its texture is the same path with ".png"
    BitmapFont,    // AngelCode text .fnt; its page is the same path with ".png"
    TrueTypeFont,  // .ttf
    Sound,         // Ogg Vorbis .ogg, 44.1 kHz
};

struct AssetEntry {
    const char* path;  // "assets/..." as requested by the program
    AssetKind kind;
    int width = 0;  // Image: pixel size; SpriteSheet: size of one frame
    int height = 0;
    int frameCount = 0;            // SpriteSheet: number of frames
    const char* frames = nullptr;  // SpriteSheet: "name_%02d.png" numbered frames, or "a.png|b.png|..."
    bool loops = false;            // Sound: played looped, so its end joins its start
};

// Every asset, in a fixed order.
std::span<const AssetEntry> AllAssets();

// Requested paths of the art shown larger than its 1x size: the program takes their 2x copy at
// every frame scale (eng::FileUtils::setArt2xAlways), so they are sampled down, not blown up.
std::span<const char* const> ArtShownEnlarged();

// The entry for a requested path, or null.
const AssetEntry* FindAsset(std::string_view path);

// Frame names of a sprite sheet in play order (byte-wise sorted, as the
// sprite-frame loader orders them). Empty for other kinds.
std::vector<std::string> SheetFrameNames(const AssetEntry& entry);

// Companion file of a sheet or bitmap font: the path with ".png" in place of
// its extension. Empty for other kinds.
std::string CompanionImagePath(const AssetEntry& entry);

// On-disk path of a requested path under an asset root: the leading "assets/"
// is replaced by the root (which normally ends in ".../assets").
std::string AssetFilePath(std::string_view root, std::string_view requestPath);

// Folders of the tree (relative to the asset root), including the ones that
// hold nothing for this machine.
std::span<const char* const> AssetFolders();

// Point size of a bitmap font from its name ("hatten_white_36.fnt" -> 36), or 0.
int FontPointSize(std::string_view fontPath);

// Colour of each payline (line 1 to 50) shared by the payline drawing and the
// payline tags.
struct Rgb {
    std::uint8_t r, g, b;
};
Rgb PaylineColour(int line);

// Rows (0 top to 2 bottom) that each payline crosses on reels 1 to 5 (the
// machine's own payline table), or null outside 1 to 50.
const int* PaylineRows(int line);

}  // namespace assets
