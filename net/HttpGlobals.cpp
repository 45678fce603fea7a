// The host's sign-in texts and the cloud upload's time text.
#include "net/HttpGlobals.h"

#include <cstring>
#include <initializer_list>

char g_GoogleId[kInputTextSize] = {};
char g_GoogleNick[kInputTextSize] = {};
char g_RegistNick[kInputTextSize] = {};
char g_RegistEmail[kInputTextSize] = {};
char g_strUploadInfo[kInputTextSize] = {};

// The source needs no terminator, as its size is given. Null gives an empty text.
void CopyHostText(char* out, const char* bytes, size_t size) {
  std::memset(out, 0, kInputTextSize);
  if (bytes == nullptr) return;
  // A size of 150 is cut to 99, leaving the last zeroed byte as terminator.
  const size_t n = size < kInputTextSize - 1 ? size : kInputTextSize - 1;
  std::memcpy(out, bytes, n);
}

void ResetHttpGlobals() {
  // The list holds pointers, so sizeof would not give the array size; each array must have
  // kInputTextSize bytes.
  for (char* text : {g_GoogleId, g_GoogleNick, g_RegistNick, g_RegistEmail, g_strUploadInfo})
    std::memset(text, 0, kInputTextSize);
}
