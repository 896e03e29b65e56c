/*
 * Spells out, in JNI's slashed class paths and method descriptors, the names that methods are
 * defined and called by; the signature is part of the lookup key, so both sides must use exactly
 * the same string.
 */
#pragma once
// Class paths of the host application's classes that the library talks to.

namespace host {

inline constexpr const char* kHelperClass = "com/vedevadezav/moblib/MobLibHelper";
inline constexpr const char* kStoreClass = "com/vedevadezav/moblib/MobStoreGoogle";
inline constexpr const char* kAdsClass = "com/vedevadezav/moblib/MobAppLovinAds";
inline constexpr const char* kBuildClass = "android/os/Build";

// Common signatures.
inline constexpr const char* kSigVoid = "()V";
inline constexpr const char* kSigBool = "()Z";
inline constexpr const char* kSigInt = "()I";
inline constexpr const char* kSigString = "()Ljava/lang/String;";
inline constexpr const char* kSigVoidString = "(Ljava/lang/String;)V";
inline constexpr const char* kSigBoolString = "(Ljava/lang/String;)Z";
// Arguments follow one another without separators; each semicolon ends a class name.
inline constexpr const char* kSigVoidString3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace host
