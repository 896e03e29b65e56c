/*
 * Turns the reply size settings into byte and pixel limits, in 64-bit arithmetic. Defaults shared
 * with serverlines step in when a stored value is unusable.
 */
#include "data/net/MobNetLimits.h"

#include "moblib/services/MobSettings.h"
#include "platform/localserver/ServerLines.h"

namespace {

constexpr int kTextKb = serverlines::kDefaultTextKb;
constexpr int kImageKb = serverlines::kDefaultImageKb;
constexpr int kPackageMb = 256;  // the zip extractor's default
const MobSettings::Default s_textKb(MobSettingKeys::kMaxTextKb, "256");
constexpr int kImageSide = serverlines::kDefaultImageSide;
const MobSettings::Default s_imageKb(MobSettingKeys::kMaxImageKb, "4096");
const MobSettings::Default s_imageSide(MobSettingKeys::kMaxImageSide, "4096");

// Zero and negative values give way to the fallback. The wide result keeps the callers' products
// exact: 2048 MB is 2147483648 bytes, one more than a 32-bit int holds.
int64_t Setting(const char* key, int fallback) {
    const int value = MobSettings::GetInt(key, fallback);
    return value > 0 ? value : fallback;
}

}  // namespace

int64_t MobNetTextLimit() {
    return Setting(MobSettingKeys::kMaxTextKb, kTextKb) * 1024;
}

int64_t MobNetImageLimit() {
    return Setting(MobSettingKeys::kMaxImageKb, kImageKb) * 1024;
}

int64_t MobNetPackageLimit() {
    return Setting(MobSettingKeys::kZipMaxUnpackedMb, kPackageMb) * 1024 * 1024;
}

int MobNetImageSideLimit() {
    return static_cast<int>(Setting(MobSettingKeys::kMaxImageSide, kImageSide));
}
