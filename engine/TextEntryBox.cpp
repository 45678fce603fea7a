// The desktop edit box: committed text and IME composition from SDL, character limits counted in
// code points, the delegate's calls, and its drawing (nine-slice background, text, caret).
#include "engine/TextEntryBox.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/Files.h"
#include "engine/GlyphCache.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Edits one line of UTF-8 text and draws it. Open starts SDL text input; after that the Handle
// methods change m_text or m_composition, and Close ends input and reports the text to the
// delegate. Changes only set m_labelDirty or m_backgroundDirty, and the next Draw rebuilds the
// label or loads the picture. The box's position is its centre in engine space, y up, and is
// turned into game coordinates, y down, for clicks and drawing.
constexpr float kTextPadding = 8.f;  // between the box's left edge and its text
constexpr float kCaretWidth = 2.f;
constexpr float kCaretHeightPerPx = 1.2f;  // caret height in font pixels
constexpr size_t kMaxInputScan = 4096;     // longest event text looked at

bool IsContinuation(char c) {
  // UTF-8 bytes after the first of a character have the form 10xxxxxx.
  return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

// The longest prefix of `s` of at most `limit` bytes that does not cut a character.
std::string_view CutAtCharacter(std::string_view s, size_t limit) {
  if (s.size() <= limit) return s;
  // s[end] is the first byte left out; if it continues a character, the cut moves back to that
  // character's lead byte. For the bytes 61 C3 A9 and a limit of 2, end goes from 2 to 1 and only
  // 61 is kept.
  size_t end = limit;
  while (end > 0 && IsContinuation(s[end])) --end;
  return s.substr(0, end);
}

int CountCharacters(std::string_view s) {
  int n = 0;
  for (char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

void StartTextInput(bool on) {
  // Without SDL's video subsystem there is no text input to switch, so the box also works in a run
  // without a window.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace

TextEntryBox::TextEntryBox() {
  // The label is placed by the middle of its left edge, which Draw puts at the box's mid-height.
  m_label.SetAnchor(0.f, 0.5f);
}

void TextEntryBox::SetSize(float width, float height) {
  m_width = std::max(0.f, width);
  m_height = std::max(0.f, height);
}

void TextEntryBox::SetBackgroundImage(const std::string& packagePng) {
  // The same name is skipped only while its texture exists; after a failed load, setting it again
  // makes Draw retry.
  if (packagePng == m_backgroundName && m_background != kNoTexture) return;
  m_backgroundName = packagePng;
  m_backgroundDirty = true;
}

void TextEntryBox::SetPosition(float engineX, float engineY) {
  m_x = engineX, m_y = engineY;
}

void TextEntryBox::SetVisible(bool visible) {
  if (!visible && m_open) {
    // Hiding drops the composition and stops input as Close does, but makes no delegate call.
    m_open = false;
    m_composition.clear();
    m_labelDirty = true;
    StartTextInput(false);
  }
  m_visible = visible;
}

void TextEntryBox::SetFontSize(float px) {
  m_fontPx = px;
  m_labelDirty = true;
}

void TextEntryBox::SetFontColor(int r, int g, int b) {
  m_textR = r, m_textG = g, m_textB = b;
  m_labelDirty = true;
}

void TextEntryBox::SetPlaceholder(std::string_view text) {
  m_placeholder.assign(CutAtCharacter(text, kMaxTextBytes));
  m_labelDirty = true;
}

void TextEntryBox::SetPlaceholderColor(int r, int g, int b) {
  m_holderR = r, m_holderG = g, m_holderB = b;
  m_labelDirty = true;
}

void TextEntryBox::SetText(std::string_view utf8) {
  // Text set by the program is held to the byte limit only, not to m_maxLength, and the delegate
  // is not told.
  m_text.assign(CutAtCharacter(utf8, kMaxTextBytes));
  m_labelDirty = true;
}

void TextEntryBox::Open() {
  if (!m_visible || m_open) return;
  m_open = true;
  m_blinkFrame = 0;
  StartTextInput(true);
  if (m_delegate) m_delegate->EditBoxEditingDidBegin();
}

void TextEntryBox::Close() {
  if (!m_open) return;
  // The box is already closed when the delegate runs, so a Close from inside the callback returns
  // at once.
  m_open = false;
  m_composition.clear();
  m_labelDirty = true;
  StartTextInput(false);
  // The delegate gets a copy, so calling SetText from the callback does not change the text it was
  // handed.
  m_endedCopy = m_text;
  if (m_delegate) m_delegate->EditBoxEditingDidEnd(m_endedCopy);
}

void TextEntryBox::NotifyChanged() {
  m_labelDirty = true;
  // Restarting the blink keeps the caret visible while the user types.
  m_blinkFrame = 0;
  m_changedCopy = m_text;
  if (m_delegate) m_delegate->EditBoxTextChanged(m_changedCopy);
}

void TextEntryBox::HandleTextInput(const char* utf8) {
  if (!m_open || !utf8) return;
  // Committed text takes the place of the composition that led to it.
  if (!m_composition.empty()) {
    m_composition.clear();
    m_labelDirty = true;
  }
  const std::string_view input(utf8, strnlen(utf8, kMaxInputScan));
  int count = CountCharacters(m_text);
  bool changed = false;
  for (size_t pos = 0; pos < input.size();) {
    const size_t start = pos;
    const uint32_t cp = NextCodePoint(input, &pos);
    // A real U+FFFD takes three bytes in UTF-8, so a replacement character read from any other
    // length is treated as malformed and skipped.
    const bool malformed = cp == kReplacementChar && pos - start != 3;
    if (malformed || cp < 0x20 || cp == 0x7F) continue;  // one line of text only
    // A limit of 0 or less means no character limit. Characters that fit before a limit is reached
    // are kept, and the rest of the input is dropped.
    if (m_maxLength > 0 && count >= m_maxLength) break;
    // Checked for the whole character before appending, so the byte limit cannot split one.
    if (m_text.size() + (pos - start) > kMaxTextBytes) break;
    m_text.append(input.substr(start, pos - start));
    ++count;
    changed = true;
  }
  if (changed) NotifyChanged();
}

void TextEntryBox::HandleTextEditing(const char* composition) {
  if (!m_open) return;
  std::string_view text;
  if (composition) text = std::string_view(composition, strnlen(composition, kMaxInputScan));
  // The composition stays out of m_text until it is committed, so Close does not report it. Null
  // or empty text clears it.
  m_composition.assign(CutAtCharacter(text, kMaxCompositionBytes));
  m_labelDirty = true;
}

void TextEntryBox::HandleKey(Key key) {
  if (!m_open) return;
  switch (key) {
    case Key::kBackspace:
      // While a syllable is being composed the input method edits it itself.
      if (!m_composition.empty() || m_text.empty()) return;
      while (!m_text.empty() && IsContinuation(m_text.back())) m_text.pop_back();
      // The loop above removed the continuation bytes and this removes the lead byte: for C3 A9,
      // first A9, then C3. One key press deletes one code point.
      if (!m_text.empty()) m_text.pop_back();
      NotifyChanged();
      return;
    case Key::kEnter:
      // The delegate hears of the return while the box is still open; if it closes the box itself,
      // the Close below does nothing.
      if (m_delegate) m_delegate->EditBoxReturn();
      Close();
      return;
    case Key::kEscape:
      Close();
      return;
    case Key::kOther:
      return;
  }
}

bool TextEntryBox::HandleClick(float gameX, float gameY) {
  // With a design height of 480, an engine y of 400 is a game y of 80.
  const float gameCentreY = static_cast<float>(kDesignHeight) - m_y;
  const bool inside = m_visible && gameX >= m_x - m_width * 0.5f && gameX <= m_x + m_width * 0.5f &&
                      gameY >= gameCentreY - m_height * 0.5f && gameY <= gameCentreY + m_height * 0.5f;
  if (inside) {
    Open();
  } else {
    // A click elsewhere ends the editing; on a box that is not open this has no effect.
    Close();
  }
  return inside;
}

void TextEntryBox::LoadBackground(Renderer& renderer) {
  // A texture id belongs to the renderer that made it, so it is destroyed only through that one.
  if (m_background != kNoTexture && m_backgroundRenderer == &renderer) renderer.DestroyTexture(m_background);
  m_background = kNoTexture;
  m_backgroundRenderer = &renderer;
  // Cleared before anything can fail, so a missing or broken picture is logged once and not on
  // every Draw.
  m_backgroundDirty = false;
  if (m_backgroundName.empty()) return;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  // Asking first keeps a missing picture to the one line below.
  if (!Files::PackageFileExists(m_backgroundName) || !Files::ReadPackageFile(m_backgroundName, &bytes)) {
    Log("edit box: background \"%s\" missing", m_backgroundName.c_str());
    return;
  }
  if (!DecodeImage(bytes.data(), bytes.size(), &rgba, &w, &h)) {
    Log("edit box: background \"%s\" is not a picture", m_backgroundName.c_str());
    return;
  }
  m_background = renderer.CreateTexture(w, h, rgba.data());
  m_backgroundW = w;
  m_backgroundH = h;
}

void TextEntryBox::DrawBackground(Renderer& renderer) {
  if (m_background == kNoTexture || m_width <= 0.f || m_height <= 0.f) return;
  // Nine slices: the corners keep their size (shrunk only when the box is smaller than two of
  // them), the edges stretch along, the centre both ways.
  const float srcX[4] = {0.f, m_backgroundW / 3.f, m_backgroundW * 2.f / 3.f,
                         static_cast<float>(m_backgroundW)};
  const float srcY[4] = {0.f, m_backgroundH / 3.f, m_backgroundH * 2.f / 3.f,
                         static_cast<float>(m_backgroundH)};
  // A picture 30 wide has corners of 10. A box 100 wide puts its column edges at 0, 10, 90 and
  // 100; a box 12 wide shrinks the corners to 6 and leaves no middle.
  const float cornerW = std::min(srcX[1], m_width * 0.5f);
  const float cornerH = std::min(srcY[1], m_height * 0.5f);
  const float left = m_x - m_width * 0.5f;
  const float top = static_cast<float>(kDesignHeight) - m_y - m_height * 0.5f;
  const float dstX[4] = {left, left + cornerW, left + m_width - cornerW, left + m_width};
  const float dstY[4] = {top, top + cornerH, top + m_height - cornerH, top + m_height};
  Quad quad;
  quad.texture = m_background;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Skips slices without area, such as the middle of a very small box.
      if (dstX[col + 1] <= dstX[col] || dstY[row + 1] <= dstY[row]) continue;
      quad.corner[0] = QuadVertex{dstX[col], dstY[row], srcX[col], srcY[row]};
      quad.corner[1] = QuadVertex{dstX[col + 1], dstY[row], srcX[col + 1], srcY[row]};
      quad.corner[2] = QuadVertex{dstX[col + 1], dstY[row + 1], srcX[col + 1], srcY[row + 1]};
      quad.corner[3] = QuadVertex{dstX[col], dstY[row + 1], srcX[col], srcY[row + 1]};
      renderer.DrawQuad(quad);
    }
  }
}

void TextEntryBox::UpdateLabel() {
  m_labelDirty = false;
  m_shown.assign(m_text);
  // The composition is shown at the end of the text, where the commit will append it.
  m_shown.append(m_composition);
  m_label.SetSystemFont(kDefaultFaceName, m_fontPx);
  if (m_shown.empty()) {
    m_label.SetText(m_placeholder);
    m_label.SetColor(m_holderR, m_holderG, m_holderB);
  } else {
    m_label.SetText(m_shown);
    m_label.SetColor(m_textR, m_textG, m_textB);
  }
}

void TextEntryBox::Draw(Renderer& renderer) {
  if (!m_visible) return;
  // A change of renderer also needs a reload, since the old id means nothing to the new one.
  if (m_backgroundDirty || m_backgroundRenderer != &renderer) LoadBackground(renderer);
  DrawBackground(renderer);
  if (m_labelDirty) UpdateLabel();

  const float innerLeft = m_x - m_width * 0.5f + kTextPadding;
  const float innerWidth = std::max(0.f, m_width - 2.f * kTextPadding);
  const bool showingText = !m_shown.empty();
  // The placeholder counts as width 0, so the caret stands at the start of an empty box. m_shown
  // is current only after UpdateLabel.
  const float textWidth = showingText ? m_label.GetRenderedWidth() : 0.f;
  // A text longer than the box scrolls so that its end, where the caret is, stays in view.
  const float shift = std::max(0.f, textWidth + kCaretWidth - innerWidth);
  const float gameTop = static_cast<float>(kDesignHeight) - m_y - m_height * 0.5f;
  // Clips the part of a long text that has scrolled out past the box's edges.
  renderer.SetScissor(static_cast<int>(m_x - m_width * 0.5f), static_cast<int>(gameTop),
                      static_cast<int>(m_width), static_cast<int>(m_height));
  // A box 100 wide has 84 inside the padding; a text of 120 then shifts by 120 + 2 - 84 = 38, and
  // the caret ends exactly at the inner right edge.
  m_label.SetPosition(innerLeft - shift, m_y);
  m_label.Render(renderer);
  if (m_open) {
    // The caret shows for kCaretBlinkFrames draws and hides for as many. The counter moves per
    // Draw, not by time, and wraps after one full cycle.
    if ((m_blinkFrame / kCaretBlinkFrames) % 2 == 0) {
      const float caretH = m_fontPx * kCaretHeightPerPx;
      const float caretX = innerLeft - shift + textWidth;
      const float caretTop = static_cast<float>(kDesignHeight) - m_y - caretH * 0.5f;
      renderer.FillRect(caretX, caretTop, kCaretWidth, caretH,
                        Rgba{m_textR / 255.f, m_textG / 255.f, m_textB / 255.f, 1.f});
    }
    m_blinkFrame = (m_blinkFrame + 1) % (2 * kCaretBlinkFrames);
  }
  renderer.ClearScissor();
}

}  // namespace engine
