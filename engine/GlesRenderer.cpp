// The GLES2 renderer: texture upload with premultiplication, quad batching, rectangles and wide
// lines through a white texel, the stretched scissor, read-back and context restoration.
#include "engine/GlesRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "engine/Log.h"

namespace engine {

namespace {

// 4096 quads are 16384 vertices, within reach of 16-bit indices.
constexpr int kMaxQuadsPerBatch = 4096;
// A software rasteriser (Mesa's llvmpipe) bins the whole frame on this thread and starts its
// raster threads only at a flush. On request (SetSoftwareHandOver), a busy frame is handed over
// once, at two thirds of the quads the last frame had, so the threads shade that part while the
// rest is still being set up. Each hand-over starts a new binning scene with its own cost: with
// the small sheets batched through the atlas a frame has a few draw calls left, and handing it
// over measured slower than drawing it whole, so it is off unless asked for. Small frames are
// always left whole.
constexpr int kHandOverMinQuads = 1024;
// The quad counter never reaches this value, so neither Reserve nor Flush triggers a hand-over.
constexpr int kNoHandOver = std::numeric_limits<int>::max();
// Atlas pages: square pages of equal cells, one page per cell size, so a freed cell is simply
// taken again by the next texture of its size class and pages never fragment. A texture whose
// longer side fits a class goes into a cell of that class plus a one-texel border on every side
// that repeats its edge texels: nearest sampling that strays past the edge by rounding then
// reads what clamping at the texture's own edge would. Quads reaching outside their texture's
// rectangle keep drawing from the texture itself, where clamping holds at any distance.
constexpr int kAtlasPageSide = 1024;
// Added on both sides of a cell, so the classes 32, 64 and 128 take cells of 34, 66 and 130
// texels.
constexpr int kAtlasBorder = 1;
// Must stay in ascending order, since PlaceInAtlas takes the first class that fits. A 1024 page
// holds 30 x 30, 15 x 15 or 7 x 7 cells of these classes.
constexpr int kAtlasClasses[] = {32, 64, 128};
constexpr int kVerticesPerQuad = 4;
constexpr int kIndicesPerQuad = 6;
constexpr int kBytesPerPixel = 4;
// The middle of the 1x1 white texture, as far from its edges as a coordinate can be.
constexpr float kWhiteTexelCentre = 0.5f;

float Clamp01(float v) {
  return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
uint8_t ToByte(float v) {
  // Adding a half rounds correctly here: the clamp leaves nothing negative.
  return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

// Corners are in texels of the texture, not 0 to 1. The test is written as a negated "inside", so
// a NaN coordinate also counts as outside and the quad draws from its own texture.
template <class Quad, class Texture>
bool InsideTexture(const Quad& quad, const Texture& texture) {
  for (const auto& c : quad.corner) {
    if (!(c.u >= 0.f && c.u <= texture.width && c.v >= 0.f && c.v <= texture.height)) return false;
  }
  return true;
}

// Compares the floats exactly. Values that differ without changing the picture merely split a
// batch, whereas treating different tints as equal would draw quads with the wrong one.
bool SameTint(const TintState& a, const TintState& b) {
  return a.colorType == b.colorType && a.colorClear == b.colorClear && a.uniColor[0] == b.uniColor[0] &&
         a.uniColor[1] == b.uniColor[1] && a.uniColor[2] == b.uniColor[2] && a.uniColor[3] == b.uniColor[3];
}

// Adding 127 before the division rounds to the nearest byte: 200 at alpha 128 gives (25600 + 127)
// / 255 = 100. Alpha 255 leaves the colour as it is and alpha 0 clears it, which the blend
// function in BindFrameState relies on.
void Premultiply(const uint8_t* src, size_t pixels, uint8_t* dst) {
  for (size_t i = 0; i < pixels; ++i, src += 4, dst += 4) {
    const unsigned a = src[3];
    dst[0] = static_cast<uint8_t>((src[0] * a + 127) / 255);
    dst[1] = static_cast<uint8_t>((src[1] * a + 127) / 255);
    dst[2] = static_cast<uint8_t>((src[2] * a + 127) / 255);
    dst[3] = static_cast<uint8_t>(a);
  }
}

// Game coordinates (800x480, y down) to clip space, column-major.
constexpr GLfloat kDesignToClip[16] = {2.f / kDesignWidth,
                                       0.f,
                                       0.f,
                                       0.f,
                                       0.f,
                                       -2.f / kDesignHeight,
                                       0.f,
                                       0.f,
                                       0.f,
                                       0.f,
                                       1.f,
                                       0.f,
                                       -1.f,
                                       1.f,
                                       0.f,
                                       1.f};

}  // namespace

// No GL here: the context may already be gone, or another one current whose names would be
// hit. Shutdown() is the explicit release.
GlesRenderer::~GlesRenderer() = default;

// Needs a current GL context. The vertex array is sized before CreateDeviceObjects, which takes
// the size of the GL vertex buffer from it.
bool GlesRenderer::Init(int outputWidth, int outputHeight) {
  m_outputWidth = std::max(outputWidth, 1);
  m_outputHeight = std::max(outputHeight, 1);
  m_vertices.resize(static_cast<size_t>(kMaxQuadsPerBatch) * kVerticesPerQuad);
  // A TextureId is an index into m_textures, so the slot for 0 must exist before the first real
  // texture is appended.
  if (m_textures.empty()) m_textures.resize(1);  // id 0 is "no texture"
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  m_softwareRaster = name != nullptr && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
  m_ready = CreateDeviceObjects();
  if (!m_ready) Log("GlesRenderer: GL ES 2 objects could not be created");
  return m_ready;
}

// Needs the context that made the objects to be current. Afterwards Find no longer knows the ids
// handed out earlier, and drawing calls return at once until Init runs again.
void GlesRenderer::Shutdown() {
  if (!m_ready) return;
  DeleteDeviceObjects();
  for (Texture& texture : m_textures) {
    if (texture.alive) glDeleteTextures(1, &texture.name);
  }
  for (AtlasPage& page : m_atlas) glDeleteTextures(1, &page.name);
  m_atlas.clear();
  m_textures.resize(1);
  m_textures[0] = Texture{};
  m_quadCount = 0;
  m_ready = false;
}

// Builds what doesn't depend on the game's textures: both programs, the two buffers and the white
// texel. Init and RestoreAfterContextLoss share it, so it must not touch m_textures or m_atlas.
bool GlesRenderer::CreateDeviceObjects() {
  if (!BuildPlainProgram(&m_plain) || !BuildTintProgram(&m_tint)) {
    DeleteDeviceObjects();
    return false;
  }
  // The matrix and the sampler unit are stored in the program objects and don't change afterwards,
  // so setting them once here is enough; Flush sends just the tint uniforms.
  for (const GlProgram* program : {&m_plain, &m_tint}) {
    glUseProgram(program->program);
    glUniformMatrix4fv(program->mvp, 1, GL_FALSE, kDesignToClip);
    glUniform1i(program->sampler, 0);
  }
  glUseProgram(0);

  // The index pattern is the same for each batch, so it is built once. Quad 1 uses 4, 5, 6 and 4,
  // 6, 7; the last quad ends at index 16383. Corners must therefore run around the quad, not in a
  // zigzag.
  std::vector<GLushort> indices(static_cast<size_t>(kMaxQuadsPerBatch) * kIndicesPerQuad);
  for (int q = 0; q < kMaxQuadsPerBatch; ++q) {
    const GLushort base = static_cast<GLushort>(q * kVerticesPerQuad);
    const GLushort quad[kIndicesPerQuad] = {
        base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
        base, static_cast<GLushort>(base + 2), static_cast<GLushort>(base + 3)};
    std::memcpy(&indices[static_cast<size_t>(q) * kIndicesPerQuad], quad, sizeof quad);
  }
  glGenBuffers(1, &m_indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
               indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m_vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), nullptr,
               GL_STREAM_DRAW);

  const uint8_t white[kBytesPerPixel] = {255, 255, 255, 255};
  // Filled rectangles and lines use the plain program with this texel: white times the vertex
  // colour is the vertex colour.
  m_white = UploadTexture(1, 1, white);
  m_boundTexture = 0;
  m_boundProgram = 0;
  // New programs start with zeroed uniforms, so the remembered tint no longer tells what the GPU
  // holds.
  m_uniformTintValid = false;
  return m_white != 0 && glGetError() == GL_NO_ERROR;
}

// Also cleans up after a half-finished CreateDeviceObjects, so it has to cope with objects that
// were never made. The names are zeroed, which makes a second call harmless.
void GlesRenderer::DeleteDeviceObjects() {
  DeleteProgram(&m_plain);
  DeleteProgram(&m_tint);
  if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
  if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
  if (m_white) glDeleteTextures(1, &m_white);
  m_vertexBuffer = m_indexBuffer = m_white = 0;
  m_boundTexture = 0;
  m_boundProgram = 0;
}

// Rebuilds the GL objects while keeping ids, sizes and atlas places, so the callers' TextureIds
// stay valid. Returns -1 when the device objects can't be made, otherwise the number of textures
// that had no kept pixels and are now transparent.
int GlesRenderer::RestoreAfterContextLoss(bool contextWasLost) {
  m_quadCount = 0;  // pending quads belonged to the old objects
  // With the context gone its names are gone too, and deleting them could hit unrelated objects of
  // the new one. If it survived, the old objects must be freed here.
  if (!contextWasLost) {
    DeleteDeviceObjects();
    for (Texture& texture : m_textures) {
      if (texture.alive) glDeleteTextures(1, &texture.name);
    }
    for (AtlasPage& page : m_atlas) glDeleteTextures(1, &page.name);
  }
  // Forget the old names before anything new is generated: they may be handed out again.
  m_plain = GlProgram{};
  m_tint = GlProgram{};
  m_vertexBuffer = m_indexBuffer = m_white = 0;
  if (m_textures.empty()) m_textures.resize(1);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
  m_ready = CreateDeviceObjects();
  if (!m_ready) {
    Log("GlesRenderer: restoring the GL objects failed");
    return -1;
  }
  // Pages come before textures, because WriteAtlasRect below uploads into the page's new name.
  // Cells stay assigned as they were, so nothing is placed again.
  for (AtlasPage& page : m_atlas) page.name = CreatePageTexture(kAtlasPageSide);
  int missing = 0;
  for (Texture& texture : m_textures) {
    if (!texture.alive) continue;
    const bool kept = !texture.pixels.empty();
    texture.name = UploadTexture(texture.width, texture.height, kept ? texture.pixels.data() : nullptr);
    // The upload left the premultiplied pixels in the scratch buffer.
    if (kept && texture.atlasPage >= 0)
      WriteAtlasRect(texture, 0, 0, texture.width, texture.height, m_scratch.data());
    if (!kept) ++missing;
  }
  if (missing > 0) Log("GlesRenderer: %d textures came back empty and need their pixels again", missing);
  return missing;
}

// Leaves the premultiplied pixels in m_scratch, which callers go on to copy into the atlas;
// nothing may reuse that buffer in between. Null pixels give a fully transparent texture.
GLuint GlesRenderer::UploadTexture(int width, int height, const uint8_t* rgba) {
  // Widening before the multiplication keeps large sizes from overflowing int.
  const size_t pixels = static_cast<size_t>(width) * height;
  m_scratch.resize(pixels * kBytesPerPixel);
  if (rgba != nullptr) {
    Premultiply(rgba, pixels, m_scratch.data());
  } else {
    std::fill(m_scratch.begin(), m_scratch.end(), 0);
  }
  return MakeGlTexture(width, height, m_scratch.data());
}

// Expects premultiplied pixels and returns 0 on failure. The new texture stays bound and
// m_boundTexture follows, so a later Flush still knows whether it has to bind.
GLuint GlesRenderer::MakeGlTexture(int width, int height, const uint8_t* premultiplied) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  m_boundTexture = name;
  // GL's default minifying filter wants mipmaps, and without them the texture would be incomplete.
  // In GL ES 2 sizes that aren't powers of two also need clamping on both axes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, kBytesPerPixel);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultiplied);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    m_boundTexture = 0;
    return 0;
  }
  return name;
}

// Makes a texture of its own even when a copy goes into the atlas, since DrawQuad needs it for
// quads that reach past the edge. Slots are appended and not reused, so an id kept after
// DestroyTexture can't turn into another texture.
TextureId GlesRenderer::CreateTexture(int width, int height, const uint8_t* rgba) {
  if (!m_ready) return kNoTexture;
  if (width < 1 || height < 1 || width > m_maxTextureSize || height > m_maxTextureSize) {
    Log("GlesRenderer: texture of %dx%d refused (limit %d)", width, height, m_maxTextureSize);
    return kNoTexture;
  }
  const GLuint name = UploadTexture(width, height, rgba);
  if (name == 0) {
    Log("GlesRenderer: texture of %dx%d could not be made", width, height);
    return kNoTexture;
  }
  Texture& texture = m_textures.emplace_back();
  texture.name = name;
  texture.width = width;
  texture.height = height;
  texture.invWidth = 1.f / width;
  texture.invHeight = 1.f / height;
  texture.alive = true;
  // The upload left the premultiplied pixels in the scratch buffer.
  if (m_atlasSmall) PlaceInAtlas(&texture, m_scratch.data());
  // GL ES 2 has no call to read a texture back, so restoring after a lost context needs this copy.
  // It holds the caller's straight colours, not the premultiplied ones, because UploadTexture
  // premultiplies again.
  if (m_keepPixels) {
    const size_t bytes = static_cast<size_t>(width) * height * kBytesPerPixel;
    if (rgba != nullptr) {
      texture.pixels.assign(rgba, rgba + bytes);
    } else {
      texture.pixels.assign(bytes, 0);
    }
  }
  return static_cast<TextureId>(m_textures.size() - 1);
}

// Zeroed pixels make the unused cells transparent. At 1024 a side the temporary buffer takes 4
// MiB, spent once per page made or restored.
GLuint GlesRenderer::CreatePageTexture(int side) {
  // Its own cleared pixels: the scratch buffer may hold the texture that is being placed.
  const std::vector<uint8_t> clear(static_cast<size_t>(side) * side * kBytesPerPixel, 0);
  return MakeGlTexture(side, side, clear.data());
}

// Finds a free cell of the right size, adding a page if none is left, and copies the texture in.
// When it returns early, atlasPage stays negative and the texture is drawn from its own GL object.
void GlesRenderer::PlaceInAtlas(Texture* texture, const uint8_t* premultiplied) {
  if (m_maxTextureSize < kAtlasPageSide) return;
  const int side = std::max(texture->width, texture->height);
  int cell = 0;
  // The longer side decides: 20x40 goes into class 64, a cell of 66, while a side above 128 finds
  // no class and stays out of the atlas.
  for (int size : kAtlasClasses) {
    if (side <= size) {
      cell = size + 2 * kAtlasBorder;
      break;
    }
  }
  if (cell == 0) return;
  int pageIndex = -1, cellIndex = -1;
  for (size_t p = 0; p < m_atlas.size() && cellIndex < 0; ++p) {
    AtlasPage& page = m_atlas[p];
    // The live count lets full pages be passed over without scanning their cells; it must always
    // match the number of set entries in `used`.
    if (page.cell != cell || page.live == static_cast<int>(page.used.size())) continue;
    for (size_t c = 0; c < page.used.size(); ++c) {
      if (!page.used[c]) {
        pageIndex = static_cast<int>(p);
        cellIndex = static_cast<int>(c);
        break;
      }
    }
  }
  if (cellIndex < 0) {
    AtlasPage page;
    page.name = CreatePageTexture(kAtlasPageSide);
    if (page.name == 0) return;  // no room for a page: the texture is drawn on its own
    page.cell = cell;
    page.cols = kAtlasPageSide / cell;
    page.used.assign(static_cast<size_t>(page.cols) * page.cols, 0);
    m_atlas.push_back(std::move(page));
    pageIndex = static_cast<int>(m_atlas.size() - 1);
    cellIndex = 0;
  }
  AtlasPage& page = m_atlas[static_cast<size_t>(pageIndex)];
  page.used[static_cast<size_t>(cellIndex)] = 1;
  ++page.live;
  texture->atlasPage = pageIndex;
  texture->atlasCell = cellIndex;
  // Points at the first texel inside the border. Cell 16 of a page with 15 columns of 66 sits in
  // column 1, row 1, so left and top are both 67.
  texture->atlasLeft = (cellIndex % page.cols) * cell + kAtlasBorder;
  texture->atlasTop = (cellIndex / page.cols) * cell + kAtlasBorder;
  WriteAtlasRect(*texture, 0, 0, texture->width, texture->height, premultiplied);
}

// Copies a rectangle of the texture into its cell, widened by the border where it touches an edge.
// x and y are relative to the texture; `premultiplied` holds just the rectangle, tightly packed.
// It must not point into m_border, which is overwritten here.
void GlesRenderer::WriteAtlasRect(const Texture& texture, int x, int y, int width, int height,
                                  const uint8_t* premultiplied) {
  const AtlasPage& page = m_atlas[static_cast<size_t>(texture.atlasPage)];
  // A rectangle on the texture's edge takes the border beyond that edge with it.
  const int x0 = x == 0 ? -kAtlasBorder : x;
  const int y0 = y == 0 ? -kAtlasBorder : y;
  // For a 32 texel wide texture, a full copy runs from -1 to 33, which is 34 columns; an update of
  // its first 8 columns runs from -1 to 8.
  const int x1 = x + width == texture.width ? x + width + kAtlasBorder : x + width;
  const int y1 = y + height == texture.height ? y + height + kAtlasBorder : y + height;
  const int bw = x1 - x0, bh = y1 - y0;
  m_border.resize(static_cast<size_t>(bw) * bh * kBytesPerPixel);
  for (int row = 0; row < bh; ++row) {
    // Clamping to the rectangle repeats its outer rows and columns into the border, corners
    // included.
    const int sy = std::clamp(y0 + row, y, y + height - 1) - y;
    for (int col = 0; col < bw; ++col) {
      const int sx = std::clamp(x0 + col, x, x + width - 1) - x;
      std::memcpy(&m_border[(static_cast<size_t>(row) * bw + col) * kBytesPerPixel],
                  premultiplied + (static_cast<size_t>(sy) * width + sx) * kBytesPerPixel, kBytesPerPixel);
    }
  }
  glBindTexture(GL_TEXTURE_2D, page.name);
  m_boundTexture = page.name;
  glPixelStorei(GL_UNPACK_ALIGNMENT, kBytesPerPixel);
  glTexSubImage2D(GL_TEXTURE_2D, 0, texture.atlasLeft + x0, texture.atlasTop + y0, bw, bh, GL_RGBA,
                  GL_UNSIGNED_BYTE, m_border.data());
}

// The old texels stay in the page until the next owner of the cell overwrites them. Quads still
// waiting to be drawn from the cell must be flushed first, as DestroyTexture does.
void GlesRenderer::ReleaseAtlasCell(Texture* texture) {
  if (texture->atlasPage < 0) return;
  AtlasPage& page = m_atlas[static_cast<size_t>(texture->atlasPage)];
  page.used[static_cast<size_t>(texture->atlasCell)] = 0;
  --page.live;
  texture->atlasPage = texture->atlasCell = -1;
}

// The pointer is good until m_textures grows, so don't hold it across CreateTexture.
const GlesRenderer::Texture* GlesRenderer::Find(TextureId id) const {
  if (id == kNoTexture || id >= m_textures.size() || !m_textures[id].alive) return nullptr;
  return &m_textures[id];
}

// Takes straight colours and writes them to each place the texture lives: its own GL object, its
// atlas cell and the kept pixels. Leaving one out would show old pixels in some quads or after a
// restore.
void GlesRenderer::UpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* rgba) {
  if (!m_ready) return;
  if (Find(id) == nullptr) {
    Log("GlesRenderer: update of unknown texture %u", id);
    return;
  }
  Texture& texture = m_textures[id];
  // Subtracting on the texture's side avoids overflow that x + width could cause with huge
  // arguments.
  if (x < 0 || y < 0 || width < 0 || height < 0 || x > texture.width - width || y > texture.height - height ||
      rgba == nullptr) {
    Log("GlesRenderer: update %d,%d %dx%d refused for texture %u of %dx%d", x, y, width, height, id,
        texture.width, texture.height);
    return;
  }
  if (width == 0 || height == 0) return;
  // Quads already asked for must still show the old pixels.
  if (m_quadCount > 0 && (m_batchTexture == texture.name || m_batchTexture == AtlasName(texture))) Flush();
  const size_t pixels = static_cast<size_t>(width) * height;
  m_scratch.resize(pixels * kBytesPerPixel);
  Premultiply(rgba, pixels, m_scratch.data());
  glBindTexture(GL_TEXTURE_2D, texture.name);
  m_boundTexture = texture.name;
  glPixelStorei(GL_UNPACK_ALIGNMENT, kBytesPerPixel);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_scratch.data());
  if (texture.atlasPage >= 0) WriteAtlasRect(texture, x, y, width, height, m_scratch.data());
  // The kept copy has the full texture's row length, while `rgba` has that of the rectangle, so
  // rows are copied one by one.
  if (!texture.pixels.empty()) {
    const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
    for (int row = 0; row < height; ++row) {
      std::memcpy(&texture.pixels[(static_cast<size_t>(y + row) * texture.width + x) * kBytesPerPixel],
                  rgba + rowBytes * row, rowBytes);
    }
  }
}

void GlesRenderer::DestroyTexture(TextureId id) {
  if (Find(id) == nullptr) return;
  Texture& texture = m_textures[id];
  // Queued quads refer to the GL name or the atlas cell, both about to be given up. The atlas page
  // is shared, so this may also draw quads of other textures early, in unchanged order.
  if (m_quadCount > 0 && (m_batchTexture == texture.name || m_batchTexture == AtlasName(texture))) Flush();
  ReleaseAtlasCell(&texture);
  glDeleteTextures(1, &texture.name);
  // GL may hand the same name out again; a stale value here would make Flush skip the bind for the
  // new texture.
  if (m_boundTexture == texture.name) m_boundTexture = 0;
  texture = Texture{};
}

bool GlesRenderer::GetTextureSize(TextureId id, int* width, int* height) const {
  const Texture* texture = Find(id);
  if (texture == nullptr) return false;
  if (width) *width = texture->width;
  if (height) *height = texture->height;
  return true;
}

// Sets everything Flush takes for granted, including the bound vertex buffer that its glBufferData
// call fills. Tint uniforms aren't reset, since they belong to the program and not to the
// context's bindings.
void GlesRenderer::BindFrameState() {
  glViewport(0, 0, m_outputWidth, m_outputHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DITHER);
  glEnable(GL_BLEND);
  // Source colours are already multiplied by their alpha, so they are added at full strength;
  // GL_SRC_ALPHA would apply the alpha twice and darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
  glEnableVertexAttribArray(kAttribPosition);
  glEnableVertexAttribArray(kAttribColor);
  glEnableVertexAttribArray(kAttribTexCoord);
  glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  // Normalised bytes reach the shader as 0 to 1, with 255 as 1.0.
  glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  // Whatever else ran in this context may have changed the bindings.
  m_boundTexture = 0;
  m_boundProgram = 0;
}

void GlesRenderer::BeginFrame() {
  if (!m_ready) return;
  m_inFrame = true;
  m_drawCalls = 0;
  m_quadCount = 0;
  m_frameQuads = 0;
  // Uses the previous frame as the estimate: 1500 quads put the hand-over at 1000, while 900 are
  // under the minimum and leave it off.
  m_handOverAt = m_softwareRaster && m_handOverEnabled && m_lastFrameQuads >= kHandOverMinQuads
                     ? m_lastFrameQuads * 2 / 3
                     : kNoHandOver;
  // Has to come before the clear, because glClear respects the scissor and one left from the last
  // frame would leave part of the picture uncleared.
  BindFrameState();
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Draws what is still queued and records the quad count that the next BeginFrame uses. It doesn't
// swap; that is left to the caller.
void GlesRenderer::EndFrame() {
  if (!m_ready) return;
  Flush();
  m_lastFrameQuads = m_frameQuads;
  m_lastDrawCalls = m_drawCalls;
  m_inFrame = false;
}

// Returns room for four vertices in the current batch, flushing first if the quad can't join it.
// Batches break at each change instead of being sorted, so quads keep the order they were asked
// for. The quad is counted at once, so the caller must fill all four vertices before anything can
// flush. `tint` may be null for the plain program only.
GlesRenderer::Vertex* GlesRenderer::Reserve(GLuint texture, Program program, const TintState* tint) {
  // Quads are added one at a time, so the equality test can't step over the hand-over point; the
  // Flush it causes then sees the count reached.
  if (m_quadCount > 0 && (texture != m_batchTexture || program != m_batchProgram ||
                          m_quadCount == kMaxQuadsPerBatch || m_frameQuads + m_quadCount == m_handOverAt ||
                          (program == Program::kTint && !SameTint(*tint, m_batchTint)))) {
    Flush();
  }
  if (m_quadCount == 0) {
    m_batchTexture = texture;
    m_batchProgram = program;
    if (tint != nullptr) m_batchTint = *tint;
  }
  return &m_vertices[static_cast<size_t>(m_quadCount++) * kVerticesPerQuad];
}

// Sends the queued quads as one draw call, skipping program, texture and tint changes that GL
// already has. Anything that alters state the queued quads depend on must call this first.
void GlesRenderer::Flush() {
  if (m_quadCount == 0) return;
  const GlProgram& program = m_batchProgram == Program::kTint ? m_tint : m_plain;
  if (m_boundProgram != program.program) {
    glUseProgram(program.program);
    m_boundProgram = program.program;
  }
  if (m_batchProgram == Program::kTint && (!m_uniformTintValid || !SameTint(m_uniformTint, m_batchTint))) {
    glUniform4fv(program.uniColor, 1, m_batchTint.uniColor);
    glUniform1i(program.colorType, m_batchTint.colorType);
    glUniform1i(program.colorClear, m_batchTint.colorClear);
    m_uniformTint = m_batchTint;
    m_uniformTintValid = true;
  }
  if (m_boundTexture != m_batchTexture) {
    glBindTexture(GL_TEXTURE_2D, m_batchTexture);
    m_boundTexture = m_batchTexture;
  }
  // Giving the buffer a new store each time spares the driver from waiting for earlier draws that
  // still read the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quadCount * kVerticesPerQuad * sizeof(Vertex)),
               m_vertices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, m_quadCount * kIndicesPerQuad, GL_UNSIGNED_SHORT, nullptr);
  ++m_drawCalls;
  m_frameQuads += m_quadCount;
  // Submits the work so far without waiting for it, then turns itself off so that it happens once
  // per frame at most.
  if (m_frameQuads >= m_handOverAt) {
    glFlush();
    m_handOverAt = kNoHandOver;
  }
  m_quadCount = 0;
}

// Picks the program, colour and source texture for a quad, then queues its four corners. Quads
// from different small textures can share a batch when they land on the same atlas page.
void GlesRenderer::DrawQuad(const Quad& quad) {
  if (!m_ready) return;
  const Texture* texture = Find(quad.texture);
  if (texture == nullptr) {
    // Logged once per renderer, so a bad id drawn each frame doesn't flood the log.
    if (!m_loggedBadTexture) Log("GlesRenderer: quad with unknown texture %u skipped", quad.texture);
    m_loggedBadTexture = true;
    return;
  }
  uint8_t color[4] = {255, 255, 255, 255};
  // Opacity and colour apply to plain quads only; the tint program doesn't read the vertex colour,
  // so a tinted quad takes its opacity from uniColor.
  if (!quad.tinted) {
    const float k = Clamp01(quad.opacity) * Clamp01(quad.color.a);
    // White at opacity 0.5 gives k = 0.5 and the bytes 128, 128, 128, 128.
    if (k <= 0.f) return;  // adds nothing over what is there
    color[0] = ToByte(Clamp01(quad.color.r) * k);
    color[1] = ToByte(Clamp01(quad.color.g) * k);
    color[2] = ToByte(Clamp01(quad.color.b) * k);
    color[3] = ToByte(k);
  }
  GLuint name = texture->name;
  float left = 0.f, top = 0.f, invWidth = texture->invWidth, invHeight = texture->invHeight;
  // Outside its own rectangle the atlas would show neighbouring cells, so such a quad goes back to
  // the texture's own object.
  if (texture->atlasPage >= 0 && InsideTexture(quad, *texture)) {
    name = m_atlas[static_cast<size_t>(texture->atlasPage)].name;
    left = static_cast<float>(texture->atlasLeft);
    top = static_cast<float>(texture->atlasTop);
    invWidth = invHeight = 1.f / kAtlasPageSide;
  }
  Vertex* v = Reserve(name, quad.tinted ? Program::kTint : Program::kPlain, &quad.tint);
  for (int i = 0; i < kVerticesPerQuad; ++i) {
    const QuadVertex& c = quad.corner[i];
    v[i].x = c.x;
    v[i].y = c.y;
    // With atlasLeft 67, a corner at u = 10 becomes 77 / 1024; without the atlas, left is 0 and
    // the division is by the texture's own width.
    v[i].u = (left + c.u) * invWidth;
    v[i].v = (top + c.v) * invHeight;
    std::memcpy(v[i].color, color, sizeof color);
  }
}

// Queues an untinted quad whose corners run around it, matching the index pattern. `color` must
// already be premultiplied, and the texture coordinates are 0 to 1 rather than texels.
void GlesRenderer::PushRect(GLuint texture, const float (*xy)[2], float u0, float v0, float u1, float v1,
                            const uint8_t color[4]) {
  Vertex* v = Reserve(texture, Program::kPlain, nullptr);
  const float us[kVerticesPerQuad] = {u0, u1, u1, u0};
  const float vs[kVerticesPerQuad] = {v0, v0, v1, v1};
  for (int i = 0; i < kVerticesPerQuad; ++i) {
    v[i].x = xy[i][0];
    v[i].y = xy[i][1];
    v[i].u = us[i];
    v[i].v = vs[i];
    std::memcpy(v[i].color, color, 4);
  }
}

// Takes design coordinates and a straight colour. Sharing the white texel lets neighbouring
// rectangles and lines go out in one draw call.
void GlesRenderer::FillRect(float x, float y, float width, float height, Rgba color) {
  if (!m_ready) return;
  const float a = Clamp01(color.a);
  if (a <= 0.f) return;
  const uint8_t premultiplied[4] = {ToByte(Clamp01(color.r) * a), ToByte(Clamp01(color.g) * a),
                                    ToByte(Clamp01(color.b) * a), ToByte(a)};
  const float xy[kVerticesPerQuad][2] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  PushRect(m_white, xy, kWhiteTexelCentre, kWhiteTexelCentre, kWhiteTexelCentre, kWhiteTexelCentre,
           premultiplied);
}

// Draws the line as a quad that extends half the width to either side and ends exactly at the two
// points, without caps.
void GlesRenderer::DrawLine(float x1, float y1, float x2, float y2, float width, Rgba color) {
  if (!m_ready) return;
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float a = Clamp01(color.a);
  // A zero length would divide by zero below; the negated width test also turns away NaN.
  if (length <= 0.f || !(width > 0.f) || a <= 0.f) return;
  // (nx, ny) is the line's direction turned by 90 degrees and scaled to half the width. From (0,0)
  // to (10,0) with width 4 it is (0,2), so the quad covers y from -2 to 2.
  const float nx = -dy / length * width * 0.5f;
  const float ny = dx / length * width * 0.5f;
  const uint8_t premultiplied[4] = {ToByte(Clamp01(color.r) * a), ToByte(Clamp01(color.g) * a),
                                    ToByte(Clamp01(color.b) * a), ToByte(a)};
  const float xy[kVerticesPerQuad][2] = {
      {x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}};
  PushRect(m_white, xy, kWhiteTexelCentre, kWhiteTexelCentre, kWhiteTexelCentre, kWhiteTexelCentre,
           premultiplied);
}

// Queued quads were asked for under the old scissor, so they are drawn before it changes.
void GlesRenderer::SetScissor(int x, int y, int width, int height) {
  if (!m_ready) return;
  Flush();
  // The design rectangle through the same stretch as drawing; edges round to the nearest pixel
  // boundary so that the scissor and a quad over the same rectangle cover the same pixels.
  const double sx = static_cast<double>(m_outputWidth) / kDesignWidth;
  const double sy = static_cast<double>(m_outputHeight) / kDesignHeight;
  auto edge = [](double design, double scale, int limit) {
    return static_cast<int>(std::lround(std::clamp(design * scale, 0.0, static_cast<double>(limit))));
  };
  const int left = edge(x, sx, m_outputWidth);
  // Rounds the far edge itself rather than the width, so adjoining rectangles share a boundary. On
  // a 1000 pixel wide output, x = 1 and width = 2 run from 1.25 to 3.75, giving pixels 1 to 4.
  const int right = edge(static_cast<double>(x) + std::max(width, 0), sx, m_outputWidth);
  const int top = edge(y, sy, m_outputHeight);
  const int bottom = edge(static_cast<double>(y) + std::max(height, 0), sy, m_outputHeight);
  glEnable(GL_SCISSOR_TEST);
  // GL counts rows from the bottom, so the lower edge of the rectangle becomes its origin.
  glScissor(left, m_outputHeight - bottom, right - left, bottom - top);
}

void GlesRenderer::ClearScissor() {
  if (!m_ready) return;
  Flush();
  glDisable(GL_SCISSOR_TEST);
}

// Queued quads still belong to the old viewport and go out first. Outside a frame the new size is
// just stored, and the next BeginFrame applies it.
void GlesRenderer::SetOutputSize(int width, int height) {
  m_outputWidth = std::max(width, 1);
  m_outputHeight = std::max(height, 1);
  if (m_ready && m_inFrame) {
    Flush();
    glViewport(0, 0, m_outputWidth, m_outputHeight);
  }
}

// Gives the finished frame as straight RGBA, top row first. Refused inside a frame, when quads may
// still be queued. Call it before swapping, because the back buffer's content isn't guaranteed
// afterwards.
bool GlesRenderer::ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height) {
  if (!m_ready || m_inFrame) return false;
  const int w = m_outputWidth, h = m_outputHeight;
  const size_t rowBytes = static_cast<size_t>(w) * kBytesPerPixel;
  m_scratch.resize(rowBytes * h);
  glPixelStorei(GL_PACK_ALIGNMENT, kBytesPerPixel);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_scratch.data());
  if (glGetError() != GL_NO_ERROR) {
    Log("GlesRenderer: reading the frame back failed");
    return false;
  }
  rgba->resize(rowBytes * h);
  // GL's rows run bottom to top.
  for (int row = 0; row < h; ++row) {
    std::memcpy(rgba->data() + rowBytes * row, m_scratch.data() + rowBytes * (h - 1 - row), rowBytes);
  }
  // Undoes the premultiplication with rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199.
  // The cap at 255 is needed because a colour byte can exceed its alpha, and alpha 0 is kept from
  // dividing by zero.
  for (size_t i = 0; i < rgba->size(); i += kBytesPerPixel) {
    uint8_t* p = rgba->data() + i;
    const unsigned a = p[3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c)
      p[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
  }
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

}  // namespace engine
