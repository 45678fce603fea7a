// The installed TrueType faces (found by name in the font folders, opened per pixel size through
// SDL_ttf) and the per-renderer atlases that hold each glyph's picture once.
#include "engine/GlyphCache.h"

#include <SDL2/SDL_ttf.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/Log.h"

namespace engine {

namespace {

// Longest name, in bytes, that IsSafeFaceName accepts and that FindFace stores for a face.
constexpr size_t kMaxFaceNameBytes = 63;
constexpr size_t kMaxFaces = 32;      // names asked for, including unknown ones that fall back
constexpr size_t kMaxOpenFonts = 48;  // faces open at one size; the least recently used closes
constexpr int kAtlasPadding = 1;      // transparent border around each glyph against bleeding
constexpr std::string_view kBrushFaceName = "궁서체";
constexpr std::string_view kBrushFaceTtf = "NanumMyeongjo";

// Tried in this order, after the folder given to SetFontDirectory and the one in EV_FONT_DIR.
const char* const kSystemFontDirs[] = {
    "/usr/share/fonts/truetype/nanum/", "/usr/share/fonts/nanum/",    "/usr/local/share/fonts/nanum/",
    "/usr/local/share/fonts/",          "/usr/share/fonts/truetype/",
};

// A requested name and what it resolved to. Entries are appended and never removed or reordered,
// so an index into the list stays a valid face number for the life of the process.
struct Face {
  std::string name;
  std::string path;  // empty when not installed
  int target = -1;   // the face drawn for this name: itself, the default, or -1 (none at all)
};

// One face opened at one clamped pixel size. FaceState owns the font handle and closes it on
// eviction, in Reset or at destruction.
struct SizedFont {
  int face = -1;
  int px = 0;
  TTF_Font* font = nullptr;
  FaceMetrics metrics;
  uint32_t lastUse = 0;
};

struct FaceState {
  std::string fontDir;
  std::vector<Face> faces;
  std::vector<SizedFont> open;
  // Keyed by MakeGlyphKey and independent of the open list, so a measured advance outlives the
  // closing of its font.
  GlyphTable<int16_t> advances{8192};
  uint32_t useClock = 0;
  bool ttfTried = false;
  bool ttfReady = false;
  bool ttfOurs = false;  // started here, so stopped here

  // Room for every open size at once, so that a text at a new size never grows the list.
  FaceState() { open.reserve(kMaxOpenFonts); }
  FaceState(const FaceState&) = delete;
  FaceState& operator=(const FaceState&) = delete;
  // Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last, and only when
  // this code made the matching TTF_Init.
  ~FaceState() {
    for (SizedFont& f : open) TTF_CloseFont(f.font);
    if (ttfOurs) TTF_Quit();
  }
};

FaceState& State() {
  static FaceState state;
  return state;
}

// Accepts ASCII letters, digits, '-' and '_' only. Without dots or slashes the name can only be a
// plain file name inside the folder it is joined to. UTF-8 bytes above 0x7F fail too, so a Hangul
// name is refused.
bool IsSafeFaceName(std::string_view name) {
  if (name.empty() || name.size() > kMaxFaceNameBytes) return false;
  for (char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string JoinDir(std::string dir, std::string_view file) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  dir.append(file);
  return dir;
}

// The path of "<name>.ttf" in the first font folder that has it, or empty.
std::string LocateTtf(std::string_view name) {
  if (!IsSafeFaceName(name)) return {};
  std::string file(name);
  file += ".ttf";
  // The list is rebuilt on each search, so a changed font directory or environment variable counts
  // for names that are not registered yet.
  std::vector<std::string> dirs;
  if (!State().fontDir.empty()) dirs.push_back(State().fontDir);
  if (const char* env = std::getenv("EV_FONT_DIR"); env && *env) dirs.emplace_back(env);
  for (const char* d : kSystemFontDirs) dirs.emplace_back(d);
  for (const std::string& dir : dirs) {
    std::string path = JoinDir(dir, file);
    if (IsRegularFile(path)) return path;
  }
  return {};
}

int FindRegistered(std::string_view name) {
  const std::vector<Face>& faces = State().faces;
  for (size_t i = 0; i < faces.size(); ++i)
    if (faces[i].name == name) return static_cast<int>(i);
  return -1;
}

bool EnsureTtf() {
  FaceState& s = State();
  // SDL_ttf gets one start attempt per process. After a failure later calls return false at once
  // instead of logging again for each glyph.
  if (!s.ttfTried) {
    s.ttfTried = true;
    // When someone else already started SDL_ttf, ttfOurs stays false and the destructor leaves it
    // running.
    s.ttfReady = TTF_WasInit() > 0;
    if (!s.ttfReady) s.ttfReady = s.ttfOurs = TTF_Init() == 0;
    if (!s.ttfReady) Log("font: SDL_ttf did not start: %s", TTF_GetError());
  }
  return s.ttfReady;
}

// Registers the default face on first use, even when its file is missing: the stored -1 then
// answers later calls without another disk search or log line.
int DefaultFace() {
  int index = FindRegistered(kDefaultFaceName);
  if (index >= 0) return State().faces[index].target;
  Face face;
  face.name = std::string(kDefaultFaceName);
  face.path = LocateTtf(kDefaultFaceName);
  if (face.path.empty()) {
    Log("font: \"%s.ttf\" not found in any font folder: labels draw nothing", face.name.c_str());
    face.target = -1;
  } else {
    // The index this entry is about to get from push_back, so the face targets itself.
    face.target = static_cast<int>(State().faces.size());
  }
  State().faces.push_back(std::move(face));
  return State().faces.back().target;
}

}  // namespace

// Decodes one UTF-8 character at *pos, which must be below text.size(). Malformed input gives
// kReplacementChar and moves on by a single byte, so a loop over the text always progresses and
// picks up again at the next valid lead byte.
uint32_t NextCodePoint(std::string_view text, size_t* pos) {
  size_t i = *pos;
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    *pos = i + 1;
    return b0;
  }
  // The lead byte sets how many continuation bytes follow, its own payload bits, and the smallest
  // value that length may encode. For EA B6 81: extra is 2, cp starts at 0xA, and two rounds of
  // six bits give 0x2B6, then 0xAD81.
  int extra;
  uint32_t cp;
  uint32_t minimum;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    *pos = i + 1;
    // A stray continuation byte (0x80 to 0xBF) or a lead byte of 0xF8 and up.
    return kReplacementChar;
  }
  // The last byte needed is at i + extra, so the sequence is cut short when that index reaches the
  // end of the text.
  if (i + extra >= text.size()) {
    *pos = i + 1;
    return kReplacementChar;
  }
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      *pos = i + 1;
      return kReplacementChar;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses overlong forms, values past the Unicode range and UTF-16 surrogates. C0 80 decodes to
  // 0, below the minimum of 0x80, so it does not pass as a second spelling of NUL.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    *pos = i + 1;
    return kReplacementChar;
  }
  *pos = i + 1 + extra;
  return cp;
}

// Packs face + 1 from bit 40 up, the size in bits 24 to 39 and the code point in the low 24. Face
// 0 at 16 px with 'A' (0x41) gives 0x10010000041. Adding 1 keeps the key of a real face from being
// zero. Callers clamp px first, so sizes outside the range share the entry of the nearest limit.
uint64_t MakeGlyphKey(int face, int px, uint32_t codePoint) {
  return (static_cast<uint64_t>(face + 1) << 40) | (static_cast<uint64_t>(px & 0xFFFF) << 24) |
         (codePoint & 0xFFFFFF);
}

// ---- FontFaces ----

void FontFaces::SetFontDirectory(const std::string& dir) {
  // Affects later searches only: a name already registered keeps the path, or the lack of one,
  // that it was given.
  State().fontDir = dir;
}

// Closes every open font but keeps the registered faces and the advances, so face numbers stay
// valid and fonts reopen on demand. Font pointers obtained before this call are dead.
void FontFaces::Reset() {
  FaceState& s = State();
  for (SizedFont& f : s.open) TTF_CloseFont(f.font);
  s.open.clear();
}

// Searches the disk for an unregistered name without registering it, so asking does not use up a
// table entry.
bool FontFaces::HasFace(std::string_view ttfName) {
  int index = FindRegistered(ttfName);
  if (index >= 0) return !State().faces[index].path.empty();
  return !LocateTtf(ttfName).empty();
}

int FontFaces::FindFace(std::string_view ttfName) {
  int index = FindRegistered(ttfName);
  if (index >= 0) return State().faces[index].target;
  // Must run before the new entry's index is taken below, because it may itself append the default
  // face to the list.
  int fallback = DefaultFace();
  if (ttfName == kDefaultFaceName) return fallback;
  FaceState& s = State();
  if (s.faces.size() >= kMaxFaces) return fallback;  // the table is only a memo of names
  Face face;
  face.name.assign(ttfName.substr(0, kMaxFaceNameBytes));
  face.path = LocateTtf(ttfName);
  if (face.path.empty()) {
    Log("font: no face \"%.*s\": using %s", static_cast<int>(face.name.size()), face.name.data(),
        kDefaultFaceName.data());
    face.target = fallback;
  } else {
    face.target = static_cast<int>(s.faces.size());
  }
  // A missing face is stored as well, so its disk search and log line happen once and later calls
  // get the fallback directly.
  s.faces.push_back(std::move(face));
  return s.faces.back().target;
}

int FontFaces::FindSystemFace(std::string_view faceName) {
  // This name is not ASCII and would fail IsSafeFaceName, so it is mapped to its TrueType
  // substitute by hand.
  if (faceName == kBrushFaceName)
    return HasFace(kBrushFaceTtf) ? FindFace(kBrushFaceTtf) : FindFace(kDefaultFaceName);
  // HasFace is asked first so that a face that is not installed goes to the default without being
  // registered or logged.
  if (IsSafeFaceName(faceName) && HasFace(faceName)) return FindFace(faceName);
  return FindFace(kDefaultFaceName);
}

const std::string& FontFaces::GetFaceName(int face) {
  static const std::string none;
  const std::vector<Face>& faces = State().faces;
  if (face < 0 || face >= static_cast<int>(faces.size())) return none;
  return faces[face].name;
}

// Returns the font for a face at a clamped size, opening it if needed, or null when the face has
// no file or SDL_ttf fails. The list keeps ownership, and a later call may evict and close the
// font, so use the pointer at once and do not store it.
TTF_Font* FontFaces::OpenAt(int face, int px) {
  FaceState& s = State();
  if (face < 0 || face >= static_cast<int>(s.faces.size()) || s.faces[face].path.empty()) return nullptr;
  px = std::clamp(px, kMinFontPx, kMaxFontPx);
  ++s.useClock;
  for (SizedFont& f : s.open) {
    if (f.face == face && f.px == px) {
      f.lastUse = s.useClock;
      return f.font;
    }
  }
  if (!EnsureTtf()) return nullptr;
  TTF_Font* font = TTF_OpenFont(s.faces[face].path.c_str(), px);
  if (!font) {
    Log("font: cannot open \"%s\" at %d px: %s", s.faces[face].path.c_str(), px, TTF_GetError());
    return nullptr;
  }
  SizedFont entry;
  entry.face = face;
  entry.px = px;
  entry.font = font;
  entry.lastUse = s.useClock;
  entry.metrics.ascent = TTF_FontAscent(font);
  // SDL_ttf reports the descent as a negative number for ink below the baseline; the sign is
  // flipped to store a distance.
  entry.metrics.descent = -TTF_FontDescent(font);
  entry.metrics.lineHeight = TTF_FontLineSkip(font);
  // With the list full, the entry with the smallest lastUse is closed and its slot overwritten, so
  // the vector stays within its reserved size.
  if (s.open.size() >= kMaxOpenFonts) {
    auto oldest = std::min_element(s.open.begin(), s.open.end(), [](const SizedFont& a, const SizedFont& b) {
      return a.lastUse < b.lastUse;
    });
    TTF_CloseFont(oldest->font);
    *oldest = entry;
  } else {
    s.open.push_back(entry);
  }
  return font;
}

FaceMetrics FontFaces::GetMetrics(int face, int px) {
  if (!OpenAt(face, px)) return {};
  // OpenAt clamps its own copy of px, so the same clamp is needed here to match the stored entry.
  px = std::clamp(px, kMinFontPx, kMaxFontPx);
  for (const SizedFont& f : State().open)
    if (f.face == face && f.px == px) return f.metrics;
  return {};
}

int FontFaces::GetAdvance(int face, int px, uint32_t codePoint) {
  px = std::clamp(px, kMinFontPx, kMaxFontPx);
  uint64_t key = MakeGlyphKey(face, px, codePoint);
  FaceState& s = State();
  // Looked up before OpenAt, so measuring known text neither opens a font nor pushes another out
  // of the open list.
  if (const int16_t* known = s.advances.Find(key)) return *known;
  TTF_Font* font = OpenAt(face, px);
  // Not remembered, so a font that fails to open is tried again on the next call.
  if (!font) return 0;
  int minx, maxx, miny, maxy, advance = 0;
  if (TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
  s.advances.Insert(key, static_cast<int16_t>(std::clamp(advance, 0, 4 * kMaxFontPx)));
  return advance;
}

// ---- GlyphCache ----

namespace {
std::vector<std::unique_ptr<GlyphCache>>& Caches() {
  // Held by pointer so that a GlyphCache reference returned by Get stays valid when the vector
  // grows.
  static std::vector<std::unique_ptr<GlyphCache>> caches;
  return caches;
}
}  // namespace

GlyphCache& GlyphCache::Get(Renderer& renderer) {
  std::vector<std::unique_ptr<GlyphCache>>& caches = Caches();
  for (std::unique_ptr<GlyphCache>& cache : caches) {
    if (cache->m_renderer != &renderer) continue;
    if (!cache->StillValid()) {
      Log("font: glyph atlases lost with their renderer: starting over");
      // The pages are dropped without DestroyTexture, since their ids no longer name this cache's
      // textures and could belong to others by now.
      cache->m_pages.clear();
      cache->m_current = 0;
      cache->m_glyphs.Clear();
    }
    return *cache;
  }
  caches.push_back(std::make_unique<GlyphCache>(renderer));
  return *caches.back();
}

void GlyphCache::Release(Renderer& renderer) {
  std::vector<std::unique_ptr<GlyphCache>>& caches = Caches();
  for (size_t i = 0; i < caches.size(); ++i) {
    if (caches[i]->m_renderer == &renderer) {
      // Needs the renderer alive, so Release has to come before the renderer is destroyed.
      caches[i]->DestroyPages();
      caches.erase(caches.begin() + i);
      return;
    }
  }
}

void GlyphCache::ReleaseAll() {
  Caches().clear();
}

// Uses the first page as a probe: its id must still name a texture of atlas size. With no pages
// there is nothing to lose, so the cache counts as valid.
bool GlyphCache::StillValid() const {
  if (m_pages.empty()) return true;
  int w = 0, h = 0;
  return m_renderer->GetTextureSize(m_pages.front().texture, &w, &h) && w == kAtlasSize && h == kAtlasSize;
}

void GlyphCache::DestroyPages() {
  for (const Page& page : m_pages) m_renderer->DestroyTexture(page.texture);
  m_pages.clear();
  m_current = 0;
  m_glyphs.Clear();
}

void GlyphCache::StartOver() {
  Log("font: glyph atlases full: starting over");
  // The textures are kept and only their shelves rewound. Old pixels need no clearing, because
  // each new glyph uploads its whole cell, transparent border included.
  for (Page& page : m_pages) page.shelfX = page.shelfY = page.shelfHeight = 0;
  m_current = 0;
  m_glyphs.Clear();
}

// Null only when the font cannot be opened. A glyph without ink still gets an entry, so it is not
// rasterised again.
const GlyphBitmap* GlyphCache::Find(int face, int px, uint32_t codePoint) {
  px = std::clamp(px, kMinFontPx, kMaxFontPx);
  uint64_t key = MakeGlyphKey(face, px, codePoint);
  if (const GlyphBitmap* known = m_glyphs.Find(key)) return known;
  return Rasterise(face, px, codePoint, key);
}

bool GlyphCache::Place(int width, int height, TextureId* texture, int* x, int* y) {
  // Shelves fill the current page; then the next page, a new one, or, with every page full, the
  // first page again. Starting over forgets every glyph, which is why callers look glyphs up each
  // time they draw rather than keeping them.
  for (int attempt = 0; attempt < kMaxPages + 2; ++attempt) {
    // False only before the first page exists; the code below then creates it.
    if (m_current < m_pages.size()) {
      Page& page = m_pages[m_current];
      // The row has no room left: open a new shelf below it, by the height of the tallest cell
      // placed on the old one.
      if (page.shelfX + width > kAtlasSize) {
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
      }
      if (page.shelfY + height <= kAtlasSize) {
        *texture = page.texture;
        *x = page.shelfX;
        *y = page.shelfY;
        page.shelfX += width;
        page.shelfHeight = std::max(page.shelfHeight, height);
        return true;
      }
      // Marks the page as full for every later glyph, even one small enough to have fitted in the
      // remaining strip.
      page.shelfY = kAtlasSize;  // full
    }
    // Later pages already exist after StartOver has gone back to the first one; they are refilled
    // before any new texture is created.
    if (m_current + 1 < m_pages.size()) {
      ++m_current;
    } else if (m_pages.size() < static_cast<size_t>(kMaxPages)) {
      std::vector<uint8_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
      Page page;
      page.texture = m_renderer->CreateTexture(kAtlasSize, kAtlasSize, clear.data());
      if (page.texture == kNoTexture) {
        Log("font: the renderer gave no texture for a glyph atlas");
        return false;
      }
      m_pages.push_back(page);
      m_current = m_pages.size() - 1;
    } else {
      StartOver();
    }
  }
  return false;
}

const GlyphBitmap* GlyphCache::Rasterise(int face, int px, uint32_t codePoint, uint64_t key) {
  TTF_Font* font = FontFaces::OpenAt(face, px);
  if (!font) return nullptr;
  ++m_rasterCount;
  GlyphBitmap glyph;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance);
  const int ascent = TTF_FontAscent(font);
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
  // The blank glyph is cached, so a character SDL_ttf cannot render is attempted once rather than
  // on each draw.
  if (!surface) return &m_glyphs.Insert(key, glyph);
  // alphaAt reads whole 32-bit pixels and takes alpha from the top byte, which holds for ARGB8888
  // only.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = converted;
    if (!surface) return &m_glyphs.Insert(key, glyph);
  }
  SDL_LockSurface(surface);
  const auto alphaAt = [surface](int x, int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                        static_cast<ptrdiff_t>(y) * surface->pitch);
    return static_cast<uint8_t>(row[x] >> 24);
  };
  // Finds the tight box around pixels with any alpha. The bounds start inverted, so x1 stays -1
  // when there is no ink, as for a space, and no atlas room is used.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (alphaAt(x, y) == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 >= 0) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // The cell includes the border on both sides: ink of 10 x 14 takes 12 x 16 texels and
    // m_scratch holds 768 bytes.
    const int cellW = w + 2 * kAtlasPadding, cellH = h + 2 * kAtlasPadding;
    m_scratch.assign(static_cast<size_t>(cellW) * cellH * 4, 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &m_scratch[(static_cast<size_t>(y + kAtlasPadding) * cellW + x + kAtlasPadding) * 4];
        // White with the coverage in alpha, not premultiplied, so the quad's colour alone decides
        // the text colour.
        p[0] = p[1] = p[2] = 255;
        p[3] = alphaAt(x0 + x, y0 + y);
      }
    }
    TextureId texture;
    int cellX, cellY;
    // The size test comes first because Place would fill and restart every page in search of room
    // for a cell that can never fit.
    if (cellW <= kAtlasSize && cellH <= kAtlasSize && Place(cellW, cellH, &texture, &cellX, &cellY)) {
      m_renderer->UpdateTexture(texture, cellX, cellY, cellW, cellH, m_scratch.data());
      // SDL_ttf puts the pen at the surface's left edge and the line top at its top edge, shifted
      // only by ink that reaches left of the pen or above the ascent.
      const int originX = std::min(0, minx);
      const int originTop = std::min(0, ascent - maxy);
      glyph.texture = texture;
      // Points at the ink itself, past the border, to match the width and height stored below.
      glyph.atlasX = static_cast<int16_t>(cellX + kAtlasPadding);
      glyph.atlasY = static_cast<int16_t>(cellY + kAtlasPadding);
      glyph.width = static_cast<int16_t>(w);
      glyph.height = static_cast<int16_t>(h);
      glyph.offsetX = static_cast<int16_t>(originX + x0);
      // Height of the first ink row above the baseline. With ascent 20 and maxy 15, originTop is 0
      // and y0 is 5, giving 15. With maxy 23, originTop is -3 and y0 is 0, giving 23.
      glyph.top = static_cast<int16_t>(ascent - (originTop + y0));
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return &m_glyphs.Insert(key, glyph);
}

}  // namespace engine
