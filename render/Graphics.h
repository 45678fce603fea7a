// The game's one drawing object (g_Grp): sprite sheets in 860 fixed slots and the immediate
// drawing of their frames, single images, primitives, nine-part boxes, image numbers and the tint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Sprite.h"

class DataFileCtrl;

constexpr int kSheetSlotCount = 860;
// Either rotation-point field holding this means "not set": the frame's own point applies.
constexpr int kRotateCenterUnset = 1779;
// The image-number table: ids 0 to 26 are in use; the rest is headroom.
constexpr int kImageNumberCount = 32;
// Sheet names are package paths without their extension.
constexpr size_t kSheetNameMax = 200;
// Full opacity of the drawing calls' alpha.
constexpr int kOpaque = 255;
// Game y (down from the top) turns into engine y (up from the bottom) against this height.
constexpr float kScreenHeight = static_cast<float>(engine::kDesignHeight);

// `flip` bits of the drawing calls.
constexpr int kFlipHorizontal = 0x01;
constexpr int kFlipVertical = 0x10;

// `effect` bits of the tinted drawing calls.
constexpr int kEffectRed = 0x1;
constexpr int kEffectGreen = 0x10;
constexpr int kEffectBlue = 0x100;
constexpr int kEffectGrey = 0x1000;
constexpr int kEffectInvert = 0x110111;  // red, green, blue and bits 16 and 20 together
constexpr int kEffectFlat = 0x10000000;

// One frame of a sheet: its rectangle in the sheet picture, its origin point and default rotation
// point, the two optional groups of the frame table as read, and the engine sprite that draws it.
struct SpriteFrame {
  int16_t x = 0, y = 0, width = 0, height = 0;
  int16_t centerX = 0, centerY = 0;
  int16_t rotateX = 0, rotateY = 0;
  int16_t group1[2] = {0, 0};  // the rest of the first optional group, kept as read
  int16_t group2[4] = {0, 0, 0, 0};
  engine::Sprite sprite;
};

struct SpriteSheet {
  int16_t frameCount = 0;
  std::vector<SpriteFrame> frames;
  engine::TextureId texture = engine::kNoTexture;
  char name[kSheetNameMax] = {};  // the file name it was loaded from, without extension
  // Loaded in an open sheet batch: the frames are here, the picture comes at the batch's end.
  int pending = -1;
};

// A number drawn from the digit frames of a sheet: digit 0 at `firstFrame`, 1 to 9 after it and
// the thousands separator at firstFrame + 10.
struct ImageNumber {
  int16_t sheet = -1;
  int16_t firstFrame = 0;
  int16_t advance = -1;  // -1: each character advances by its frame's width
  int16_t verticalMode = 0;
};

// Flags of a frame-table entry: which optional groups of numbers follow its base fields.
inline constexpr int kFlagRotateGroup = 0x01;  // rotateX, rotateY and two more numbers
inline constexpr int kFlagSecondGroup = 0x10;  // four more numbers

// Reads the frames of an open ".ani" frame table (big-endian). Returns the frame count; a table
// that is empty, declares a negative count or ends inside an entry gives 0 and no frames.
int ReadAniFrames(DataFileCtrl& file, std::vector<SpriteFrame>* frames);

// The anchor of alignment point 0 (top-left) to 8 (bottom-right) in engine fractions (y up);
// false for any other value.
bool GetAlignAnchor(int align, float* anchorX, float* anchorY);

class Graphics {
 public:
  Graphics();
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // The renderer every call draws through. Replacing it drops every sheet (their textures belong
  // to the old renderer, which must still be alive when it is replaced).
  void SetRenderer(engine::Renderer* renderer);
  engine::Renderer* GetRenderer() const { return m_Renderer; }

  // Sheets.
  int LoadSprite(int slot, const char* name);
  // Between these two calls (nested pairs count as one) a sheet loads its frame table and reads
  // its picture file at once, and the pictures are decoded together on the worker pool when the
  // outermost batch ends and made textures there, in load order, on the calling thread. A
  // picture that does not decode then leaves its slot empty, as an unbatched load would. Nothing
  // may draw a sheet of the batch before it ends; SheetBatch below opens and closes one.
  void BeginSheetBatch();
  void EndSheetBatch();
  void UnloadSprite(int slot);
  // Writes the name to load for `name` into `out`: in English a listed sheet gets "en_" in front
  // of its last path component. Returns whether the name was changed.
  bool GetLangConvertName(const char* name, char* out, size_t cap) const;
  int GetSpriteSizeX(int slot, int frame) const;
  int GetSpriteSizeY(int slot, int frame) const;
  int GetSpriteCenterX(int slot, int frame) const;
  int GetSpriteCenterY(int slot, int frame) const;
  const SpriteSheet* GetSheet(int slot) const;
  const SpriteFrame* GetFrame(int slot, int frame) const;

  // Frame drawing: nothing happens for a frame that does not exist.
  void SpriteBlt(int slot, int frame, float x, float y, int flip = 0);
  void SpriteBltH(int slot, int frame, float x, float y);
  void SpriteBlt2(int slot, int frame, int x, int y, int alpha, int effect, int colour, int flip);
  void SpriteBlt3(int slot, int frame, int x, int y, float scaleX, float scaleY);
  void SpriteBlt3(int slot, int frame, int x, int y, float scaleX, float scaleY, int alpha, int effect,
                  int colour, int flip);
  void SpriteBlt4(int slot, int frame, int x, int y, int srcX, int srcY, int srcW, int srcH, int alpha,
                  int effect, int colour, int flip);
  void AddChild(int parentSlot, int parentFrame, int childSlot, int childFrame, int z, int dx, int dy,
                int angle, int alpha, bool mirror);
  // Detaches every part hung on the frame with AddChild.
  void RemoveAllChildren(int slot, int frame);
  // Room for `count` parts on the frame, so that attaching them later allocates nothing.
  void ReserveChildren(int slot, int frame, int count);

  // Single images, owned by the caller.
  engine::Sprite* LoadImage(const char* name);
  engine::Sprite* LoadImageFromMemory(const uint8_t* bytes, size_t size);
  void DrawImage(engine::Sprite* sprite, int x, int y, int flip, int align);
  void DrawImage2(engine::Sprite* sprite, int x, int y, int alpha, int effect, int colour, int flip,
                  int align);
  void UnloadImage(engine::Sprite* sprite);

  // Primitives.
  void FillRect(int x, int y, int w, int h, int r, int g, int b, int a);
  void FillRectAlpha(int x, int y, int w, int h, int r, int g, int b, int a);
  void DrawRect(int x, int y, int w, int h, int r, int g, int b);
  void DrawRect(int x, int y, int w, int h, int r, int g, int b, int lineWidth);
  void DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b);
  void DrawBox(int sheet, int firstFrame, int x, int y, int w, int h, int tileW, int tileH);
  void SetClip(int x, int y, int w, int h);
  void EndClip();

  // Image numbers.
  void CreateNumber(int id, int sheet, int firstFrame, int advance, int verticalMode);
  void SetFillZeroNumber(int width);
  void SetComma(int dx, int dy);
  void DrawImageNumber(int id, int value, int x, int y, int align);
  int DrawImageNumber(int id, int value, int x, int y, int alpha, int effect, int colour, float scaleX,
                      float scaleY, int align);
  int GetFrontNumberPos() const { return m_NumberFront; }
  int GetBackNumberPos() const { return m_NumberBack; }

  // Drawing state set by callers, consumed by the next draw that uses it.
  int m_RotateAngle = 0;
  int m_RotateCenterX = kRotateCenterUnset;
  int m_RotateCenterY = kRotateCenterUnset;
  int m_ShakeType = 0;

 private:
  // A part hung on a frame, remembered so that a loop of parts is refused and unloading a sheet
  // never leaves a parent pointing at a released frame.
  struct ChildLink {
    SpriteFrame* parent;
    SpriteFrame* child;
    int parentSlot;
    int childSlot;
  };
  static constexpr int kChildLinkMax = 512;

  // A number as the digit indices (10 = separator) it is drawn with.
  struct NumberText {
    int count = 0;
    uint8_t index[48];
  };

  SpriteFrame* FindFrame(int slot, int frame);
  const SpriteFrame* FindFrame(int slot, int frame) const;
  // The one-shot rotation of the next draw: returned and cleared, so a turn never carries over.
  struct PendingRotation {
    int angle, pointX, pointY;
  };
  PendingRotation TakeRotation();
  void ApplyShake(float* x, float* y) const;
  void PlaceTopLeft(engine::Sprite& sprite, float left, float top) const;
  void PlaceRotated(SpriteFrame& f, float left, float y, int angle, bool useCallerPoint, int pointX,
                    int pointY);
  void ApplyEffect(engine::Sprite& sprite, int alpha, int effect, int colour) const;
  void RenderAndReset(engine::Sprite& sprite);
  engine::TextureId LoadTexture(const char* pngName, int* width, int* height);
  // A picture read in a batch, waiting for its decoding.
  struct PendingPicture {
    int slot = -1;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    bool decoded = false;
  };
  bool QueuePicture(int slot, const char* pngName);
  void FinishPending();
  void MakePendingTexture(PendingPicture& picture);
  void ForgetLinks(int slot);
  bool LinkWouldLoop(const SpriteFrame* parent, const SpriteFrame* child) const;
  void TakeNumberText(int value, NumberText* text);

  engine::Renderer* m_Renderer = nullptr;
  SpriteSheet m_Sheets[kSheetSlotCount];
  ChildLink m_Links[kChildLinkMax];
  int m_LinkCount = 0;
  std::vector<PendingPicture> m_Pending;
  int m_BatchDepth = 0;

  ImageNumber m_Numbers[kImageNumberCount];
  int m_FillZeroWidth = 0;
  bool m_Comma = false;
  int m_CommaX = 0, m_CommaY = 0;
  int m_NumberFront = 0, m_NumberBack = 0;
};

extern Graphics* g_Grp;

// A sheet batch of g_Grp for one scope: a load step, a scene's Init.
class SheetBatch {
 public:
  SheetBatch() {
    if (g_Grp != nullptr) g_Grp->BeginSheetBatch();
  }
  ~SheetBatch() {
    if (g_Grp != nullptr) g_Grp->EndSheetBatch();
  }
  SheetBatch(const SheetBatch&) = delete;
  SheetBatch& operator=(const SheetBatch&) = delete;
};

// Tests and replays: deletes and re-creates g_Grp, g_Font and g_Sound (g_Grp drawing through
// `renderer`, which may be null) and puts the options back to their start values.
void ResetRenderGlobals(engine::Renderer* renderer);
