// Sheet slots: loading a sheet's frame table and picture into a slot, releasing it, and the size
// and origin queries of its frames.
#include "render/Graphics.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "data/DataFileCtrl.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Log.h"

// Fills a fixed table of slots, each holding the frames cut from one picture, and answers
// questions about those frames. LoadSprite reads the ".ani" table first, then either makes the
// texture from the ".png" at once or, inside a batch, queues the picture and marks the slot
// pending. UnloadSprite is the common way to empty a slot, used by the destructor, SetRenderer and
// LoadSprite, and it needs the renderer that made the texture. The queries go through FindFrame,
// which turns a bad slot or frame number into null.
Graphics* g_Grp = nullptr;

Graphics::Graphics() = default;

Graphics::~Graphics() {
  for (int slot = 0; slot < kSheetSlotCount; ++slot) UnloadSprite(slot);
}

void Graphics::SetRenderer(engine::Renderer* renderer) {
  if (renderer == m_Renderer) return;
  // Runs before m_Renderer changes, because UnloadSprite destroys each texture through m_Renderer.
  for (int slot = 0; slot < kSheetSlotCount; ++slot) UnloadSprite(slot);
  m_Renderer = renderer;
}

engine::TextureId Graphics::LoadTexture(const char* pngName, int* width, int* height) {
  if (m_Renderer == nullptr) {
    engine::Log("no renderer for \"%s\"", pngName);
    return engine::kNoTexture;
  }
  std::vector<uint8_t> bytes;
  if (!engine::Files::ReadPackageFile(pngName, &bytes)) return engine::kNoTexture;
  std::vector<uint8_t> rgba;
  if (!engine::DecodeImage(bytes.data(), bytes.size(), &rgba, width, height)) {
    engine::Log("picture \"%s\" cannot be decoded", pngName);
    return engine::kNoTexture;
  }
  return m_Renderer->CreateTexture(*width, *height, rgba.data());
}

// Returns 1 when the slot holds the sheet or has it pending, otherwise 0. The old sheet is dropped
// before the new files are read, so a failed load leaves the slot empty, and an empty name simply
// unloads it.
int Graphics::LoadSprite(int slot, const char* name) {
  if (slot < 0 || slot >= kSheetSlotCount) {
    engine::Log("LoadSprite: no slot %d", slot);
    return 0;
  }
  SpriteSheet& sheet = m_Sheets[slot];
  char base[kSheetNameMax];
  // The converted name is the one compared and stored, so the same request loads again if its
  // language variant has changed.
  GetLangConvertName(name, base, sizeof(base));
  // The sheet the slot already holds is not decoded again (a scene and its parts may each ask).
  if (base[0] != '\0' && (sheet.texture != engine::kNoTexture || sheet.pending >= 0) &&
      std::strcmp(sheet.name, base) == 0)
    return 1;
  if (sheet.frameCount > 0 || sheet.texture != engine::kNoTexture) UnloadSprite(slot);
  if (base[0] == '\0') return 0;
  char file[kSheetNameMax + 8];
  std::snprintf(file, sizeof(file), "%s.ani", base);

  std::vector<SpriteFrame> frames;
  DataFileCtrl table;
  // The frames go into a local vector and reach the slot only once the picture is loaded or
  // queued, so a failure leaves no half-filled sheet.
  const int count = table.OpenReverseEndian(file) ? ReadAniFrames(table, &frames) : 0;
  table.Close();
  if (count == 0) return 0;

  std::snprintf(file, sizeof(file), "%s.png", base);
  if (m_BatchDepth > 0 && m_Renderer != nullptr) {
    if (!QueuePicture(slot, file)) {
      engine::Log("LoadSprite: sheet \"%s\" has no picture", base);
      return 0;
    }
    sheet.frames = std::move(frames);
    sheet.frameCount = static_cast<int16_t>(count);
    // The picture just queued is the last in m_Pending. Until the batch ends the slot has frames
    // but no texture, so size and origin queries already work.
    sheet.pending = static_cast<int>(m_Pending.size()) - 1;
    std::snprintf(sheet.name, sizeof(sheet.name), "%s", base);
    return 1;
  }
  int width = 0, height = 0;
  const engine::TextureId texture = LoadTexture(file, &width, &height);
  if (texture == engine::kNoTexture) {
    engine::Log("LoadSprite: sheet \"%s\" has no picture", base);
    return 0;
  }
  for (SpriteFrame& f : frames) f.sprite.SetTexture(texture, f.x, f.y, f.width, f.height);
  sheet.frames = std::move(frames);
  sheet.frameCount = static_cast<int16_t>(count);
  sheet.texture = texture;
  std::snprintf(sheet.name, sizeof(sheet.name), "%s", base);
  return 1;
}

void Graphics::UnloadSprite(int slot) {
  if (slot < 0 || slot >= kSheetSlotCount) return;
  SpriteSheet& sheet = m_Sheets[slot];
  if (sheet.texture == engine::kNoTexture && sheet.frames.empty()) return;
  // Comes before the frames are cleared, because the links hold pointers into this vector.
  ForgetLinks(slot);
  sheet.frames.clear();
  sheet.frames.shrink_to_fit();
  sheet.frameCount = 0;
  if (sheet.texture != engine::kNoTexture && m_Renderer != nullptr) m_Renderer->DestroyTexture(sheet.texture);
  sheet.texture = engine::kNoTexture;
  sheet.pending = -1;  // a picture still being read in a batch is dropped with it
  sheet.name[0] = '\0';
}

const SpriteSheet* Graphics::GetSheet(int slot) const {
  return slot >= 0 && slot < kSheetSlotCount ? &m_Sheets[slot] : nullptr;
}

SpriteFrame* Graphics::FindFrame(int slot, int frame) {
  if (slot < 0 || slot >= kSheetSlotCount) return nullptr;
  SpriteSheet& sheet = m_Sheets[slot];
  // An empty slot has a frameCount of 0, so every frame number is refused there.
  if (frame < 0 || frame >= sheet.frameCount) return nullptr;
  return &sheet.frames[frame];
}

const SpriteFrame* Graphics::FindFrame(int slot, int frame) const {
  return const_cast<Graphics*>(this)->FindFrame(slot, frame);
}

const SpriteFrame* Graphics::GetFrame(int slot, int frame) const {
  return FindFrame(slot, frame);
}

// A missing frame gives 0, so CUICtrl::InsideFrame finds no point strictly inside it and its
// button takes no touch.
int Graphics::GetSpriteSizeX(int slot, int frame) const {
  const SpriteFrame* f = FindFrame(slot, frame);
  return f != nullptr ? f->width : 0;
}

int Graphics::GetSpriteSizeY(int slot, int frame) const {
  const SpriteFrame* f = FindFrame(slot, frame);
  return f != nullptr ? f->height : 0;
}

// Callers subtract the origin from the draw position to find the left edge: x 100 with a centerX
// of 20 starts at 80.
int Graphics::GetSpriteCenterX(int slot, int frame) const {
  const SpriteFrame* f = FindFrame(slot, frame);
  return f != nullptr ? f->centerX : 0;
}

int Graphics::GetSpriteCenterY(int slot, int frame) const {
  const SpriteFrame* f = FindFrame(slot, frame);
  return f != nullptr ? f->centerY : 0;
}
