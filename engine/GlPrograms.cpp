// Shader sources and their compilation. Textures hold premultiplied colour; the tint formulas are
// written on the texel's own (straight) colour, so the tint program undoes the premultiplication,
// applies the formula, clamps, and multiplies the texel's coverage back in (see kTintFragment).
#include "engine/GlPrograms.h"

#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char* kVertex = R"(
uniform mat4 u_mvp;
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";

// v_color is premultiplied: (r, g, b) * k and k, with k the opacity times the colour's alpha.
// Texture coordinates are high precision where the fragment stage has it: a coordinate into a
// 1024-texel atlas page at medium precision (which may be half floats) lands up to half a texel
// off, and nearest sampling then shows the neighbouring texel.
constexpr const char* kPlainFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
#ifdef GL_FRAGMENT_PRECISION_HIGH
varying highp vec2 v_texCoord;
#else
varying mediump vec2 v_texCoord;
#endif
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// (r, g, b) is the texel's straight colour, (R, G, B, u) = uniColor. The formula's result is a
// premultiplied colour of opacity texel opacity * u, which is exactly the formula on an opaque
// texel; on a partly covered texel its colour is scaled by the texel's coverage as well, so an
// anti-aliased edge keeps the same tinted colour at its own coverage instead of glowing.
// A texel whose colour is all zero (pure black, or fully transparent) is passed through.
constexpr const char* kTintFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 uniColor;
uniform int colorType;
uniform int colorClear;
#ifdef GL_FRAGMENT_PRECISION_HIGH
varying highp vec2 v_texCoord;
#else
varying mediump vec2 v_texCoord;
#endif
void main() {
  vec4 texel = texture2D(u_texture, v_texCoord);
  if (texel.r == 0.0 && texel.g == 0.0 && texel.b == 0.0) {
    gl_FragColor = texel;
    return;
  }
  vec3 c = texel.rgb / texel.a;
  float u = uniColor.a;
  vec3 result;
  if (colorType == 1) {
    result = vec3((c.r + c.g + c.b) / 3.0 * u);
  } else if (colorType == 2) {
    result = vec3(u - c.r, u - c.g * u, u - c.b * u);
  } else if (colorType == 3 && colorClear == 1) {
    result = uniColor.rgb * u;
  } else if (colorType == 3) {
    result = c * u + uniColor.rgb * u;
  } else if (colorType == 4) {
    result = vec3(0.0);
  } else {
    gl_FragColor = texel;
    return;
  }
  gl_FragColor = vec4(clamp(result, 0.0, 1.0) * texel.a, clamp(texel.a * u, 0.0, 1.0));
}
)";

GLuint Compile(GLenum type, const char* source, const char* what) {
  GLuint shader = glCreateShader(type);
  if (shader == 0) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    Log("GlPrograms: %s does not compile: %s", what, info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

bool Build(const char* fragment, const char* what, GlProgram* out) {
  *out = GlProgram{};
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, "vertex program");
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  if (vs == 0 || fs == 0) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, kAttribPosition, "a_position");
  glBindAttribLocation(program, kAttribColor, "a_color");
  glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char info[1024] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    Log("GlPrograms: %s does not link: %s", what, info);
    glDeleteProgram(program);
    return false;
  }
  out->program = program;
  out->mvp = glGetUniformLocation(program, "u_mvp");
  out->sampler = glGetUniformLocation(program, "u_texture");
  out->uniColor = glGetUniformLocation(program, "uniColor");
  out->colorType = glGetUniformLocation(program, "colorType");
  out->colorClear = glGetUniformLocation(program, "colorClear");
  return true;
}

}  // namespace

bool BuildPlainProgram(GlProgram* out) {
  return Build(kPlainFragment, "plain program", out);
}
bool BuildTintProgram(GlProgram* out) {
  return Build(kTintFragment, "tint program", out);
}

void DeleteProgram(GlProgram* program) {
  if (program->program != 0) glDeleteProgram(program->program);
  *program = GlProgram{};
}

}  // namespace engine
