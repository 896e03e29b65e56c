// Conversion from the 1024 x 768 design space (origin top left, y down) to
// engine coordinates (origin bottom left, y up).
#pragma once

constexpr int kMobDesignWidth = 1024;
constexpr int kMobDesignHeight = 768;

// Scales one design coordinate: the product is taken in single precision, the
// half added in double precision, and the sum truncated toward zero, so
// negative values round toward zero as well (-2 at 1.0 gives -1).
inline int MobDesignScale(int nValue, float fScale) {
    const float fProduct = static_cast<float>(nValue) * fScale;
    return static_cast<int>(static_cast<double>(fProduct) + 0.5);
}

inline int MobDesignToScreenX(int nX, float fScaleX) {
    return MobDesignScale(nX, fScaleX);
}

inline int MobDesignToScreenY(int nY, float fScaleY, int nHeight) {
    return nHeight - MobDesignScale(nY, fScaleY);
}
