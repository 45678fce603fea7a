// The drawing of the lobby's cloud upload dialog: the cell box, the title and the text of each
// state in the player's language, then the yes and no buttons, the progress or the touch line.
#include <cstdio>

#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"
#include "save/CloudDialogDraw.h"

namespace {

// The box is sized in columns and rows, while its left and top are screen positions.
constexpr int kCols = 20, kRows = 12, kLeft = 210, kTop = 145;
constexpr int kCentreX = 400;
constexpr int kYesX = 350, kNoX = 450, kButtonY = 335;
constexpr int kPercentY = 330, kTouchLineY = 330;
// The touch line blinks: in every 20 ticks of g_ProcTimer it shows for ticks 0 to 9 and is hidden
// for 10 to 19.
constexpr int kTouchPeriod = 20, kTouchOnFrames = 10;
// The emblem sits in the box's top left corner beside the title; the progress bar under the
// percentage.
constexpr int kEmblemX = 254, kEmblemY = 186;
constexpr int kProgressY = 348;

// One state's wording in one language. Sizes and heights travel with the text because the two
// translations differ in length and line count.
struct UploadText {
  const char* title;
  int titleSize, titleY;
  const char* body;
  int bodySize, bodyY;
};

// By state 1 to 4, Korean then English.
constexpr UploadText kTexts[4][2] = {
    {{"데이터 이전", 18, 190,
      "현재 플레이하고 있는데 데이터의 이전을\r\n원하실시 서버에 데이터를 저장합니다.\r\n다음 접속한 "
      "기기에서 자동으로 "
      "불러오며,\r\n기존데이터는 삭제 됩니다.\r\n데이터를 이전하시겠습니까?",
      16, 300},
     {"Cloud storage Upload", 18, 190,
      "If you want to trasfer playing data, upload in cloud.\r\nIt is automatically loaded at next connected "
      "device\r\nbut existing data is deleted.\r\nDo you want to upload?",
      12, 280}},
    {{"업로드 중", 18, 190, "데이터를 클라우드에 저장하고 있습니다.\r\n잠시만 기다려 주십시요!\r\n", 16, 260},
     {"Uploading", 18, 190, "Uploading the data in cloud.\r\nPlease wait!\r\n", 16, 260}},
    {{"이전 성공", 18, 190,
      "데이터를 성공적으로 저장하였습니다!\r\n다음 접속한 기기에서 자동으로 로드됩니다!\r\n현재 어플은 종료 "
      "됩니다.",
      16, 280},
     {"Upload success", 16, 190,
      "Your data uploaded successfully in cloud\r\nIt is automatically loaded at next connected "
      "device!\r\nThe "
      "current application will be terminated.",
      13, 280}},
    {{"이전 실패", 18, 190,
      "데이터 이전에 실패하였습니다!\r\n인터넷연결을 확인하여 주세요!\r\n다시 시도 하시겠습니까?", 16, 280},
     {"Upload fail", 18, 190,
      "Your data fail to upload in cloud\r\nPlease check your internet connection!\r\nDo you want to try "
      "again?",
      16, 280}},
};

// Indexed by state - 1 like kTexts, so both tables must keep the order of the states; the offer
// and the sending share one emblem.
constexpr int kEmblems[4] = {kCloudEmblemUp, kCloudEmblemUp, kCloudEmblemDone, kCloudEmblemFailed};

// Uses whatever font size is set at the time and needs g_Font, which DrawUpload checks first.
void White(const char* text, int y) {
  g_Font->DrawText(text, static_cast<float>(kCentreX), static_cast<float>(y), kAlignCentre, 255, 255, 255,
                   255);
}

}  // namespace

void CGameLobby::DrawUpload() {
  // This range check keeps state - 1 within 0 to 3 for both tables; state 0, set when the player
  // answers no, draws nothing.
  if (g_UploadDataState < kUploadAsk || g_UploadDataState > kUploadSendFailed || g_Grp == nullptr ||
      g_Font == nullptr)
    return;
  const int state = g_UploadDataState;
  const UploadText& t = kTexts[state - 1][g_Korean ? 0 : 1];
  const int sizeBefore = g_Font->GetSize();
  DrawCloudCellBox(kCols, kRows, kLeft, kTop);
  DrawCloudEmblem(kEmblems[state - 1], kEmblemX, kEmblemY);
  g_Font->SetConvertUTF8(true);
  g_Font->SetSize(t.titleSize);
  White(t.title, t.titleY);
  g_Font->SetSize(t.bodySize);
  White(t.body, t.bodyY);
  switch (state) {
    // These are the two states in which TouchUpload tests yes and no. Its touch areas are separate
    // constants, so moving a button here means moving its area there too.
    case kUploadAsk:
    case kUploadSendFailed:
      g_Grp->SpriteBlt(kCloudBoxSheet, kCloudYesFrame, kYesX, kButtonY);
      g_Grp->SpriteBlt(kCloudBoxSheet, kCloudNoFrame, kNoX, kButtonY);
      break;
    case kUploadSending: {
      const int progress = g_FileManager != nullptr ? g_FileManager->m_Progress : 0;
      // Room enough for any 32-bit value: the longest, -2147483648 with its percent sign, takes 13
      // bytes including the terminator.
      char text[16];
      std::snprintf(text, sizeof text, "%d%%", progress);
      White(text, kPercentY);
      DrawCloudProgress(progress, kCentreX, kProgressY);
      break;
    }
    // Past the range check only kUploadSent gets here, where a touch at any point goes to EndGame.
    default:
      if (g_ProcTimer % kTouchPeriod < kTouchOnFrames) White("touch the screen", kTouchLineY);
      break;
  }
  // The font is shared, so the size found on entry is put back for whatever draws next.
  g_Font->SetSize(sizeBefore);
}
