// Fuzzes the language file reader and the text field that lays out its texts: every text stays
// inside its table and within the text limit, and tags, broken UTF-8 and long texts lay out
// without reading past a text or writing past the field.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "engine/RecordingRenderer.h"
#include "fuzz/support/FuzzCheck.h"
#include "render/Font.h"
#include "render/Graphics.h"

using fuzzsupport::Check;

namespace {

constexpr int kTextsLaidOut = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static engine::RecordingRenderer renderer;
  static const bool ready = [] {
    engine::SetLogSink([](std::string_view) {});
    ResetRenderGlobals(&renderer);
    return true;
  }();
  (void)ready;

  DataFileCtrl file;
  file.OpenMemory(bytes, size, false);
  LanguageTable table;
  const int count = table.Read(file);
  file.Close();
  Check(count >= 0 && count == table.GetCount());
  Check(static_cast<size_t>(count) <= size / 8);
  Check(table.Get(0)[0] == '\0' && table.Get(-1)[0] == '\0' && table.Get(count + 1)[0] == '\0');
  for (int id = 1; id <= count; ++id) Check(std::strlen(table.Get(id)) <= static_cast<size_t>(kTextBytesMax));

  // The raw bytes as one text too, so tags and broken sequences reach the layout directly.
  const std::string raw(reinterpret_cast<const char*>(bytes), size);
  for (int id = 0; id <= count && id <= kTextsLaidOut; ++id) {
    const char* text = id == 0 ? raw.c_str() : table.Get(id);
    renderer.BeginFrame();
    g_Font->CreateTextFiled(text, 1 + static_cast<int>(size % 400), 255, 255, 255, 255);
    Check(g_Font->GetTextFiledCount() >= 0 && g_Font->GetTextFiledCount() <= kTextFieldMax);
    g_Font->SetStreamText(static_cast<int>(size % 3));
    g_Font->DrawTextFiled(10, 10, 6);
    g_Font->DrawText(text, 10, 100, static_cast<int>(size % 3), 255, 255, 255, 255);
  }
  return 0;
}
