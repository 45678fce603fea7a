// The utility singleton: millisecond clock, calendar date and date seconds, regenerated points,
// time strings, frame oscillation, the battle's shared random table, curves and point paths, the
// list-data splitters and the pause switch of the frame loop.
#pragma once

#include <cstdint>

#include "data/ListData.h"

class DataFileCtrl;

// A local date, each field a signed byte: years since 1900, month 0..11, day 1..31, h, m, s.
struct _TIMERDATA {
  int8_t year;
  int8_t month;
  int8_t day;
  int8_t hour;
  int8_t minute;
  int8_t second;
};

struct Point2D {
  float x;
  float y;
};

inline constexpr int kRandTableSize = 1024;
inline constexpr int kRandDrawnEntries = 1000;  // entries 0..999 are drawn, the rest never
inline constexpr int kRandValueRange = 2000;    // every entry is 0..1999
inline constexpr int kRandCursorStart = 0;
inline constexpr int kRand2CursorStart = 999;
inline constexpr int kRand3CursorStart = 500;

// Date seconds: every month counts 30 days, the year is not part of the value.
inline constexpr long long kSecondsPerDay = 86400;
inline constexpr long long kSecondsPerDateMonth = 30 * kSecondsPerDay;

class CUtil {
 public:
  // Builds the random table from lrand48, which must not have been drawn from before.
  CUtil();

  // --- Clock and date ---
  // Milliseconds of the wall clock, wrapping at 2^32: compare only unsigned differences.
  static uint32_t _TimeGetTime();
  // Milliseconds since `since` (a value of _TimeGetTime), correct across the wrap.
  static uint32_t TimeElapsed(uint32_t since) { return _TimeGetTime() - since; }
  void GetDate();
  void GetDate(_TIMERDATA* out);
  // Date seconds of now: month x 30 days + day (from 1) + time of day. Falls at New Year and
  // from the 31st to the 1st; every stored regeneration timer is kept in this clock.
  long long MakeCurDatelong();
  // Points regenerated since `due` (date seconds) with one point per `period`; sets the
  // milliseconds until the next one.
  int AccountTicket(long long* remainMs, long long due, long long period);
  static void MakeTimeFormat(unsigned long long ms, int* hours, int* minutes, int* seconds);
  // "mm:ss" / "hh:mm:ss" with two digits for 0..9; the text stays valid until the next call.
  const char* MakeTimeString(int a, int b);
  const char* MakeTimeString(int a, int b, int c);
  // Frame-driven oscillation from g_ProcTimer: a saw-tooth 0..n-1, or 0..n..1 in ping-pong.
  static int GetDelay(int n, int hold, bool pingPong);

  // --- Pause ---
  void SetPause();
  void SetResume();

  // --- Shared random table (battle rules only; both arena devices draw in the same order) ---
  // The argument names the calling site; it has no effect on the value.
  int Rand(int tag);
  int Rand2(int tag);
  int Rand3(int tag);
  // The arena start: the drawn entries come from the server (up to kRandDrawnEntries values),
  // and the cursors restart.
  void SetRandTable(const int16_t* values, int count);
  void ResetRandCursors();

  // --- Curves and point paths (logical screen pixels) ---
  static Point2D PointOnCubicBezier(const Point2D* c, float t);
  static Point2D PointOnCubicBezier3P(const Point2D* c, float t);
  // Samples n points into out[0..n-1]; `angles` (may be null) gets n whole-degree directions.
  static void ComputeBezier(const Point2D* c, int n, Point2D* out, int* angles);
  static void ComputeBezier3P(const Point2D* c, int n, Point2D* out);
  // A Bresenham line from (x0, y0) to (x1, y1), one point per `step` moves, into at most
  // `capacity` points; a path cut short still ends on (x1, y1).
  static void PointMove(Point2D* out, int x0, int y0, int x1, int y1, int step, int* count, int capacity);
  // Points on the circle around (cx, cy) through (sx, sy), every `stepDeg` degrees, starting at
  // the one nearest the start point; at most `capacity` (the last one kept when cut short).
  static void PointCycle(Point2D* out, int cx, int cy, int sx, int sy, int stepDeg, int* count, float* angles,
                         int capacity);

  // --- List data ---
  static void LoadListData(_LISTDATA* list, const char* fileName);
  // The same from a reader already opened (the rest of its bytes from the cursor on).
  static void LoadListData(_LISTDATA* list, DataFileCtrl* file);
  // `len` -1: the text runs to its NUL.
  static void ParseListData(_LISTDATA* list, const char* text, int len);
  static void ParseListData2(_LISTDATA* list, const char* text, int len);
  static void ParseListFree(_LISTDATA* list);

  // The local date of the last GetDate; other modules read these directly.
  int dateYear = 0;
  int dateMonth = 0;
  int dateDay = 0;
  int dateHour = 0;
  int dateMinute = 0;
  int dateSecond = 0;
  int dateWeekday = 0;
  int dateYearDay = 0;

  int16_t randTable[kRandTableSize] = {};
  int randCursor = kRandCursorStart;
  int rand2Cursor = kRand2CursorStart;
  int rand3Cursor = kRand3CursorStart;

 private:
  char m_TimeString[48] = {};
};

extern CUtil* g_Util;
// 1 while the application is in the background: the frame loop then skips the scene's Process.
extern unsigned char g_bPause;
