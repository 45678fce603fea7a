// Keeping the remembered credential out of the clear: through the host's secure storage when the
// host offers it, else sealed with a key made for this installation and readable by its owner.
#pragma once

#include <cstddef>
#include <cstdint>

// The first byte of a protected credential; a plain one never starts with these.
inline constexpr uint8_t kCredentialSealed = 0x01;
inline constexpr uint8_t kCredentialHost = 0x02;
// Room for the protected form of a credential of 99 bytes.
inline constexpr size_t kProtectedCredentialMax = 512;
// The per-install key in the writable folder (mode 0600).
inline constexpr const char* kCredentialKeyName = "login.key";

// The protected form of `plain` into `out`; its size, or 0 when it cannot be protected.
size_t ProtectCredential(const char* plain, uint8_t* out, size_t capacity);
// The credential back from its protected form, NUL-terminated within `capacity`; false when the
// form is not one of ours or does not open (another key, a damaged file).
bool UnprotectCredential(const uint8_t* blob, size_t size, char* plain, size_t capacity);
