// Settings of the store: the billing public key handed to the host, and how the desktop's sandbox
// billing answers (see platform/host/SandboxBilling.h).
#pragma once

#include <string>

namespace MobStoreSettingKeys {
inline constexpr const char* kPublicKey = "store.public_key";             // secret, base64 text
inline constexpr const char* kSandboxStatus = "store.sandbox_status";     // purchase result: 1, 2, 4, other
inline constexpr const char* kSandboxDelayMs = "store.sandbox_delay_ms";  // delay of every answer
inline constexpr const char* kSandboxPrices = "store.sandbox_prices";     // display price file
}  // namespace MobStoreSettingKeys

// The billing public key: the setting, whose built-in value is put together from four pieces.
std::string MobStorePublicKey();
