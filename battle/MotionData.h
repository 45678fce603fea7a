// The motions of one unit as its motion file holds them: motions of frames, frames of layered
// sprite pieces. Stored by their real counts (not the file format's maxima) so that a battle of
// forty units stays small, and looked up by index without any allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The limits of the motion file format; larger counts in a file are read and the excess dropped.
inline constexpr int kMotionIdCount = 100;       // motion ids 0..99
inline constexpr int kMotionMax = 100;           // motions kept per file
inline constexpr int kMotionFrameMax = 100;      // frames kept per motion
inline constexpr int kMotionLayerMax = 30;       // layers kept per frame
inline constexpr int kMotionChildMax = 20;       // children kept per layer
inline constexpr int kMotionLayerYOffset = 140;  // layer y is stored 140 above the unit's foot
inline constexpr int kSheetCodeBase = 1000;      // sprite code = sheet offset x 1000 + frame

// One sprite piece of a frame.
struct _MOTIONLAYER {
  int16_t spriteCode;  // sheet offset x 1000 + frame
  int16_t x, y;        // offset from the unit (y already moved by kMotionLayerYOffset)
  int16_t pivotX, pivotY;
  int16_t param;           // drawing parameter: the hue of glowing pieces
  int16_t hidden;          // 1 = drawn only attached to another layer
  int16_t childX, childY;  // offset of this layer when attached to another
  int16_t childCount;
  int32_t firstChild;  // into the child pool of the motion data
};

// One frame of a motion: its layers and the tail fields that drive the action step.
struct _MOTIONFRAME {
  int32_t firstLayer;  // into the layer pool
  int16_t layerCount;
  int16_t dx, dy;      // movement of the unit on every step of the frame
  int16_t hitMark;     // 1 melee hit; 100, 200 a projectile at every hero row
  int16_t projectile;  // > 0: a missile of motion projectile + kMissileMotionBase is launched
  int16_t sound;       // > 0: sound slot sound + kMotionSoundBase plays
  int16_t duration;    // the frame lasts duration + 2 steps
};

struct _MOTIONINFO {
  int16_t id;
  int16_t lastFrame;   // the motion has lastFrame + 1 frames
  int32_t firstFrame;  // into the frame pool
};

inline constexpr int kMissileMotionBase = 14;
inline constexpr int kMotionSoundBase = 9;

class CMotionData {
 public:
  CMotionData() { Clear(); }

  void Clear();
  bool Empty() const { return m_Motions.empty(); }
  int GetMotionCount() const { return static_cast<int>(m_Motions.size()); }
  // The index of motion `id`, or -1 when the file has no such motion.
  int GetMotionSlot(int id) const { return id >= 0 && id < kMotionIdCount ? m_Slot[id] : -1; }
  const _MOTIONINFO* GetMotion(int index) const;
  // Null for a motion or frame that does not exist.
  const _MOTIONFRAME* GetFrame(int index, int frame) const;
  const _MOTIONLAYER* GetLayer(const _MOTIONFRAME& frame, int layer) const;
  // The layer indices (inside the same frame) attached to `layer`.
  const int16_t* GetChildren(const _MOTIONLAYER& layer) const { return m_Children.data() + layer.firstChild; }
  // Heap bytes held by the pools.
  size_t GetMemoryBytes() const;

  // Building, for the reader.
  int AddMotion(int id, int lastFrame);
  _MOTIONFRAME& AddFrame();
  _MOTIONLAYER& AddLayer();
  void AddChild(int16_t index) { m_Children.push_back(index); }
  int GetLayerPoolSize() const { return static_cast<int>(m_Layers.size()); }
  int GetChildPoolSize() const { return static_cast<int>(m_Children.size()); }
  void Shrink();

 private:
  std::vector<_MOTIONINFO> m_Motions;
  std::vector<_MOTIONFRAME> m_Frames;
  std::vector<_MOTIONLAYER> m_Layers;
  std::vector<int16_t> m_Children;
  int16_t m_Slot[kMotionIdCount];
};

class DataFileCtrl;
struct _UNITSTAT;

// Reads a whole motion file from the reader's cursor: the effect sheet count E, the motions and
// the stat trailer. Counts beyond the format's limits are read and dropped, as are motions with
// an id outside 0..99. A file that is cut short or holds a negative count gives no motions, a
// zero stat block and E 0, with a log line naming `name`. Returns E.
int ReadMotionFile(DataFileCtrl& file, const char* name, CMotionData* motions, _UNITSTAT* stat);

// The effect sheet count of a motion file without reading its motions (0 when it is too short).
int ReadMotionEffectCount(DataFileCtrl& file);
