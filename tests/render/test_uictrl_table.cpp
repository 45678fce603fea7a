// The control table's records and drawing: creation by id and its limits, the values read back
// for missing ids, message boxes opening and closing, and buttons drawn in each of their looks.
#include <vector>

#include "test_uictrl_util.h"

namespace {

using engine::DrawRecord;
using uitest::Call;
using uitest::g_Messages;
using uitest::kButtonSheet;
using uitest::UITest;

TEST_F(UITest, CreateKeepsAnExistingControlAndRefusesBeyondTheTable) {
  MakeButton(*table, 5, 10, 20);
  table->SetState(5, kButtonReleasedOutside);
  table->Create(kUITypeButton, 5, 300, 300, 0, 0);
  EXPECT_EQ(table->GetPos(5).x, 10.f);
  EXPECT_EQ(table->GetPos(5).y, 20.f);
  EXPECT_EQ(table->GetState(5), kButtonReleasedOutside);
  int sheet = 0, frame = 0;
  table->GetImage(5, &sheet, &frame);
  EXPECT_EQ(sheet, kButtonSheet);

  // Every getter answers for an id without control.
  table->GetImage(6, &sheet, &frame);
  EXPECT_EQ(sheet, -1);
  EXPECT_EQ(frame, -1);
  EXPECT_EQ(table->GetPos(6).x, -100.f);
  EXPECT_EQ(table->GetPos(6).y, -100.f);
  EXPECT_EQ(table->GetState(6), -1);
  EXPECT_EQ(table->GetEnable(6), -1);
  EXPECT_EQ(table->GetSlotIndex(6), -1);
  EXPECT_EQ(table->GetSlingPos(6, kSlingVertical), -1000.f);

  LogCapture log;
  for (int id = 1000; id < 1000 + kUIControlMax - 1; ++id) table->Create(kUITypeButton, id, 0, 0, 0, 0);
  EXPECT_EQ(table->GetSlotIndex(1000 + kUIControlMax - 2), kUIControlMax - 1);
  EXPECT_TRUE(log.lines.empty());
  table->Create(kUITypeButton, 9000, 0, 0, 0, 0);
  EXPECT_EQ(table->GetSlotIndex(9000), -1);
  EXPECT_EQ(log.lines.size(), 1u);

  // A freed record is taken again.
  table->Destroy(1500);
  table->Create(kUITypeButton, 9000, 0, 0, 0, 0);
  EXPECT_EQ(table->GetSlotIndex(9000), 501);
}

TEST_F(UITest, SlingRecordsOutliveTheirControlsAndStopAtTwenty) {
  for (int id = 0; id < kUISlingMax; ++id) {
    table->Create(kUITypeSling, 200 + id, 0, 0, 800, 480);
    table->SetSlingDir(200 + id, kSlingVertical);
    table->SetSlingPos(200 + id, kSlingVertical, -5.f * id);
  }
  // Destroying the controls leaves their sling records taken...
  for (int id = 0; id < kUISlingMax; ++id) table->Destroy(200 + id);
  LogCapture log;
  table->Create(kUITypeSling, 300, 0, 0, 800, 480);
  EXPECT_EQ(table->GetSlotIndex(300), -1);
  EXPECT_EQ(log.lines.size(), 1u);
  // ...and a sling id made again finds its record as it was left.
  table->Create(kUITypeSling, 207, 0, 0, 800, 480);
  EXPECT_EQ(table->GetSlingPos(207, kSlingVertical), -35.f);
  // Other kinds of control are not limited by the slings.
  table->Create(kUITypeButton, 301, 0, 0, 0, 0);
  EXPECT_GE(table->GetSlotIndex(301), 0);
  // A negative maximum counts as 0.
  table->SetSlingMax(207, kSlingVertical, -50);
  table->SetSlingPos(207, kSlingVertical, -40.f);
  for (int f = 0; f < 10; ++f) table->Process();
  EXPECT_EQ(table->GetSlingPos(207, kSlingVertical), 0.f);
}

TEST_F(UITest, AMessageBoxOpensThenReportsAndClosesThenGoes) {
  constexpr int kBox = 60;
  table->Create(kUITypeMessageBox, kBox, 400, 240, 400, 240);
  table->SetImage(kBox, kButtonSheet, 0);
  // Width first in steps of 50 (six frames), then height in steps of 30 (four), then the event.
  EXPECT_EQ(StepUntilMessage(*table, 20), 11);
  ASSERT_EQ(g_Messages.size(), 1u);
  EXPECT_EQ(g_Messages[0], (Call{{0, kBox, kEventBoxOpened, 0}}));
  EXPECT_EQ(table->GetState(kBox), kBoxOpen);
  for (int f = 0; f < 5; ++f) table->Process();
  EXPECT_EQ(g_Messages.size(), 1u);

  // Height back to 120 in four frames, then width: gone when it is 120 or less.
  table->SetState(kBox, kBoxClosing);
  for (int f = 0; f < 9; ++f) table->Process();
  EXPECT_GE(table->GetSlotIndex(kBox), 0);
  table->Process();
  EXPECT_EQ(table->GetSlotIndex(kBox), -1);
  EXPECT_EQ(g_Messages.size(), 1u);
}

TEST_F(UITest, AMessageBoxIsDrawnAtItsCurrentSizeAboutItsPosition) {
  // A nine-frame box sheet with 59-pixel pieces.
  std::vector<rendertest::AniFrame> nine;
  for (int i = 0; i < 9; ++i) nine.push_back({59 * (i % 3), 59 * (i / 3), 59, 59, 0, 0});
  WriteSheet("box9", nine, 256, 256);
  ASSERT_EQ(g_Grp->LoadSprite(31, "box9"), 1);
  table->Create(kUITypeMessageBox, 61, 400, 240, 400, 240);
  table->SetImage(61, 31, 0);
  table->Draw();
  // Just created: 120 by 120 about (400, 240); the top-left piece starts at (340, 180).
  std::vector<DrawRecord> quads = Quads();
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads[0].quad.corner[0].x, 340.f);
  EXPECT_EQ(quads[0].quad.corner[0].y, 180.f);
  for (int f = 0; f < 11; ++f) table->Process();
  renderer.BeginFrame();
  table->Draw();
  quads = Quads();
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads[0].quad.corner[0].x, 200.f);
  EXPECT_EQ(quads[0].quad.corner[0].y, 120.f);
}

class ButtonDrawTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    MakeButton(*table, kId, 100, 100);
    table->SetSecondImage(kId, kButtonSheet, uitest::kBadge);
    renderer.BeginFrame();
  }
  static constexpr int kId = 9;
};

TEST_F(ButtonDrawTest, IdleButtonsDrawTheirNormalFramesAndPressedOnesShrink) {
  table->SetMergy(kId, 4, 6);
  table->Draw();
  std::vector<DrawRecord> quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].quad.corner[0].x, 104.f);  // the main picture at the merge offset
  EXPECT_EQ(quads[0].quad.corner[0].y, 106.f);
  EXPECT_EQ(quads[0].quad.corner[0].v, 0.f);   // normal frame
  EXPECT_EQ(quads[1].quad.corner[0].x, 95.f);  // the badge at (x, y) by its origin
  EXPECT_EQ(quads[1].quad.corner[0].y, 95.f);

  ASSERT_TRUE(table->TouchIn(150, 120));
  table->Process();
  table->Process();
  renderer.BeginFrame();
  table->Draw();
  quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].quad.corner[0].v, 40.f);  // pressed frame
  // Scaled by 0.92 about the frame's middle: 92 wide, starting 4 pixels in.
  EXPECT_NEAR(quads[0].quad.corner[0].x, 108.f, 1e-3);
  EXPECT_NEAR(quads[0].quad.corner[1].x - quads[0].quad.corner[0].x, 92.f, 1e-3);
}

TEST_F(ButtonDrawTest, DisabledButtonsAreGreyByIdAndSkippedOtherwise) {
  table->SetEnable(kId, 0);
  table->Draw();
  EXPECT_TRUE(Quads().empty());
  table->Draw(kId);
  std::vector<DrawRecord> quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  for (const DrawRecord& r : quads) {
    EXPECT_TRUE(r.quad.tinted);
    EXPECT_EQ(r.quad.tint.colorType, 1);
  }
  // Hidden controls draw in neither way.
  renderer.BeginFrame();
  table->SetShow(kId, 0);
  table->Draw(kId);
  table->Draw();
  EXPECT_TRUE(Quads().empty());
}

TEST_F(ButtonDrawTest, PriceButtonsGroupTheirDigitsAndTheTitleButtonsSparkle) {
  // Digits 0 to 9 and the separator of a number sheet, 10 pixels wide each.
  std::vector<rendertest::AniFrame> digits;
  for (int i = 0; i <= 10; ++i) digits.push_back({10 * i, 0, 10, 12, 0, 0});
  WriteSheet("digits", digits, 128, 16);
  ASSERT_EQ(g_Grp->LoadSprite(32, "digits"), 1);
  g_Grp->CreateNumber(3, 32, 0, -1, 1);
  for (int id : {1002, 1012}) {
    SCOPED_TRACE(id);
    renderer.BeginFrame();
    table->Create(kUITypeButton, id, 300, 300, 0, 0);
    table->SetNumber(id, 3, 12500, 0, 0, 0);
    table->Draw(id);
    // 1002 draws "12,500" (six characters), any other id "12500".
    EXPECT_EQ(Quads().size(), id == 1002 ? 6u : 5u);
    table->SetNumber(id, -1, 0, 0, 0, 0);
    renderer.BeginFrame();
    table->Draw(id);
    EXPECT_TRUE(Quads().empty());
  }

  WriteSheet("sparkle", {{0, 0, 8, 8, 0, 0},
                         {8, 0, 8, 8, 0, 0},
                         {16, 0, 8, 8, 0, 0},
                         {24, 0, 8, 8, 0, 0},
                         {32, 0, 8, 8, 0, 0}});
  ASSERT_EQ(g_Grp->LoadSprite(706, "sparkle"), 1);
  ASSERT_EQ(g_Grp->LoadSprite(707, "sparkle"), 1);
  table->Create(kUITypeButton, 1, 500, 400, 0, 0);
  table->Create(kUITypeButton, 2, 600, 400, 0, 0);
  // Frame counter t: which sparkle quads (sheet position x) appear.
  auto sparkles = [&]() {
    renderer.BeginFrame();
    table->Draw(1);
    table->Draw(2);
    std::vector<float> xs;
    for (const DrawRecord& r : Quads()) xs.push_back(r.quad.corner[0].x);
    return xs;
  };
  int t = 0;
  auto stepTo = [&](int target) {
    while (t != target) {
      table->Process();
      t = (t + 1) % 101;
    }
  };
  stepTo(49);
  EXPECT_TRUE(sparkles().empty());
  stepTo(50);
  EXPECT_EQ(sparkles(), (std::vector<float>{500.f}));
  stepTo(65);
  EXPECT_EQ(sparkles(), (std::vector<float>{500.f, 600.f}));
  stepTo(66);
  EXPECT_EQ(sparkles(), (std::vector<float>{600.f}));
  stepTo(80);
  EXPECT_EQ(sparkles(), (std::vector<float>{616.f}));
  stepTo(99);
  EXPECT_EQ(sparkles(), (std::vector<float>{616.f}));
  stepTo(100);
  EXPECT_TRUE(sparkles().empty());
}

}  // namespace
