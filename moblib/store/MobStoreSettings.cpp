#include "moblib/store/MobStoreSettings.h"

#include "moblib/services/MobSettings.h"

namespace {

// The built-in key is the public half of a key pair made for the desktop's sandbox billing (nothing
// is ever charged with it); a build for a real billing service sets its own in torvane.ini.
constexpr const char* kKeyPieces[4] = {
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAyRtKG0TaIVvNXPVSCt60FjDYF2CrL3Nkopp8QNWhE2LKim/rMD57Og",
    "LgWVflDaCXqyyJHvEqHKo3PV6PJP1Ud8FuPQYXjFK57eFhzUhIHJwoboUaT2WBGc+m+BIoh5ZTnlikdxQlSXgJuhEgsF/SUUVx",
    "Yj2pKzndvkmE+rLZb+2WlgfXUJUmyE51N55xUVCfnAGsNZ3Z5Um/Pvf7eAJZ75ZwoT2oAFm3laFsCMSN55hSnZI4VTmJtGLMEl",
    "8nNzp4NqG80Ikb/KGiAGqHUB1mgxm+9DHGBwVp+X7/HRCRjcNzl2p2QgF9KwBVmevzOcJsijYUwtRM7cKYew/0uF3x2wIDAQAB",
};

std::string BuiltInKey() {
    std::string key;
    for (const char* piece : kKeyPieces) key += piece;
    return key;
}

const std::string g_builtInKey = BuiltInKey();
MobSettings::Default g_publicKey(MobStoreSettingKeys::kPublicKey, g_builtInKey.c_str(), true);
MobSettings::Default g_sandboxStatus(MobStoreSettingKeys::kSandboxStatus, "1");
MobSettings::Default g_sandboxDelay(MobStoreSettingKeys::kSandboxDelayMs, "300");
MobSettings::Default g_sandboxPrices(MobStoreSettingKeys::kSandboxPrices, "");

}  // namespace

std::string MobStorePublicKey() {
    return MobSettings::GetString(MobStoreSettingKeys::kPublicKey);
}
