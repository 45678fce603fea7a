// The story's event scripts read back with the game's script reader: every file whole, every op
// and trigger one the interpreter has, every line in both languages with a face and a name,
// every map, mission and script a command names there; and the scripts together use the whole
// command table and every trigger kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/ContentTestUtil.h"
#include "data/CMissionCtrl.h"
#include "data/CUtil.h"
#include "data/CWorldmapInfo.h"
#include "data/ListData.h"
#include "field/CScriptManager.h"
#include "field/ScriptData.h"

namespace contenttest {
namespace {

// Walks the pack's map folders, reads each script in Korean and English, and holds the two side by
// side. LoadAll supplies the first two tests: one judges each command against the files, maps and
// missions it refers to, the other collects ops and trigger kinds over all scripts and compares
// the totals. CommandTable and kTriggers serve both, first as a membership check per entry and
// then as sets that must be matched exactly. The last test goes through CScriptManager instead and
// looks at one script's first event.
constexpr int kLeaveStory = 1779, kLeaveLobbyTutorial = 1780, kEndFirstTutorial = 1800, kConfirmQuest = 27712;
// Same number as kLeaveStory, but it is compared with p1 of op 48, not op 16, so the two
// exemptions do not affect each other.
constexpr int kShopScroll = 1779;

// Yields 48 ops: 1 to 19, 25, and 31 to 58. The gaps 20 to 24 and 26 to 30 are left out, so a
// script using one of them fails.
std::set<int> CommandTable() {
  std::set<int> ops;
  for (int op = 1; op <= 19; ++op) ops.insert(op);
  ops.insert(25);
  for (int op = 31; op <= 58; ++op) ops.insert(op);
  return ops;
}

// 8, 9 and 10 are gaps; an event of such a kind fails the first test.
const std::set<int> kTriggers = {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17};

struct Loaded {
  std::string path;  // Korean package path
  ScriptData ko, en;
};

// True means only that the file opened. Whether it was read whole shows in left, the bytes after
// the cursor, which is not written when the open fails.
bool ReadPack(const std::string& path, ScriptData* out, uint32_t* left) {
  DataFileCtrl f;
  if (!f.Open(path.c_str())) return false;
  ReadScript(f, out, path.c_str());
  *left = f.GetSize() - f.GetPosition();
  return true;
}

class ContentScripts : public ContentTest {
 protected:
  std::vector<Loaded> LoadAll() {
    std::vector<Loaded> all;
    for (const auto& dir : std::filesystem::directory_iterator(PackRoot() + "/map"))
      for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
        if (file.path().extension() != ".sct") continue;
        Loaded l;
        // The disk path is rebuilt as a package path such as "map/thema0/p0_0.sct"; the English
        // twin has "en_" in front of the whole of it.
        l.path = "map/" + dir.path().filename().string() + "/" + file.path().filename().string();
        uint32_t left = 0;
        EXPECT_TRUE(ReadPack(l.path, &l.ko, &left)) << l.path;
        EXPECT_EQ(left, 0u) << l.path << " has bytes after its last event";
        EXPECT_TRUE(ReadPack("en_" + l.path, &l.en, &left)) << "en_" << l.path;
        EXPECT_EQ(left, 0u) << "en_" << l.path;
        all.push_back(std::move(l));
      }
    return all;
  }
};

TEST_F(ContentScripts, EveryScriptReadsBackAndNamesOnlyWhatIsThere) {
  const std::vector<Loaded> all = LoadAll();
  ASSERT_GE(all.size(), 9u);
  _LISTDATA names[2];
  CUtil::LoadListData(&names[0], "unitinfo.dat");
  CUtil::LoadListData(&names[1], "en_unitinfo.dat");
  const std::set<int> table = CommandTable();
  for (const Loaded& l : all) {
    SCOPED_TRACE(l.path);
    const std::string folder = l.path.substr(0, l.path.rfind('/') + 1);
    // "map/thema" is 9 characters, so the number starts at offset 9 and runs to the next slash:
    // "map/thema12/x_0.sct" has it at 11, giving length 2 and theme 12. A folder without digits
    // there makes stoi throw.
    const int theme = std::stoi(l.path.substr(9, l.path.find('/', 4) - 9));
    CWorldmapInfo world;
    // A missing world is tolerated here and becomes a failure once a script has a map change that
    // needs it.
    const bool hasWorld = world.Load((folder + "world" + std::to_string(theme) + ".wrd").c_str()) > 0;
    CMissionCtrl missions;
    missions.Load((folder + "world" + std::to_string(theme) + ".mis").c_str());
    ASSERT_GT(l.ko.eventCount, 0);
    // Both counts must agree before the loops, which index the English arrays with Korean indexes.
    ASSERT_EQ(l.ko.eventCount, l.en.eventCount);
    ASSERT_EQ(l.ko.commandCount, l.en.commandCount);
    for (int e = 0; e < l.ko.eventCount; ++e) {
      EXPECT_EQ(l.ko.events[e].evDone, 0) << "event " << e << " has a range the reader refuses";
      EXPECT_EQ(kTriggers.count(l.ko.events[e].evKind), 1u) << "event " << e;
      EXPECT_EQ(l.ko.events[e].evKind, l.en.events[e].evKind);
    }
    for (int i = 0; i < l.ko.commandCount; ++i) {
      const _SCRIPTCMD& k = l.ko.commands[i];
      const _SCRIPTCMD& n = l.en.commands[i];
      SCOPED_TRACE("command " + std::to_string(i) + " op " + std::to_string(k.op));
      EXPECT_EQ(table.count(k.op), 1u) << "an op the interpreter gives no action";
      // textIndex is left out of the comparison: the twins must act alike, while their texts are
      // looked up separately.
      EXPECT_TRUE(k.op == n.op && k.p1 == n.p1 && k.p2 == n.p2 && k.p3 == n.p3 && k.chain == n.chain)
          << "the English twin differs";
      const bool needsText = k.op == 1 || k.op == 38 || k.op == 39 || k.op == 42 || k.op == 43;
      if (needsText) {
        EXPECT_STRNE(l.ko.Text(k.textIndex), "");
        EXPECT_STRNE(l.en.Text(n.textIndex), "");
      }
      if (k.op == 1) {
        EXPECT_TRUE(engine::Files::PackageFileExists("face/face" + std::to_string(k.p1) + ".png"))
            << "no face";
        // p1 of a spoken line picks both the face picture and the entry in the unit name lists, so
        // it must be valid in each.
        for (const _LISTDATA& list : names) EXPECT_STRNE(GetListEntry(&list, k.p1), "") << "no speaker name";
      }
      if (k.op == 16 && k.p1 != kLeaveStory && k.p1 != kLeaveLobbyTutorial && k.p1 != kEndFirstTutorial) {
        ASSERT_TRUE(hasWorld);
        EXPECT_STRNE(world.GetMapName(k.p1), "") << "a map change to no map";
      }
      if (k.op == 18 && k.p1 != kConfirmQuest) {
        EXPECT_NE(missions.GetMission(k.p1), nullptr) << "no such mission";
      }
      if (k.op == 37) {
        EXPECT_TRUE(engine::Files::PackageFileExists(folder + "b" + std::to_string(k.p1) + ".sct"));
      }
      if (k.op == 19) {
        // p2 of -1 means the script's own map, cut from its file name: "map/thema0/p0_0.sct" has a
        // folder of 11 characters and its last underscore at 13, giving "p0". Other values go
        // through the world's map names.
        const std::string map = k.p2 == -1 ? l.path.substr(folder.size(), l.path.rfind('_') - folder.size())
                                           : std::string(world.GetMapName(k.p2));
        EXPECT_TRUE(engine::Files::PackageFileExists(folder + map + "_" + std::to_string(k.p1) + ".sct"));
      }
      if (k.op == 48 && k.p1 != kShopScroll && k.p2 == 1) {
        EXPECT_TRUE(engine::Files::PackageFileExists("tutorial/tuto_font" + std::to_string(k.p1) + ".png"));
      }
    }
  }
}

TEST_F(ContentScripts, TheStoryUsesEveryOpAndEveryTrigger) {
  std::set<int> ops, triggers;
  for (const Loaded& l : LoadAll()) {
    // Korean scripts are enough here, as the first test requires the twins to agree on kinds and
    // ops.
    for (int e = 0; e < l.ko.eventCount; ++e) triggers.insert(l.ko.events[e].evKind);
    for (int i = 0; i < l.ko.commandCount; ++i) ops.insert(l.ko.commands[i].op);
  }
  EXPECT_EQ(ops, CommandTable());
  EXPECT_EQ(triggers, kTriggers);
}

TEST_F(ContentScripts, TheOpeningOfThePrologueIsAConversationInBothLanguages) {
  CScriptManager script;
  ASSERT_EQ(script.Load("map/thema0/p0_0.sct"), 1);
  const ScriptData& d = *script.data;
  ASSERT_EQ(d.events[0].evKind, kTrigAtOnce);
  int lines = 0;
  // The event's commands run from evFirst up to but not including evEnd.
  for (int i = d.events[0].evFirst; i < d.events[0].evEnd; ++i) lines += d.commands[i].op == 1 ? 1 : 0;
  EXPECT_GE(lines, 2);
  g_Korean = 0;
  CScriptManager english;
  ASSERT_EQ(english.Load("en_map/thema0/p0_0.sct"), 1);
  EXPECT_STRNE(english.data->Text(english.data->commands[5].textIndex), d.Text(d.commands[5].textIndex));
}

}  // namespace
}  // namespace contenttest
