// The shared edit box's globals and its show, move and hide functions.
#include "frame/EditInput.h"

#include "engine/EditBox.h"
#include "engine/Renderer.h"

int g_InputType = 0;
int g_InputPos = 0;
uint8_t g_InputState = 0;
uint8_t g_NickButtonSet = 0;

namespace {
constexpr float kOffScreen = -1000.f;
// The box is borrowed: nothing here deletes it, so its owner should pass null to SetEditBoxNode
// before freeing it.
engine::EditBox* g_EditBoxNode = nullptr;
}  // namespace

void SetEditBoxNode(engine::EditBox* box) {
  g_EditBoxNode = box;
}

engine::EditBox* GetEditBoxNode() {
  return g_EditBoxNode;
}

void SetEditEnable(bool visible, bool open) {
  if (g_EditBoxNode == nullptr) return;
  g_EditBoxNode->SetVisible(visible);
  // Hiding empties the text too, so a caller that still needs it reads it first.
  g_EditBoxNode->SetText("");
  g_InputState = visible ? 1 : 0;
  if (open) g_EditBoxNode->Open();
}

void SetEditPos(int x, int y) {
  if (g_EditBoxNode == nullptr) return;
  // The vertical axis is flipped: y 0 becomes kDesignHeight.
  g_EditBoxNode->SetPosition(static_cast<float>(x), static_cast<float>(engine::kDesignHeight - y));
}

void DestroyEdit() {
  // Visibility, text and g_InputState stay as they are.
  if (g_EditBoxNode == nullptr) return;
  g_EditBoxNode->SetPosition(kOffScreen, kOffScreen);
}
