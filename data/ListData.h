// List data: semicolon-separated text split into a table of fixed 512-byte entries. Serves the
// name lists and the save strings; the splitting itself lives in CUtil (ListData.cpp).
#pragma once

#include <memory>

inline constexpr int kListEntrySize = 512;

struct _LISTDATA {
  int count = 0;
  // `count` entries of kListEntrySize bytes, each NUL-terminated text.
  std::unique_ptr<char[]> entries;
};

// Entry `i`, or "" when `i` is outside the table (name indices come from data files).
const char* GetListEntry(const _LISTDATA* list, int i);

// Unit names ("unitinfo.dat") and item names ("iteminfo.dat"), filled while the title loads.
extern _LISTDATA g_UnitName;
extern _LISTDATA g_ItemName;
