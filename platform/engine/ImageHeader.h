#pragma once
// The size an image file declares, read from its first bytes without decoding
// it, so that a file can be judged before any memory is set aside for it.

#include <string>

namespace eng {

enum class ImageFormat {
    Unknown,
    Png,
    Jpeg,
    Gif,
    Bmp
};

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
};

// The format and size of a PNG, JPEG, GIF or BMP file; false for any other
// file, one that cannot be read, or a header that is not sound (a size of 0).
bool ReadImageHeader(const std::string& path, ImageHeader* header);

}  // namespace eng
