// Language texts, name lists and font files. A text may not hold "%": callers print several of
// them through format strings, and a stray directive there would read arguments that are not
// passed.
#include "content/gen/Texts.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "content/gen/Formats.h"

namespace content {

// Turns the text, list and font tables of the JSON root into pack files. Each builder walks its
// table and returns false at the first bad entry, with a message in *error that names the entry.
// Strings for the language and list files pass through CheckText, which uses IsValidUtf8 to match
// each lead byte with its continuation bytes. The language texts are checked completely before
// either file is written, whereas lists and fonts are written as they come, so files ahead of a
// bad entry are already out.
bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the number of bytes that follow: 0xEA >> 4 is 0xE, so two
    // more. A continuation byte in lead position, such as 0x80, matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // i + extra is the index of the character's last byte, so this keeps the loop below inside the
    // string.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

namespace {

constexpr size_t kTagMax = 19;

bool CheckText(const std::string& text, size_t max, const std::string& where, std::string* error) {
  if (text.empty()) {
    *error = where + ": empty text";
    return false;
  }
  // The limit counts bytes, not characters: ten Hangul syllables of three bytes each use 30.
  if (text.size() > max) {
    *error = where + ": " + std::to_string(text.size()) + " bytes, more than " + std::to_string(max);
    return false;
  }
  if (!IsValidUtf8(text)) {
    *error = where + ": not UTF-8";
    return false;
  }
  if (text.find('%') != std::string::npos) {
    *error = where + ": holds \"%\"";
    return false;
  }
  // The text field reads "<...>" as a tag of at most 19 characters, and a "<" without its ">"
  // swallows the rest of the text.
  for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    size_t close = text.find('>', open);
    // The length excludes both brackets: "<b>" has open 0 and close 2, which gives 1. An empty
    // "<>" is refused too.
    if (close == std::string::npos || close - open - 1 > kTagMax || close == open + 1) {
      *error = where + ": a \"<\" that does not open a tag";
      return false;
    }
  }
  return true;
}

}  // namespace

bool BuildLanguageFiles(const Json::Value& root, Output& out, std::string* error) {
  std::map<int, const Json::Value*> byId;
  for (const Json::Value& t : root["texts"]) {
    // A missing id reads as 0 and is refused by the test below.
    int id = t["id"].asInt();
    if (id < 1 || byId.count(id)) {
      *error = "texts: id " + std::to_string(id) + " is not positive or appears twice";
      return false;
    }
    byId[id] = &t;
  }
  // The ids are distinct and positive here, so the largest equals the count only without gaps: 1,
  // 2, 4 has three entries but ends at 4.
  if (byId.empty() || byId.rbegin()->first != static_cast<int>(byId.size())) {
    *error = "texts: the ids must run from 1 without gaps";
    return false;
  }
  std::vector<std::string> korean, english;
  for (const auto& [id, t] : byId) {
    // "max" is optional and can only tighten the limit, because the check below takes the smaller
    // of it and kLanTextMax.
    size_t max = (*t)["max"].isUInt() ? (*t)["max"].asUInt() : kLanTextMax;
    std::string where = "text " + std::to_string(id);
    if (!(*t)["use"].isString()) {
      *error = where + ": says nothing about its use";
      return false;
    }
    for (const char* lang : {"ko", "en"})
      if (!CheckText((*t)[lang].asString(), std::min(max, kLanTextMax), where + " (" + lang + ")", error))
        return false;
    // The map iterates in ascending id order, so text id lands at position id - 1 in both lists,
    // whatever the order in the JSON.
    korean.push_back((*t)["ko"].asString());
    english.push_back((*t)["en"].asString());
  }
  return out.Write("text/kor.lan", EncodeLan(korean)) && out.Write("text/eng.lan", EncodeLan(english));
}

bool BuildListFiles(const Json::Value& root, Output& out, std::string* error) {
  for (const Json::Value& list : root["lists"]) {
    std::string path = list["path"].asString();
    bool twin = list["en"].asBool();
    for (const char* lang : {"ko", "en"}) {
      bool english = std::string(lang) == "en";
      if (english && !twin) continue;
      std::vector<std::string> entries;
      for (const Json::Value& e : list["entries"]) {
        // A plain string serves both languages; an object is read by language key, and a missing
        // key becomes an empty text that CheckText refuses.
        std::string text = e.isObject() ? e[lang].asString() : e.asString();
        std::string where = path + " entry " + std::to_string(entries.size());
        if (!CheckText(text, kListEntryMax, where, error)) return false;
        if (text.find(';') != std::string::npos) {
          *error = where + ": holds the separator \";\"";
          return false;
        }
        entries.push_back(text);
      }
      std::string bytes = EncodeList(entries);
      // Measured after encoding, because the limit applies to the whole file and not to the sum of
      // the entries.
      if (bytes.size() > kListFileMax) {
        *error = path + ": " + std::to_string(bytes.size()) + " bytes, more than the reader takes";
        return false;
      }
      if (!out.Write(english ? "en_" + path : path, bytes)) return false;
    }
  }
  return true;
}

bool BuildFontFiles(const Json::Value& root, const std::string& fontDir, Output& out, std::string* error) {
  for (const Json::Value& font : root["fonts"]) {
    std::string face = font["face"].asString();
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as a missing
    // face.
    if (!std::filesystem::is_regular_file(fontDir + "/" + face + ".ttf", ec)) {
      *error = "font face " + face + " is not in " + fontDir;
      return false;
    }
    std::string text = "face=" + face + "\nsize=" + std::to_string(font["size"].asInt()) + "\n";
    if (!out.Write(font["path"].asString(), text)) return false;
  }
  return true;
}

}  // namespace content
