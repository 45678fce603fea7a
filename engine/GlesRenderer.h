// The OpenGL ES 2.0 back end. Textures are held premultiplied (converted at upload), sampled
// nearest with clamped edges, and composited with premultiplied "over". Consecutive quads of
// one texture and one program state are drawn in one call (on a software rasteriser a busy
// frame is cut in two, see the .cpp); the picture is the same as drawing them one by one
// because every quad still blends over the ones before it in order. Small textures also live in
// shared atlas pages, each with a one-texel border repeating its edge so that sampling there is
// the same as clamping at its own edge: quads of different small sheets then share one call.
//
// The GL ES 2 context must be current for every call. ReadPixels reads the frame that EndFrame
// finished from the back buffer, so call it before the window's swap (the headless surface
// keeps it after the swap as well).
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/GlPrograms.h"
#include "engine/Renderer.h"

namespace engine {

class GlesRenderer : public Renderer {
 public:
  GlesRenderer() = default;
  ~GlesRenderer() override;
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  // Builds the programs and buffers. False (with a log line) when the context cannot run them.
  bool Init(int outputWidth, int outputHeight);
  // Releases every GL object; the context must still be current.
  void Shutdown();

  // Textures created from now on keep a copy of their straight pixels on the CPU so that a lost
  // context can be refilled without their owners. Off by default: sheets are large, and the
  // desktop never loses its context.
  void SetKeepPixels(bool keep) { m_keepPixels = keep; }
  // Small textures created from now on go into the atlas pages too (on by default).
  void SetAtlasSmallTextures(bool on) { m_atlasSmall = on; }
  // Whether a busy frame is handed to a software rasteriser in two parts (off by default).
  void SetSoftwareHandOver(bool on) { m_handOverEnabled = on; }
  // The renderer found a software rasteriser (the mid-frame hand-over applies).
  bool IsSoftwareRaster() const { return m_softwareRaster; }

  // Re-creates the programs, buffers and every live texture (same ids, same sizes) in the
  // current context. contextWasLost: the old GL names died with the old context and are not
  // deleted. Textures without kept pixels come back transparent; the return value counts them
  // so their owners know to refill them with UpdateTexture.
  int RestoreAfterContextLoss(bool contextWasLost);

  // A null rgba gives a transparent texture. Sizes above the context's limit give kNoTexture.
  TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
  void UpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* rgba) override;
  void DestroyTexture(TextureId id) override;
  bool GetTextureSize(TextureId id, int* width, int* height) const override;

  void BeginFrame() override;
  void EndFrame() override;

  void DrawQuad(const Quad& quad) override;
  void FillRect(float x, float y, float width, float height, Rgba color) override;
  // A line of width w is a quad w wide centred on the segment; a zero-length line draws nothing.
  void DrawLine(float x1, float y1, float x2, float y2, float width, Rgba color) override;
  void SetScissor(int x, int y, int width, int height) override;
  void ClearScissor() override;

  void SetOutputSize(int width, int height) override;
  bool ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height) override;
  int GetDrawCallCount() const override { return m_lastDrawCalls; }

 private:
  struct Vertex {
    float x, y, u, v;
    uint8_t color[4];  // premultiplied multiplier
  };
  struct Texture {
    GLuint name = 0;
    int width = 0, height = 0;
    float invWidth = 0, invHeight = 0;
    bool alive = false;
    std::vector<uint8_t> pixels;  // straight RGBA, only with SetKeepPixels
    int atlasPage = -1;           // index into m_atlas, or -1
    int atlasCell = -1;
    int atlasLeft = 0, atlasTop = 0;  // the page texel of the texture's top-left corner
  };
  // One page of equal cells, each a small texture plus its one-texel border.
  struct AtlasPage {
    GLuint name = 0;
    int cell = 0;  // side of a cell, border included
    int cols = 0;
    std::vector<uint8_t> used;  // per cell
    int live = 0;
  };
  enum class Program { kPlain, kTint };

  bool CreateDeviceObjects();
  void DeleteDeviceObjects();
  GLuint UploadTexture(int width, int height, const uint8_t* rgba);
  // A nearest-sampled, edge-clamped texture holding `premultiplied` (width x height RGBA), left
  // bound; 0 when GL refuses it.
  GLuint MakeGlTexture(int width, int height, const uint8_t* premultiplied);
  void BindFrameState();
  // Starts a new batch when the texture or program state differs from the pending one.
  Vertex* Reserve(GLuint texture, Program program, const TintState* tint);
  void Flush();
  void PushRect(GLuint texture, const float (*xy)[2], float u0, float v0, float u1, float v1,
                const uint8_t color[4]);
  const Texture* Find(TextureId id) const;
  GLuint AtlasName(const Texture& texture) const {
    return texture.atlasPage >= 0 ? m_atlas[static_cast<size_t>(texture.atlasPage)].name : 0;
  }
  // Atlas pages (see the .cpp).
  void PlaceInAtlas(Texture* texture, const uint8_t* premultiplied);
  void WriteAtlasRect(const Texture& texture, int x, int y, int width, int height,
                      const uint8_t* premultiplied);
  void ReleaseAtlasCell(Texture* texture);
  GLuint CreatePageTexture(int side);

  GlProgram m_plain;
  GlProgram m_tint;
  GLuint m_vertexBuffer = 0;
  GLuint m_indexBuffer = 0;
  GLuint m_white = 0;  // 1x1 opaque white for rectangles and lines
  GLint m_maxTextureSize = 0;
  bool m_ready = false;
  bool m_keepPixels = false;
  bool m_inFrame = false;
  bool m_loggedBadTexture = false;

  std::vector<Texture> m_textures;  // index = id; id 0 is never used
  std::vector<uint8_t> m_scratch;   // premultiplied upload buffer
  std::vector<uint8_t> m_border;    // a rectangle with its border, for atlas uploads
  std::vector<AtlasPage> m_atlas;
  bool m_atlasSmall = true;
  bool m_handOverEnabled = false;

  // The pending batch.
  std::vector<Vertex> m_vertices;
  int m_quadCount = 0;
  // Handing a busy frame to a software rasteriser in two parts (see the .cpp).
  bool m_softwareRaster = false;
  int m_frameQuads = 0;                                // quads drawn so far this frame
  int m_lastFrameQuads = 0;                            // quads of the last finished frame
  int m_handOverAt = std::numeric_limits<int>::max();  // quad count of this frame's early flush
  GLuint m_batchTexture = 0;
  Program m_batchProgram = Program::kPlain;
  TintState m_batchTint;

  // What is bound in GL now, to skip redundant calls.
  GLuint m_boundTexture = 0;
  GLuint m_boundProgram = 0;
  TintState m_uniformTint;
  bool m_uniformTintValid = false;

  int m_outputWidth = kDesignWidth;
  int m_outputHeight = kDesignHeight;
  int m_drawCalls = 0;
  int m_lastDrawCalls = 0;
};

}  // namespace engine
