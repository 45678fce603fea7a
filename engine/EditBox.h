// The one-line text entry box: a retained node drawn on top of the frame's immediate drawing,
// with a delegate told of edits. On the desktop it takes SDL text input (IME composition shown
// in the box; only committed text reaches the delegate).
#pragma once

#include <string>
#include <string_view>

#include "engine/Renderer.h"

namespace engine {

class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  virtual void EditBoxEditingDidBegin() {}
  virtual void EditBoxReturn() {}
  virtual void EditBoxTextChanged(std::string_view text) = 0;
  virtual void EditBoxEditingDidEnd(std::string_view text) = 0;
};

class EditBox {
 public:
  virtual ~EditBox() = default;
  virtual void SetSize(float width, float height) = 0;
  // The background: a nine-slice picture from the package (for example "born.png").
  virtual void SetBackgroundImage(const std::string& packagePng) = 0;
  virtual void SetPosition(float engineX, float engineY) = 0;  // the box's centre, engine space
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetFontSize(float px) = 0;
  virtual void SetFontColor(int r, int g, int b) = 0;
  virtual void SetPlaceholder(std::string_view text) = 0;
  virtual void SetPlaceholderColor(int r, int g, int b) = 0;
  virtual void SetMaxLength(int characters) = 0;  // counts characters, not bytes
  virtual void SetTag(int tag) = 0;
  // Setting the text from code does not call the delegate.
  virtual void SetText(std::string_view utf8) = 0;
  virtual const std::string& GetText() const = 0;
  virtual void SetDelegate(EditBoxDelegate* delegate) = 0;
  // Opens the keyboard on the box (a tap on it); Close ends editing and tells the delegate.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void Draw(Renderer& renderer) = 0;
};

}  // namespace engine
