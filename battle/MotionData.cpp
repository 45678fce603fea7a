// The pools of one unit's motions: look-ups by index and the building steps the reader uses.
#include "battle/MotionData.h"

#include <algorithm>

void CMotionData::Clear() {
  // Swapping with empty pools gives their memory back; clear() would keep it.
  std::vector<_MOTIONINFO>().swap(m_Motions);
  std::vector<_MOTIONFRAME>().swap(m_Frames);
  std::vector<_MOTIONLAYER>().swap(m_Layers);
  std::vector<int16_t>().swap(m_Children);
  std::fill(std::begin(m_Slot), std::end(m_Slot), static_cast<int16_t>(-1));
}

const _MOTIONINFO* CMotionData::GetMotion(int index) const {
  if (index < 0 || index >= GetMotionCount()) return nullptr;
  return &m_Motions[static_cast<size_t>(index)];
}

const _MOTIONFRAME* CMotionData::GetFrame(int index, int frame) const {
  const _MOTIONINFO* motion = GetMotion(index);
  if (motion == nullptr || frame < 0 || frame > motion->lastFrame) return nullptr;
  return &m_Frames[static_cast<size_t>(motion->firstFrame + frame)];
}

const _MOTIONLAYER* CMotionData::GetLayer(const _MOTIONFRAME& frame, int layer) const {
  if (layer < 0 || layer >= frame.layerCount) return nullptr;
  return &m_Layers[static_cast<size_t>(frame.firstLayer + layer)];
}

size_t CMotionData::GetMemoryBytes() const {
  return m_Motions.capacity() * sizeof(_MOTIONINFO) + m_Frames.capacity() * sizeof(_MOTIONFRAME) +
         m_Layers.capacity() * sizeof(_MOTIONLAYER) + m_Children.capacity() * sizeof(int16_t);
}

int CMotionData::AddMotion(int id, int lastFrame) {
  const int index = GetMotionCount();
  m_Motions.push_back(_MOTIONINFO{static_cast<int16_t>(id), static_cast<int16_t>(lastFrame),
                                  static_cast<int32_t>(m_Frames.size())});
  // A later motion of the same id takes the id over, as the file order says.
  if (id >= 0 && id < kMotionIdCount) m_Slot[id] = static_cast<int16_t>(index);
  return index;
}

_MOTIONFRAME& CMotionData::AddFrame() {
  m_Frames.push_back(_MOTIONFRAME{static_cast<int32_t>(m_Layers.size()), 0, 0, 0, 0, 0, 0, 0});
  return m_Frames.back();
}

_MOTIONLAYER& CMotionData::AddLayer() {
  m_Layers.push_back(_MOTIONLAYER{});
  m_Layers.back().firstChild = static_cast<int32_t>(m_Children.size());
  return m_Layers.back();
}

void CMotionData::Shrink() {
  m_Motions.shrink_to_fit();
  m_Frames.shrink_to_fit();
  m_Layers.shrink_to_fit();
  m_Children.shrink_to_fit();
}
