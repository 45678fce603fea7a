// The frame painters: each frame of a sheet is drawn by the painter its description names
// ("kind"), with the parameters of its group. Painters draw into a frame-sized picture.
#pragma once

#include <json/json.h>

#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "content/gen/Image.h"
#include "content/gen/TextRaster.h"

namespace content {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180.f;

// The one palette of the pack; description colours are palette names or "#rrggbb[aa]".
class Palette {
 public:
  bool Load(const Json::Value& root, std::string* error);
  // A colour by name or hex; `fallback` when the value is absent. Unknown names are errors.
  Rgba Get(const Json::Value& value, Rgba fallback) const;
  Rgba Named(const std::string& name) const;
  bool Parse(const std::string& text, Rgba* out) const;

 private:
  std::map<std::string, Rgba> m_colors;
};

struct PaintContext {
  const Json::Value& group;  // the frame group of the description
  int member;                // index of this frame inside its group
  int frame;                 // frame number in the sheet
  bool english;              // painting the "en_" twin
  const Palette& palette;
  const std::string& sheet;  // sheet name, for messages and placeholder labels
  int width, height;

  // Group parameters: the plural key (an array, indexed by member, wrapping) wins over the
  // singular one; absent keys give the fallback.
  const Json::Value& Param(const char* plural, const char* singular) const;
  int Int(const char* plural, const char* singular, int fallback) const;
  float Float(const char* plural, const char* singular, float fallback) const;
  std::string String(const char* plural, const char* singular, const std::string& fallback) const;
  Rgba Color(const char* plural, const char* singular, Rgba fallback) const;
  // A text in the painted language: a plain string, or {"ko": ..., "en": ...}.
  std::string Text(const char* plural, const char* singular) const;
  TextStyle Style(int size) const;
};

using Painter = std::function<void(Image&, const PaintContext&)>;

class ArtRegistry {
 public:
  static ArtRegistry& Get();
  void Add(const std::string& kind, Painter painter) { m_painters[kind] = std::move(painter); }
  const Painter* Find(const std::string& kind) const;
  // How many frames a group of this kind covers when the description gives no count.
  void SetDefaultCount(const std::string& kind, int count) { m_defaultCounts[kind] = count; }
  int GetDefaultCount(const std::string& kind) const;

 private:
  std::map<std::string, Painter> m_painters;
  std::map<std::string, int> m_defaultCounts;
};

// Each art file registers its painters; called once before the sheets are built.
void RegisterBasicArt(ArtRegistry& registry);
void RegisterDigitArt(ArtRegistry& registry);
void RegisterPictureArt(ArtRegistry& registry);
void RegisterBattleArt(ArtRegistry& registry);
void RegisterItemArt(ArtRegistry& registry);
void RegisterLobbyArt(ArtRegistry& registry);
void RegisterShopArt(ArtRegistry& registry);
// The dungeon selection's boards, plaques and markers (called by RegisterLobbyArt).
void RegisterSelectArt(ArtRegistry& registry);
void RegisterPromoArt(ArtRegistry& registry);
// The arena screen's rows, medals, grade crests, ticket and rule cards.
void RegisterArenaArt(ArtRegistry& registry);
void RegisterCloudArt(ArtRegistry& registry);

// Shared drawing helpers of the painters.
void DrawBevelPanel(Image& img, float x, float y, float w, float h, float radius, Rgba base, bool pressed);
void DrawIcon(Image& img, const std::string& icon, float cx, float cy, float size, Rgba color);
bool IsKnownIcon(const std::string& icon);
// A treasure chest `w` wide with its bottom centre at (cx, by); a heap of coins of `rows` rows.
void DrawChest(Image& img, float cx, float by, float w, Rgba wood, Rgba metal, bool open);
void DrawCoins(Image& img, float cx, float by, int rows, float r);
// The missions, attendance and options screens' pieces (gen/ArtPanels.cpp).
void RegisterPanelArt(ArtRegistry& registry);

}  // namespace content
