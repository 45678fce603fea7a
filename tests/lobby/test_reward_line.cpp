// The reward popup's line on the real program in both languages: the source by the popup's kind,
// the name of every named reward code, an item code's item name, and nothing for the rest.
#include <gtest/gtest.h>

#include <string>

#include "lobby/LobbyTestUtil.h"
#include "lobby/RewardLine.h"

namespace lobbytest {
namespace {

struct LineCase {
  int kind, code, amount;
  const char* en;
  const char* ko;
};

const LineCase kLines[] = {
    {0, 9997, 200, "Attendance:Gold X200", "출석:골드 X200"},
    {2, 9999, 5, "Daily Mission:Diamonds X5", "일일 미션:다이아 X5"},
    {0, 10000, 3, "Attendance:SP X3", "출석:SP X3"},
    {5, 10001, 1, "Achievement:Common Box X1", "업적:일반 상자 X1"},
    {5, 10003, 1, "Achievement:Legend Box X1", "업적:전설 상자 X1"},
    {6, 9996, 40, "Season:EXP X40", "시즌:경험치 X40"},
    // An item code names its item from the item table.
    {2, 1, 1, "Daily Mission:Trainee Sword X1", "일일 미션:견습 검 X1"},
    {1, 3, 2, "Arena:Trainee Pistol X2", "아레나:견습 총 X2"},
    // Codes that are neither named nor an item have no name; a kind out of range names no source.
    {2, 10004, 2, "Daily Mission: X2", "일일 미션: X2"},
    {2, -7, 2, "Daily Mission: X2", "일일 미션: X2"},
    {2, 999, 1, "Daily Mission: X1", "일일 미션: X1"},
    {7, 9997, 9, "Gold X 9", "골드 X 9"},
    {-1, 9999, 1, "Diamonds X 1", "다이아 X 1"},
};

class RewardLineTest : public LobbyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RewardLineTest, NamesTheSourceAndTheRewardOfEveryCode) {
  EnterLobby(false, nullptr, GetParam());
  const bool english = std::string(GetParam()) == "en";
  for (const LineCase& c : kLines) {
    char line[160];
    FormatRewardLine(c.kind, c.code, c.amount, line, sizeof line);
    EXPECT_STREQ(line, english ? c.en : c.ko) << "kind " << c.kind << " code " << c.code;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, RewardLineTest, ::testing::Values("ko", "en"));

}  // namespace
}  // namespace lobbytest
