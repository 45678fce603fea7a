// The painter registry, the palette and the parameter helpers shared by every painter.
#include "content/gen/Art.h"

#include <algorithm>
#include <cstdio>

namespace content {

// The length decides the channel count: 7 characters give three, 9 give four, and alpha stays 255
// without a fourth pair. "#ff8000" becomes 255, 128, 0, 255. *out is written only on success.
bool Palette::Parse(const std::string& text, Rgba* out) const {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  size_t channels = (text.size() - 1) / 2;
  for (size_t i = 0; i < channels; ++i) {
    unsigned value = 0;
    for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
      char c = text[k];
      int digit = (c >= '0' && c <= '9')   ? c - '0'
                  : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                           : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    v[i] = value;
  }
  *out = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
          static_cast<uint8_t>(v[3])};
  return true;
}

// Entries must be hex, since Parse knows no names, so one entry cannot refer to another. Colours
// are stored as they are read: a bad entry stops the load but leaves those before it in m_colors.
bool Palette::Load(const Json::Value& root, std::string* error) {
  const Json::Value& colors = root["colors"];
  if (!colors.isObject()) {
    *error = "palette: \"colors\" must be an object";
    return false;
  }
  for (const std::string& name : colors.getMemberNames()) {
    Rgba c;
    if (!Parse(colors[name].asString(), &c)) {
      *error = "palette: bad colour " + name;
      return false;
    }
    m_colors[name] = c;
  }
  return true;
}

Rgba Palette::Named(const std::string& name) const {
  auto it = m_colors.find(name);
  if (it != m_colors.end()) return it->second;
  std::fprintf(stderr, "evcontent: unknown colour \"%s\"\n", name.c_str());
  return {255, 0, 255, 255};
}

// A malformed hex value quietly gives the fallback, while an unknown name goes through Named and
// gives magenta with a message on stderr.
Rgba Palette::Get(const Json::Value& value, Rgba fallback) const {
  if (value.isNull()) return fallback;
  std::string text = value.asString();
  Rgba c;
  if (!text.empty() && text[0] == '#') return Parse(text, &c) ? c : fallback;
  return Named(text);
}

// Member 4 with a plural array of three takes element 1. A plural that is empty or not an array
// falls through to the singular key. The null is static because the result is a reference that
// must outlive the call.
const Json::Value& PaintContext::Param(const char* plural, const char* singular) const {
  static const Json::Value kNull;
  if (plural && group.isMember(plural) && group[plural].isArray() && !group[plural].empty())
    return group[plural][static_cast<Json::ArrayIndex>(member) % group[plural].size()];
  if (singular && group.isMember(singular)) return group[singular];
  return kNull;
}

int PaintContext::Int(const char* plural, const char* singular, int fallback) const {
  const Json::Value& v = Param(plural, singular);
  return v.isNumeric() ? v.asInt() : fallback;
}

float PaintContext::Float(const char* plural, const char* singular, float fallback) const {
  const Json::Value& v = Param(plural, singular);
  return v.isNumeric() ? v.asFloat() : fallback;
}

std::string PaintContext::String(const char* plural, const char* singular,
                                 const std::string& fallback) const {
  const Json::Value& v = Param(plural, singular);
  return v.isString() ? v.asString() : fallback;
}

Rgba PaintContext::Color(const char* plural, const char* singular, Rgba fallback) const {
  return palette.Get(Param(plural, singular), fallback);
}

// There is no fallback between languages: an object without the wanted key gives an empty string,
// which painters treat as no text.
std::string PaintContext::Text(const char* plural, const char* singular) const {
  const Json::Value& v = Param(plural, singular);
  if (v.isString()) return v.asString();
  if (v.isObject()) return v[english ? "en" : "ko"].asString();
  return "";
}

// The argument is only the default for "textSize". minSize never exceeds the size: 26 gives 8, but
// 6 gives 6. Both Named calls run even when the group sets its own colours, so the palette needs
// "text" and "outline".
TextStyle PaintContext::Style(int size) const {
  TextStyle s;
  s.font = String(nullptr, "font", s.font);
  s.size = Int(nullptr, "textSize", size);
  s.minSize = std::min(s.size, 8);
  s.color = Color(nullptr, "textColor", palette.Named("text"));
  s.outline = Int(nullptr, "outline", 2);
  s.outlineColor = Color(nullptr, "outlineColor", palette.Named("outline"));
  s.shadow = Int(nullptr, "shadow", 1);
  return s;
}

ArtRegistry& ArtRegistry::Get() {
  static ArtRegistry registry;
  return registry;
}

// The pointer refers to the map's own entry: later Add calls for other kinds leave it valid, and
// one for the same kind replaces the painter behind it.
const Painter* ArtRegistry::Find(const std::string& kind) const {
  auto it = m_painters.find(kind);
  return it == m_painters.end() ? nullptr : &it->second;
}

int ArtRegistry::GetDefaultCount(const std::string& kind) const {
  auto it = m_defaultCounts.find(kind);
  return it == m_defaultCounts.end() ? 1 : it->second;
}

}  // namespace content
