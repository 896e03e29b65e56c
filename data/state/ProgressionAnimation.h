// Loading an animation or an image by name.
#pragma once

#include <cstddef>

class CMobSpriteSheet;

// Builds the path of an animation: ".plist" names from the application's
// (bFromApp) or the machine's sheet directory, other names from the image
// directory, both of the current resolution. Returns false for ".bik" videos
// and when the path does not fit.
bool GetAnimationPath(const char* name, bool bFromApp, char* out, std::size_t outSize);

// A sprite sheet of the animation at that path, or null; the third argument is not used.
CMobSpriteSheet* CreateAnimation(const char* name, bool bFromApp, bool bUnused);
