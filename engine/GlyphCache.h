// TrueType faces and the glyph atlases behind every label. Faces and their metrics are shared by
// the whole process (layout needs no renderer); glyph pictures live in atlases owned per renderer,
// each rasterised once per (face, pixel size, code point) and looked up without allocating.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The face every unknown or missing name falls back to.
constexpr std::string_view kDefaultFaceName = "NanumGothic";
// Pixel sizes are clamped to this range before a face is opened at them.
constexpr int kMinFontPx = 1;
constexpr int kMaxFontPx = 256;

// Metrics of a face at one pixel size, in pixels.
struct FaceMetrics {
  int ascent = 0;      // baseline below the line top
  int descent = 0;     // below the baseline, positive
  int lineHeight = 0;  // distance from one line top to the next
};

// The code point at `*pos` of UTF-8 text, advancing `*pos`. A malformed or truncated sequence
// (overlong, surrogate, above U+10FFFF) gives U+FFFD and skips one byte.
constexpr uint32_t kReplacementChar = 0xFFFD;
uint32_t NextCodePoint(std::string_view text, size_t* pos);

// A key of the glyph tables: face, pixel size and code point packed into one non-zero number.
uint64_t MakeGlyphKey(int face, int px, uint32_t codePoint);

// An open-addressing table from glyph keys to small records. Finding an entry allocates nothing;
// only an insert that crosses half the capacity grows it.
template <typename Value>
class GlyphTable {
 public:
  explicit GlyphTable(size_t initialCapacity = 4096) { Rebuild(RoundUp(initialCapacity)); }
  const Value* Find(uint64_t key) const {
    for (size_t i = Slot(key);; i = (i + 1) & m_mask) {
      if (m_keys[i] == key) return &m_values[i];
      if (m_keys[i] == 0) return nullptr;
    }
  }
  Value& Insert(uint64_t key, const Value& value) {
    if ((m_count + 1) * 2 > m_keys.size()) Rebuild(m_keys.size() * 2);
    size_t i = Slot(key);
    while (m_keys[i] != 0 && m_keys[i] != key) i = (i + 1) & m_mask;
    if (m_keys[i] == 0) ++m_count;
    m_keys[i] = key;
    m_values[i] = value;
    return m_values[i];
  }
  void Clear() {
    std::fill(m_keys.begin(), m_keys.end(), 0);
    m_count = 0;
  }
  size_t Size() const { return m_count; }

 private:
  static size_t RoundUp(size_t n) {
    size_t c = 16;
    while (c < n) c *= 2;
    return c;
  }
  size_t Slot(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 17) & m_mask;
  }
  void Rebuild(size_t capacity) {
    std::vector<uint64_t> oldKeys;
    std::vector<Value> oldValues;
    oldKeys.swap(m_keys);
    oldValues.swap(m_values);
    m_keys.assign(capacity, 0);
    m_values.resize(capacity);
    m_mask = capacity - 1;
    m_count = 0;
    for (size_t i = 0; i < oldKeys.size(); ++i)
      if (oldKeys[i] != 0) Insert(oldKeys[i], oldValues[i]);
  }

  std::vector<uint64_t> m_keys;
  std::vector<Value> m_values;
  size_t m_mask = 0;
  size_t m_count = 0;
};

// The installed TrueType faces, by name ("NanumGothic" is "NanumGothic.ttf" in the font
// folder). Process-wide; all calls come from the frame thread.
class FontFaces {
 public:
  // Looks in this folder first (then $EV_FONT_DIR, then the system's font folders). Empty: none.
  // Names already found keep their face, so set it before the first label.
  static void SetFontDirectory(const std::string& dir);
  // A face id for a TTF name made of letters, digits, '-' and '_'. A name that is not installed
  // gives the default face (logged once per name); -1 only when no face at all can be found.
  static int FindFace(std::string_view ttfName);
  // Whether a face of that name is installed (no fallback, no log).
  static bool HasFace(std::string_view ttfName);
  // The face that a system-font name means: "궁서체" is a brush face (NanumMyeongjo when
  // installed), an installed TTF name is itself, anything else the default face.
  static int FindSystemFace(std::string_view faceName);
  static const std::string& GetFaceName(int face);

  static FaceMetrics GetMetrics(int face, int px);
  // Horizontal advance of a code point at a pixel size (0 for an unusable face).
  static int GetAdvance(int face, int px, uint32_t codePoint);

  // The open font of a face at a size, or null. Used by the glyph cache to rasterise.
  static TTF_Font* OpenAt(int face, int px);
  // Closes every open font; they open again when next needed. Faces and their ids stay, so
  // labels and glyph caches remain valid.
  static void Reset();
};

// Where a rasterised glyph lies in its atlas and how it sits on the pen, in pixels of its size.
struct GlyphBitmap {
  TextureId texture = kNoTexture;  // kNoTexture: nothing to draw (a space)
  int16_t atlasX = 0, atlasY = 0;
  int16_t width = 0, height = 0;
  int16_t offsetX = 0;  // ink left edge right of the pen
  int16_t top = 0;      // ink top above the baseline
};

// Glyph atlases for one renderer. Atlas pages are textures of the renderer holding white pixels
// whose alpha is the glyph's coverage, so a quad's colour tints them.
class GlyphCache {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr int kMaxPages = 16;

  // The cache of a renderer, created at first use. A cache whose first atlas the renderer does
  // not know (a new renderer at a freed one's address) starts over.
  static GlyphCache& Get(Renderer& renderer);
  // Drops the cache of a renderer and destroys its atlases; call before destroying the renderer.
  static void Release(Renderer& renderer);
  // Drops every cache without touching any renderer (tests whose renderers are gone).
  static void ReleaseAll();

  // The glyph at a pixel size, rasterised on first use; null when the face is unusable.
  const GlyphBitmap* Find(int face, int px, uint32_t codePoint);

  // How many glyphs were rasterised since the cache was created.
  int GetRasterCount() const { return m_rasterCount; }
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  size_t GetGlyphCount() const { return m_glyphs.Size(); }

  // The scratch cell is sized once for every glyph up to this size, so that the first drawing
  // of a new text in a running scene does not grow it.
  static constexpr int kScratchCellSide = 128;
  explicit GlyphCache(Renderer& renderer) : m_renderer(&renderer) {
    m_scratch.reserve(static_cast<size_t>(kScratchCellSide) * kScratchCellSide * 4);
  }
  ~GlyphCache() = default;
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

 private:
  struct Page {
    TextureId texture = kNoTexture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  const GlyphBitmap* Rasterise(int face, int px, uint32_t codePoint, uint64_t key);
  bool Place(int width, int height, TextureId* texture, int* x, int* y);
  void StartOver();
  void DestroyPages();
  bool StillValid() const;

  Renderer* m_renderer;
  std::vector<Page> m_pages;
  size_t m_current = 0;  // the page being filled
  GlyphTable<GlyphBitmap> m_glyphs;
  std::vector<uint8_t> m_scratch;
  int m_rasterCount = 0;
};

}  // namespace engine
