// The "login" file: the account name in a 100-byte field, then the remembered credential, kept
// protected. A file from before the protection (a plain 100-byte field) is read and sealed.
#include <cstring>

#include "engine/Log.h"
#include "net/NetGlobals.h"
#include "save/CFileManager.h"
#include "save/SaveCredential.h"
#include "save/SaveFileIo.h"

namespace {

constexpr const char* kLoginFile = "login";
constexpr size_t kFieldBytes = kInputTextSize;  // 100
constexpr size_t kLoginFileMax = kFieldBytes + kProtectedCredentialMax;

void CopyField(char* out, const char* in, size_t available) {
  const size_t n = strnlen(in, available < kFieldBytes - 1 ? available : kFieldBytes - 1);
  std::memcpy(out, in, n);
  std::memset(out + n, 0, kFieldBytes - n);
}

bool WriteLogin(const char* name, const char* credential) {
  uint8_t file[kLoginFileMax] = {};
  CopyField(reinterpret_cast<char*>(file), name, kFieldBytes);
  size_t size = kFieldBytes * 2;
  if (credential[0] != '\0') {
    const size_t sealed = ProtectCredential(credential, file + kFieldBytes, kProtectedCredentialMax);
    if (sealed == 0) {
      // Never in the clear: without a way to protect it the credential is not remembered.
      engine::Log("login: the credential cannot be protected and is not kept");
      std::memset(file + kFieldBytes, 0, kFieldBytes);
    } else {
      size = kFieldBytes + sealed;  // the sealed form's own length, which opening it needs
    }
  }
  const bool written = WriteSaveFile(kLoginFile, file, size);
  std::memset(file, 0, sizeof file);
  return written;
}

}  // namespace

int CFileManager::SaveLoginInfo() {
  CopyField(g_LoginID, g_strInputID, kFieldBytes);
  if (g_strInputPass[0] != '\0') CopyField(g_LoginPass, g_strInputPass, kFieldBytes);
  return WriteLogin(g_strInputID, g_LoginPass) ? 1 : 0;
}

void CFileManager::LoadLoginInfo() {
  char file[kLoginFileMax + 1];
  size_t size = 0;
  const SaveReadResult r = ReadSaveFile(kLoginFile, file, kLoginFileMax, &size);
  if (r == SaveReadResult::kTooLarge) KeepBadSaveFile(kLoginFile, "too long");
  if (r != SaveReadResult::kOk || size < kFieldBytes) {
    if (r == SaveReadResult::kOk) KeepBadSaveFile(kLoginFile, "too short");
    std::memset(g_LoginID, 0, kFieldBytes);  // no account remembered
    std::memset(g_RegistID, 0, kFieldBytes);
    return;
  }
  CopyField(g_LoginID, file, kFieldBytes);
  CopyField(g_RegistID, file, kFieldBytes);
  std::memset(g_LoginPass, 0, kFieldBytes);
  const uint8_t* field = reinterpret_cast<const uint8_t*>(file) + kFieldBytes;
  const size_t fieldSize = size - kFieldBytes;
  if (fieldSize == 0) return;
  if (field[0] == kCredentialSealed || field[0] == kCredentialHost) {
    if (!UnprotectCredential(field, fieldSize, g_LoginPass, kFieldBytes))
      engine::Log("login: the remembered credential does not open and is forgotten");
  } else {
    CopyField(g_LoginPass, reinterpret_cast<const char*>(field), fieldSize);
    // A plain credential is sealed at once rather than left on disk until the next sign-in.
    if (g_LoginPass[0] != '\0') WriteLogin(g_LoginID, g_LoginPass);
  }
  std::memset(file, 0, sizeof file);
}
