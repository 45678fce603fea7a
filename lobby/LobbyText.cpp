// The lobby's own words.
#include "lobby/LobbyText.h"

#include "data/DataFileCtrl.h"

namespace {

// Keeps each lobby text as a Korean and English pair, looked up by id with g_Korean choosing the
// side, and separately writes numbers with commas into a caller's buffer.
struct Words {
  const char* ko;
  const char* en;
};

// Rows stand in the order of LobbyTextId, because the id is the index.
constexpr Words kWords[kLobbyTextCount] = {
    {"이름을 정해 주세요", "Choose a nickname"},
    {"SP 충전", "Refill SP"},
    {"다이아몬드 3개로 SP를 가득 채울까요?", "Refill your SP for 3 diamonds?"},
    {"SP가 이미 가득 찼습니다.", "Your SP is already full."},
    {"가방 확장", "More Bag Space"},
    {"다이아몬드 5개로 가방을 4칸 늘릴까요?", "Add 4 bag slots for 5 diamonds?"},
    {"가방", "Bag"},
    {"닉네임", "Nickname"},
    {"사용할 이름을 입력하세요.", "Type the name other players will see."},
    {"함께할 친구 (최대 4명)", "Friends to bring (up to 4)"},
    {"전투 아이템", "Battle Items"},
    {"새 영웅", "New Hero"},
    {"레벨 업!", "Level Up!"},
    {"보상을 받았습니다!", "You received a reward!"},
    {"친구가 없습니다.", "No friends yet."},
};

}  // namespace

const char* LobbyText(int id) {
  if (id < 0 || id >= kLobbyTextCount) return "";
  return g_Korean ? kWords[id].ko : kWords[id].en;
}

void FormatThousands(int value, char* out, int size) {
  char digits[16];
  const bool negative = value < 0;
  // Widened before negating, since the lowest int has no positive counterpart in int.
  long long v = negative ? -static_cast<long long>(value) : value;
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && n < 15);
  int o = 0;
  if (negative && o < size - 1) out[o++] = '-';
  // Digits were stored lowest first, so 1234567 is read back from i = 6, with commas after i = 6
  // and i = 3: 1,234,567.
  for (int i = n - 1; i >= 0 && o < size - 1; --i) {
    out[o++] = digits[i];
    if (i > 0 && i % 3 == 0 && o < size - 1) out[o++] = ',';
  }
  out[o] = '\0';
}
