// The motion file reader: a little-endian stream of motions, frames and layers followed by the
// unit's stat block. Every count is checked against what the format allows and what the file
// still holds; nothing outside the file's bytes is ever read.
#include <algorithm>

#include "battle/MotionData.h"
#include "data/CUnitSlotStat.h"
#include "data/DataFileCtrl.h"
#include "engine/Log.h"

namespace {

// Sequential reads that remember the first one that did not fit.
class MotionReader {
 public:
  explicit MotionReader(DataFileCtrl& file) : m_File(file) {}
  int Short() {
    if (!m_Ok) return 0;
    const uint32_t before = m_File.GetPosition();
    const int v = m_File.ReadShort();
    if (m_File.GetPosition() == before) m_Ok = false;
    return v;
  }
  bool Ok() const { return m_Ok; }
  void Fail() { m_Ok = false; }
  uint32_t Remaining() const { return m_File.GetSize() - m_File.GetPosition(); }
  // Frames, layers and children beyond the format's limits (or naming no kept layer) left out.
  int trimmed = 0;

 private:
  DataFileCtrl& m_File;
  bool m_Ok = true;
};

// Reads one layer; kept only when `out` is not null. `layers` is the frame's declared layer
// count (children must name one of the layers kept) and `self` this layer's index.
void ReadLayer(MotionReader& in, CMotionData* data, _MOTIONLAYER* out, int layers, int self) {
  const int code = in.Short();
  const int x = in.Short();
  const int y = in.Short() - kMotionLayerYOffset;
  const int pivotX = in.Short();
  const int pivotY = in.Short();
  const int param = in.Short();
  const int hidden = in.Short();
  const int children = in.Short();
  if (children < 0) in.Fail();
  int kept = 0;
  const int keptLayers = std::min(layers, kMotionLayerMax);
  for (int i = 0; i < children && in.Ok(); ++i) {
    const int child = in.Short();
    // A piece attached to itself, or to a layer the frame does not keep, is left off.
    if (out == nullptr) continue;
    if (i >= kMotionChildMax || child < 0 || child >= keptLayers || child == self) {
      ++in.trimmed;
      continue;
    }
    data->AddChild(static_cast<int16_t>(child));
    ++kept;
  }
  const int childX = in.Short();
  const int childY = in.Short();
  if (out == nullptr) return;
  out->spriteCode = static_cast<int16_t>(code);
  out->x = static_cast<int16_t>(x);
  out->y = static_cast<int16_t>(std::clamp(y, -32768, 32767));
  out->pivotX = static_cast<int16_t>(pivotX);
  out->pivotY = static_cast<int16_t>(pivotY);
  out->param = static_cast<int16_t>(param);
  out->hidden = static_cast<int16_t>(hidden);
  out->childX = static_cast<int16_t>(childX);
  out->childY = static_cast<int16_t>(childY);
  out->childCount = static_cast<int16_t>(kept);
}

void ReadFrame(MotionReader& in, CMotionData* data, bool keep) {
  const int layers = in.Short();
  if (layers < 0) in.Fail();
  _MOTIONFRAME* frame = keep ? &data->AddFrame() : nullptr;
  const int32_t firstLayer = keep ? frame->firstLayer : 0;
  int kept = 0;
  for (int i = 0; i < layers && in.Ok(); ++i) {
    const bool keepLayer = keep && i < kMotionLayerMax;
    if (keep && !keepLayer) ++in.trimmed;
    _MOTIONLAYER* layer = keepLayer ? &data->AddLayer() : nullptr;
    ReadLayer(in, data, layer, layers, i);
    if (keepLayer) ++kept;
  }
  int16_t tail[6];
  for (int16_t& v : tail) v = static_cast<int16_t>(in.Short());
  if (!keep) return;
  // Layers and children grow their own pools, so `frame` still points into the frame pool.
  _MOTIONFRAME& f = *frame;
  f.firstLayer = firstLayer;
  f.layerCount = static_cast<int16_t>(kept);
  f.dx = tail[0];
  f.dy = tail[1];
  f.hitMark = tail[2];
  f.projectile = tail[3];
  f.sound = tail[4];
  f.duration = tail[5];
}

}  // namespace

int ReadMotionFile(DataFileCtrl& file, const char* name, CMotionData* motions, _UNITSTAT* stat) {
  motions->Clear();
  *stat = _UNITSTAT{};
  if (stat->battlePercent <= 0) stat->battlePercent = 100;
  MotionReader in(file);
  const int count = in.Short();
  const int effects = in.Short();
  if (count < 0) in.Fail();
  int dropped = 0;
  for (int m = 0; m < count && in.Ok(); ++m) {
    const int id = in.Short();
    const int last = in.Short();
    if (last < 0) in.Fail();
    const bool keep = in.Ok() && motions->GetMotionCount() < kMotionMax && id >= 0 && id < kMotionIdCount;
    if (!keep) ++dropped;
    if (keep) motions->AddMotion(id, std::min(last, kMotionFrameMax - 1));
    for (int f = 0; f <= last && in.Ok(); ++f) {
      if (keep && f >= kMotionFrameMax) ++in.trimmed;
      ReadFrame(in, motions, keep && f < kMotionFrameMax);
    }
  }
  if (in.Ok() && in.Remaining() < static_cast<uint32_t>(kUnitStatBlockBytes)) in.Fail();
  if (!in.Ok()) {
    engine::Log("motion file \"%s\": cut short or a negative count at byte %u; no motions read",
                name != nullptr ? name : "", file.GetPosition());
    motions->Clear();
    return 0;
  }
  if (dropped > 0)
    engine::Log("motion file \"%s\": %d motions beyond %d or with an id outside 0..%d left out",
                name != nullptr ? name : "", dropped, kMotionMax, kMotionIdCount - 1);
  if (in.trimmed > 0)
    engine::Log("motion file \"%s\": %d frames, layers or children beyond the limits left out",
                name != nullptr ? name : "", in.trimmed);
  ReadUnitStatBlock(file, stat);
  motions->Shrink();
  return effects;
}

int ReadMotionEffectCount(DataFileCtrl& file) {
  MotionReader in(file);
  in.Short();
  const int effects = in.Short();
  return in.Ok() ? effects : 0;
}
