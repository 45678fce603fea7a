// Sheet batches: the pictures of the sheets loaded in one batch are decoded together on the
// worker pool and made textures in load order on the calling thread when the batch ends.
#include <algorithm>
#include <utility>

#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/WorkerPool.h"
#include "render/Graphics.h"

namespace {

// Decoded pictures wait for their upload at most this many pixels at a time (32 MB of RGBA),
// so a large batch never holds the whole pack decoded at once.
constexpr long kDecodedPixelBudget = 8L * 1024 * 1024;

}  // namespace

void Graphics::BeginSheetBatch() {
  ++m_BatchDepth;
}

void Graphics::EndSheetBatch() {
  if (m_BatchDepth == 0) return;
  if (--m_BatchDepth > 0) return;
  FinishPending();
}

bool Graphics::QueuePicture(int slot, const char* pngName) {
  PendingPicture picture;
  picture.slot = slot;
  if (!engine::Files::ReadPackageFile(pngName, &picture.bytes)) return false;
  m_Pending.push_back(std::move(picture));
  return true;
}

void Graphics::MakePendingTexture(PendingPicture& picture) {
  SpriteSheet& sheet = m_Sheets[picture.slot];
  // A JPEG is decoded here: SDL's decoder is not for other threads.
  if (!picture.decoded && !engine::IsPngData(picture.bytes.data(), picture.bytes.size()))
    picture.decoded = engine::DecodeImage(picture.bytes.data(), picture.bytes.size(), &picture.rgba,
                                          &picture.width, &picture.height);
  const engine::TextureId texture =
      picture.decoded && m_Renderer != nullptr
          ? m_Renderer->CreateTexture(picture.width, picture.height, picture.rgba.data())
          : engine::kNoTexture;
  if (texture == engine::kNoTexture) {
    engine::Log("LoadSprite: sheet \"%s\" has no usable picture", sheet.name);
    UnloadSprite(picture.slot);
    return;
  }
  for (SpriteFrame& f : sheet.frames) f.sprite.SetTexture(texture, f.x, f.y, f.width, f.height);
  sheet.texture = texture;
  sheet.pending = -1;
}

void Graphics::FinishPending() {
  // Pictures whose slot was unloaded or loaded again in the batch are not decoded at all.
  std::vector<PendingPicture*> live;
  live.reserve(m_Pending.size());
  for (size_t i = 0; i < m_Pending.size(); ++i) {
    PendingPicture& p = m_Pending[i];
    if (m_Sheets[p.slot].pending == static_cast<int>(i)) live.push_back(&p);
  }
  size_t first = 0;
  while (first < live.size()) {
    // A run of pictures within the pixel budget (always at least one).
    size_t end = first;
    long pixels = 0;
    while (end < live.size()) {
      int w = 0, h = 0;
      engine::ReadPngSize(live[end]->bytes.data(), live[end]->bytes.size(), &w, &h);
      const long more = static_cast<long>(w) * h;
      if (end > first && pixels + more > kDecodedPixelBudget) break;
      pixels += more;
      ++end;
    }
    struct Run {
      PendingPicture* const* pictures;
    } run{live.data() + first};
    engine::WorkerPool::Shared().Run(
        end - first,
        [](void* context, size_t i) {
          PendingPicture& p = *static_cast<Run*>(context)->pictures[i];
          if (!engine::IsPngData(p.bytes.data(), p.bytes.size())) return;
          p.decoded = engine::DecodeImage(p.bytes.data(), p.bytes.size(), &p.rgba, &p.width, &p.height);
        },
        &run);
    for (size_t i = first; i < end; ++i) {
      MakePendingTexture(*live[i]);
      // The decoded pixels are the renderer's now.
      std::vector<uint8_t>().swap(live[i]->rgba);
      std::vector<uint8_t>().swap(live[i]->bytes);
    }
    first = end;
  }
  m_Pending.clear();
}
