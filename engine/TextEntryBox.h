// The desktop's edit box: a nine-slice background from a package picture, the text in a label, a
// blinking caret and a placeholder. The platform feeds it SDL's text and composition, the keys by
// the engine's names, and clicks; the delegate hears of committed edits only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Keys.h"
#include "engine/Label.h"

namespace engine {

class TextEntryBox : public EditBox {
 public:
  // Text never grows past this many bytes, whatever the character limit.
  static constexpr size_t kMaxTextBytes = 1023;
  static constexpr size_t kMaxCompositionBytes = 255;
  // The caret shows for this many drawn frames, then hides for as many.
  static constexpr int kCaretBlinkFrames = 30;

  TextEntryBox();
  ~TextEntryBox() override = default;

  void SetSize(float width, float height) override;
  void SetBackgroundImage(const std::string& packagePng) override;
  void SetPosition(float engineX, float engineY) override;
  // Hiding an open box closes its keyboard without telling the delegate: hiding is the code's
  // own decision, not the end of an edit by the player.
  void SetVisible(bool visible) override;
  bool IsVisible() const override { return m_visible; }
  void SetFontSize(float px) override;
  void SetFontColor(int r, int g, int b) override;
  void SetPlaceholder(std::string_view text) override;
  void SetPlaceholderColor(int r, int g, int b) override;
  // 0 or below: no limit but kMaxTextBytes.
  void SetMaxLength(int characters) override { m_maxLength = characters; }
  void SetTag(int tag) override { m_tag = tag; }
  int GetTag() const { return m_tag; }
  void SetText(std::string_view utf8) override;
  const std::string& GetText() const override { return m_text; }
  const std::string& GetComposition() const { return m_composition; }
  void SetDelegate(EditBoxDelegate* delegate) override { m_delegate = delegate; }
  // Opening a hidden box does nothing: the player could not have tapped it.
  void Open() override;
  void Close() override;
  bool IsOpen() const override { return m_open; }
  void Draw(Renderer& renderer) override;

  // Platform input. Text and keys reach only an open box.
  void HandleTextInput(const char* utf8);
  void HandleTextEditing(const char* composition);
  void HandleKey(Key key);
  // A click in game coordinates: inside a visible box it opens it; outside an open box it ends
  // the edit. Returns whether the click was inside the visible box.
  bool HandleClick(float gameX, float gameY);

  float GetX() const { return m_x; }
  float GetY() const { return m_y; }

 private:
  void NotifyChanged();
  void LoadBackground(Renderer& renderer);
  void DrawBackground(Renderer& renderer);
  void UpdateLabel();

  float m_width = 0.f, m_height = 0.f;
  float m_x = 0.f, m_y = 0.f;  // centre, engine space
  bool m_visible = true;
  bool m_open = false;
  int m_maxLength = 0;
  int m_tag = 0;
  int m_textR = 255, m_textG = 255, m_textB = 255;
  int m_holderR = 255, m_holderG = 255, m_holderB = 255;
  float m_fontPx = 12.f;
  std::string m_text;
  std::string m_composition;
  std::string m_placeholder;
  EditBoxDelegate* m_delegate = nullptr;

  // Copies handed to the delegate, so that it may change the box while it reads them.
  std::string m_changedCopy;
  std::string m_endedCopy;

  std::string m_backgroundName;
  bool m_backgroundDirty = false;
  Renderer* m_backgroundRenderer = nullptr;
  TextureId m_background = kNoTexture;
  int m_backgroundW = 0, m_backgroundH = 0;

  Label m_label{Label::Kind::SystemFont};
  std::string m_shown;  // text plus composition, or the placeholder
  bool m_labelDirty = true;
  int m_blinkFrame = 0;
};

}  // namespace engine
