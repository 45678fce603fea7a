// Script files for the interpreter tests, written byte for byte as the script reader takes them:
// the event count, then each event with its commands (op, p1, p2, p3, chain, text length, text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/LeBytes.h"

namespace scripttest {

struct Cmd {
  int op = 0, p1 = 0, p2 = 0, p3 = 0, chain = 0;
  std::string text = {};
  int textLen = -1;  // -1: text.size(); other values are written as they stand
};

struct Event {
  int kind = 0, a = 0, b = 0, c = 0;
  std::vector<Cmd> cmds = {};
  // Left at kAutoRange: the commands that follow in file order.
  static constexpr int kAutoRange = -100000;
  int first = kAutoRange, end = kAutoRange;
};

struct Script {
  std::vector<Event> events;
  static constexpr int kAuto = -100000;
  int count = kAuto;  // kAuto: events.size()

  std::vector<uint8_t> Bytes() const {
    testsupport::LeBytes o;
    o.I16(count != kAuto ? count : static_cast<int>(events.size()));
    int at = 0;
    for (const Event& e : events) {
      const bool autoRange = e.first == Event::kAutoRange;
      const int first = autoRange ? at : e.first;
      const int end = autoRange ? at + static_cast<int>(e.cmds.size()) : e.end;
      for (int v : {e.kind}) o.b.push_back(static_cast<uint8_t>(v));
      for (int v : {e.a, e.b, e.c, first, end}) o.I16(v);
      for (const Cmd& c : e.cmds) {
        o.b.push_back(static_cast<uint8_t>(c.op));
        for (int v : {c.p1, c.p2, c.p3}) o.I16(v);
        o.b.push_back(static_cast<uint8_t>(c.chain));
        o.I16(c.textLen >= 0 ? c.textLen : static_cast<int>(c.text.size()));
        o.b.insert(o.b.end(), c.text.begin(), c.text.end());
      }
      at += static_cast<int>(e.cmds.size());
    }
    return o.b;
  }
};

}  // namespace scripttest
