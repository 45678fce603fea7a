// The language rule for sheet names: in English the sheets that carry text are loaded from their
// English twins, which have "en_" in front of the file name.
#include <cstdio>
#include <cstring>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "render/Graphics.h"

namespace {

// Sheets that exist twice; every other sheet serves both languages.
constexpr const char* kLanguageSheets[] = {
    "arena/ui_arena_font",
    "arena/ui_arena_popup_font",
    "card/ui_shop_randomcard_font",
    "card/ui_yesno",
    "enforce/ui_buildup_font",
    "friend/ui_friend",
    "gethero/heroget",
    "herostate/ui_heroname",
    "herostate/ui_inven_font",
    "herostate/ui_popup_align",
    "herostate/ui_popup_hero",
    "herostate/ui_position",
    "letter/ui_letter_font",
    "lobby/addui",
    "lobby/ui_button_font",
    "lobby/ui_common",
    "lobby/ui_event",
    "lobby/ui_main",
    "lobby/ui_main_font",
    "lobby/ui_popup_lvup",
    "lobby/ui_popup_story",
    "lobby/ui_raid",
    "lobby/ui_technical",
    "lobby/ui_title",
    "mission/ui_misson_achievement",
    "mission/ui_misson_day",
    "mission/ui_misson_event",
    "mission/ui_misson_font",
    "mission/ui_misson_relay",
    "option/ui_option_font",
    "shop/ui_shop_font",
    "shop/ui_yesno",
    "story/ui_story_font",
    "tutorial/tuto_font1",
    "tutorial/tuto_font2",
    "tutorial/tuto_font3",
    "tutorial/tuto_font4",
    "tutorial/tuto_font5",
    "tutorial/tuto_font6",
    "tutorial/tuto_font7",
    "tutorial/tuto_font8",
    "tutorial/tuto_font9",
    "tutorial/tuto_font10",
    "tutorial/tuto_font11",
    "tutorial/tuto_font20",
    "uipop/ui_friend",
    "uipop/ui_popup_attrfont",
    "uipop/ui_popup_font",
    "uipop/ui_popup_inven",
    "uipop/ui_popup_make",
    "uipop/ui_popup_reward",
    "uipop/ui_popup_upgradefont",
    "box",
    "pause",
    "result",
    "skill_font",
    "ui_boss",
    "ui_skil",
};

// The whole name has to match, directory and case included: "lobby/ui_main" is listed, "ui_main"
// alone is not.
bool IsLanguageSheet(const char* name) {
  for (const char* listed : kLanguageSheets)
    if (std::strcmp(listed, name) == 0) return true;
  return false;
}

}  // namespace

// The result tells whether the name was converted, not whether the call succeeded. A sheet that
// serves both languages returns false with its plain name in `out`; a null or overlong name
// returns false with `out` empty, so callers have to look at `out` to tell the two apart.
bool Graphics::GetLangConvertName(const char* name, char* out, size_t cap) const {
  if (out == nullptr || cap == 0) return false;
  out[0] = '\0';
  if (name == nullptr) return false;
  const bool convert = g_Korean == 0 && IsLanguageSheet(name);
  int n;
  if (convert) {
    // The prefix goes after the last slash. For "lobby/ui_main" dirLength is 6, which gives
    // "lobby/" + "en_" + "ui_main"; "box" has no slash, so dirLength is 0 and the result is
    // "en_box".
    const char* slash = std::strrchr(name, '/');
    const int dirLength = slash != nullptr ? static_cast<int>(slash - name + 1) : 0;
    n = std::snprintf(out, cap, "%.*sen_%s", dirLength, name, name + dirLength);
  } else {
    n = std::snprintf(out, cap, "%s", name);
  }
  // The length snprintf returns leaves out the terminator, so n equal to cap already means a lost
  // character. The cut text is wiped so that it cannot pass for the name of another sheet.
  if (n < 0 || static_cast<size_t>(n) >= cap) {
    engine::Log("sheet name \"%.40s...\" is too long", name);
    out[0] = '\0';
    return false;
  }
  return convert;
}
