// The two GLSL ES programs of the GLES2 renderer: the plain one (premultiplied texel times a
// per-vertex colour) and the tint program with its uniforms `uniColor`, `colorType` and
// `colorClear`.
#pragma once

#include <GLES2/gl2.h>

namespace engine {

// Attribute slots shared by both programs; the texture coordinate sits at index 2.
constexpr GLuint kAttribPosition = 0;
constexpr GLuint kAttribColor = 1;
constexpr GLuint kAttribTexCoord = 2;

struct GlProgram {
  GLuint program = 0;
  GLint mvp = -1;
  GLint sampler = -1;
  // Tint program only.
  GLint uniColor = -1;
  GLint colorType = -1;
  GLint colorClear = -1;
};

// Both return false (and log the compiler's words) when the program cannot be built.
bool BuildPlainProgram(GlProgram* out);
bool BuildTintProgram(GlProgram* out);
void DeleteProgram(GlProgram* program);

}  // namespace engine
