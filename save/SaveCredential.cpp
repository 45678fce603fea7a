// Sealing the credential: the host's "SecureProtect"/"SecureUnprotect" methods when registered,
// otherwise libsodium's secret box (XSalsa20-Poly1305) under a random per-install key.
#include "save/SaveCredential.h"

#include <sodium.h>

#include <cstring>
#include <string_view>

#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "save/SaveFileIo.h"

namespace {

constexpr const char* kProtectMethod = "SecureProtect";
constexpr const char* kUnprotectMethod = "SecureUnprotect";
constexpr const char* kBytesToBytes = "([B)[B";
constexpr unsigned kKeyFileMode = 0600;
// A locally sealed blob starts with one tag byte and the 24-byte nonce, 25 bytes in all; the
// 16-byte authentication code and the encrypted text follow.
constexpr size_t kSealedHeader = 1 + crypto_secretbox_NONCEBYTES;

// Both methods are required, since a blob the host could seal but not open again would be lost.
bool HostOffersSecureStorage() {
  const engine::HostBridge& bridge = engine::GetHostBridge();
  return bridge.HasMethod(kProtectMethod, kBytesToBytes) && bridge.HasMethod(kUnprotectMethod, kBytesToBytes);
}

// The installation's key, made on first use. False when there is none and none can be made.
bool LoadKey(uint8_t key[crypto_secretbox_KEYBYTES], bool create) {
  // A repeated call returns 1, not an error, so this can run on every key load.
  if (sodium_init() < 0) return false;
  size_t size = 0;
  char bytes[crypto_secretbox_KEYBYTES + 1];
  const SaveReadResult r = ReadSaveFile(kCredentialKeyName, bytes, crypto_secretbox_KEYBYTES, &size);
  if (r == SaveReadResult::kOk && size == crypto_secretbox_KEYBYTES) {
    std::memcpy(key, bytes, crypto_secretbox_KEYBYTES);
    sodium_memzero(bytes, sizeof bytes);
    return true;
  }
  // Opening passes create as false, because a new key could never open an old blob. A read error
  // also stops here: the real key may still be on disk, and replacing it would make everything
  // sealed under it unreadable.
  if (!create || r == SaveReadResult::kError) return false;
  if (r != SaveReadResult::kMissing) KeepBadSaveFile(kCredentialKeyName, "not a key");
  randombytes_buf(key, crypto_secretbox_KEYBYTES);
  // A key that could not be stored is wiped and refused, otherwise the blob sealed with it could
  // not be opened in the next run.
  if (!WriteSaveFile(kCredentialKeyName, key, crypto_secretbox_KEYBYTES, kKeyFileMode)) {
    sodium_memzero(key, crypto_secretbox_KEYBYTES);
    return false;
  }
  return true;
}

}  // namespace

// Returns the blob's length, or 0 on failure. The first byte records who sealed it, which is how
// UnprotectCredential picks its path. When the host offers its methods but fails, there is no fall
// back to the local key.
size_t ProtectCredential(const char* plain, uint8_t* out, size_t capacity) {
  const size_t length = strnlen(plain, kProtectedCredentialMax);
  if (HostOffersSecureStorage()) {
    std::optional<engine::HostValue> answer = engine::GetHostBridge().Call(
        kProtectMethod, kBytesToBytes, {engine::HostValue::Bytes(std::string_view(plain, length))});
    const std::string_view sealed = answer ? answer->AsBytes() : std::string_view();
    if (sealed.empty() || sealed.size() + 1 > capacity) return 0;
    out[0] = kCredentialHost;
    std::memcpy(out + 1, sealed.data(), sealed.size());
    return sealed.size() + 1;
  }
  // A 10-byte credential needs 25 + 16 + 10 = 51 bytes of output.
  const size_t total = kSealedHeader + crypto_secretbox_MACBYTES + length;
  uint8_t key[crypto_secretbox_KEYBYTES];
  if (total > capacity || !LoadKey(key, true)) return 0;
  out[0] = kCredentialSealed;
  uint8_t* nonce = out + 1;
  // The nonce must never repeat under one key, so each sealing draws a new one and stores it
  // unencrypted in the blob for opening.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(out + kSealedHeader, reinterpret_cast<const uint8_t*>(plain), length, nonce, key);
  sodium_memzero(key, sizeof key);
  return total;
}

// With a capacity of at least 1, plain is terminated at once, so the early refusals leave an empty
// string.
bool UnprotectCredential(const uint8_t* blob, size_t size, char* plain, size_t capacity) {
  if (capacity == 0) return false;
  plain[0] = '\0';
  if (size < 1) return false;
  if (blob[0] == kCredentialHost) {
    if (!HostOffersSecureStorage()) return false;
    std::optional<engine::HostValue> answer = engine::GetHostBridge().Call(
        kUnprotectMethod, kBytesToBytes,
        {engine::HostValue::Bytes(std::string_view(reinterpret_cast<const char*>(blob + 1), size - 1))});
    const std::string_view opened = answer ? answer->AsBytes() : std::string_view();
    if (opened.size() + 1 > capacity) return false;
    std::memcpy(plain, opened.data(), opened.size());
    plain[opened.size()] = '\0';
    return !opened.empty();
  }
  if (blob[0] != kCredentialSealed || size < kSealedHeader + crypto_secretbox_MACBYTES) return false;
  // The size test above keeps this subtraction from wrapping. A 51-byte blob gives 10, and plain
  // then needs 11 bytes with the terminator.
  const size_t length = size - kSealedHeader - crypto_secretbox_MACBYTES;
  uint8_t key[crypto_secretbox_KEYBYTES];
  if (length + 1 > capacity || !LoadKey(key, false)) return false;
  // The authentication code is verified before decryption, so a changed blob or a different key
  // yields false and plain is cut to an empty string.
  const bool opened = crypto_secretbox_open_easy(reinterpret_cast<uint8_t*>(plain), blob + kSealedHeader,
                                                 size - kSealedHeader, blob + 1, key) == 0;
  sodium_memzero(key, sizeof key);
  plain[opened ? length : 0] = '\0';
  return opened;
}
