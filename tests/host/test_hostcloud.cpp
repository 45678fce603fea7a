// Tests of the stand-in saved-games service: the local cloud folder, its name check, and the
// answers the game gets through SendSaveResult and SendLoadResult.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/desktop/HostCloudStore.h"
#include "host/desktop/HostCloudStoreQueue.h"
#include "host/desktop/HostServices.h"
#include "host/desktop/Options.h"
#include "tests/host/HostTestBridge.h"

namespace {

using desktop::HostCloudStore;
using desktop::HostCloudStoreQueue;
using desktop::HostServices;
using desktop::HostSettings;
using engine::HostValue;
using Strings = std::vector<std::string>;

// The frames the stand-in service takes to answer a request.
const int kAnswer = HostSettings().cloudAnswerFrames;

// A fresh folder under the temporary directory, removed with the fixture; the cloud folder is
// one level inside so a name that escaped it would land in the parent, where the test looks.
class HostCloudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ev_hostcloud_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    m_cloudDir = m_root + "/cloud";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  HostSettings Settings(HostSettings::CloudResult result = HostSettings::CloudResult::Normal) const {
    HostSettings s;
    s.cloudDir = m_cloudDir;
    s.cloudResult = result;
    return s;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> ParentEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_root)) names.push_back(e.path().filename());
    return names;
  }

  std::string m_root;
  std::string m_cloudDir;
};

TEST_F(HostCloudTest, SaveAndLoadRoundTripAnsweredAFewFramesLater) {
  hosttest::RecordingBridge rec;
  HostServices host(Settings(), rec.bridge);
  const std::string text = "1;2026;3;3;14;5;";

  rec.bridge.Call("SaveGoogle", "([B[B)I", {HostValue::Bytes("uploadInfo"), HostValue::Bytes(text)});
  rec.Frames(host, kAnswer - 1);
  EXPECT_TRUE(rec.delivered.empty());
  // Nothing is stored before the answer.
  EXPECT_FALSE(std::filesystem::exists(m_cloudDir + "/uploadInfo"));
  rec.Frames(host, 1);
  EXPECT_EQ(rec.Take(), Strings{"SendSaveResult(1)"});
  EXPECT_EQ(ReadFile(m_cloudDir + "/uploadInfo"), text);
  EXPECT_EQ(ParentEntries(), Strings{"cloud"});

  rec.bridge.Call("LoadGoogle", "([B)V", {HostValue::Bytes("uploadInfo")});
  rec.bridge.Call("LoadGoogle", "([B)V", {HostValue::Bytes("party_sav")});
  rec.Frames(host, kAnswer + 1);
  EXPECT_EQ(rec.Take(), (Strings{"SendLoadResult(1,'" + text + "')", "SendLoadResult(2,'')"}));

  // An overwrite replaces the whole text; an empty text is a file all the same.
  rec.bridge.Call("SaveGoogle", "([B[B)I", {HostValue::Bytes("uploadInfo"), HostValue::Bytes("")});
  rec.bridge.Call("LoadGoogle", "([B)V", {HostValue::Bytes("uploadInfo")});
  rec.Frames(host, kAnswer + 1);
  EXPECT_EQ(rec.Take(), (Strings{"SendSaveResult(1)", "SendLoadResult(1,'')"}));

  // The printed lines name the files, never their texts.
  EXPECT_TRUE(rec.LogMentions("uploadInfo"));
  EXPECT_FALSE(rec.LogMentions(text));
}

TEST_F(HostCloudTest, NamesThatAreNotPlainAreRefused) {
  hosttest::RecordingBridge rec;
  HostServices host(Settings(), rec.bridge);
  const char* bad[] = {"",         ".",   "..",         "../escaped", "a/b",
                       "/tmp/abs", "x y", "semi;colon", "tab\t",      "\xed\x95\x9c"};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(HostCloudStore::IsPlainName(name));
    rec.bridge.Call("SaveGoogle", "([B[B)I", {HostValue::Bytes(name), HostValue::Bytes("data")});
    rec.bridge.Call("LoadGoogle", "([B)V", {HostValue::Bytes(name)});
    rec.Frames(host, kAnswer + 1);
    EXPECT_EQ(rec.Take(), (Strings{"SendSaveResult(0)", "SendLoadResult(0,'')"}));
  }
  // A name with a zero byte inside is not cut short at it.
  rec.bridge.Call("SaveGoogle", "([B[B)I",
                  {HostValue::Bytes(std::string("ok\0x", 4)), HostValue::Bytes("d")});
  rec.Frames(host, kAnswer);
  EXPECT_EQ(rec.Take(), Strings{"SendSaveResult(0)"});
  // Missing arguments read as an empty name.
  rec.bridge.Call("SaveGoogle", "([B[B)I");
  rec.Frames(host, kAnswer);
  EXPECT_EQ(rec.Take(), Strings{"SendSaveResult(0)"});

  EXPECT_EQ(ParentEntries(), Strings{});
  const std::string good[] = {"stageopen_sav", "uploadInfo", "a.b-c_D9", std::string(255, 'n')};
  for (const std::string& name : good) EXPECT_TRUE(HostCloudStore::IsPlainName(name)) << name;
  EXPECT_FALSE(HostCloudStore::IsPlainName(std::string(256, 'n')));
}

TEST_F(HostCloudTest, SettingsForceFailureOrNotConnectedUntilConnect) {
  {
    hosttest::RecordingBridge rec;
    HostServices host(Settings(HostSettings::CloudResult::Fail), rec.bridge);
    rec.bridge.Call("SaveGoogle", "([B[B)I", {HostValue::Bytes("level_sav"), HostValue::Bytes("1;")});
    rec.bridge.Call("LoadGoogle", "([B)V", {HostValue::Bytes("level_sav")});
    rec.Frames(host, kAnswer + 1);
    EXPECT_EQ(rec.Take(), (Strings{"SendSaveResult(0)", "SendLoadResult(0,'')"}));
    EXPECT_FALSE(std::filesystem::exists(m_cloudDir + "/level_sav"));
  }
  hosttest::RecordingBridge rec;
  HostServices host(Settings(HostSettings::CloudResult::NotConnected), rec.bridge);
  EXPECT_FALSE(host.IsCloudConnected());
  rec.bridge.Call("SaveGoogle", "([B[B)I", {HostValue::Bytes("level_sav"), HostValue::Bytes("1;")});
  rec.bridge.Call("LoadGoogle", "([B)V", {HostValue::Bytes("level_sav")});
  rec.Frames(host, kAnswer + 1);
  EXPECT_EQ(rec.Take(), (Strings{"SendSaveResult(3)", "SendLoadResult(3,'')"}));

  rec.bridge.Call("googleConnect", "()V");
  EXPECT_TRUE(host.IsCloudConnected());
  rec.bridge.Call("SaveGoogle", "([B[B)I", {HostValue::Bytes("level_sav"), HostValue::Bytes("1;")});
  rec.bridge.Call("LoadGoogle", "([B)V", {HostValue::Bytes("level_sav")});
  rec.Frames(host, kAnswer + 1);
  EXPECT_EQ(rec.Take(), (Strings{"SendSaveResult(1)", "SendLoadResult(1,'1;')"}));
}

TEST_F(HostCloudTest, StoreRefusesWhatItCannotHandOverWhole) {
  const HostCloudStore store(m_cloudDir);
  std::string text = "stale";

  // No folder set: nothing can be stored or found.
  EXPECT_EQ(HostCloudStore("").Save("a", "x"), HostCloudStore::kFailed);
  EXPECT_EQ(HostCloudStore("").Load("a", &text), HostCloudStore::kFailed);
  EXPECT_EQ(text, "");

  // The folder is made on the first save; before that every file is missing.
  text = "stale";
  EXPECT_EQ(store.Load("a", &text), HostCloudStore::kMissing);
  EXPECT_EQ(text, "");

  // A file as large as the game's load buffer passes; one byte more is refused, not cut.
  const std::string largest(HostCloudStore::kMaxStoredFileBytes, 'z');
  ASSERT_EQ(store.Save("big", largest), HostCloudStore::kDone);
  EXPECT_EQ(store.Load("big", &text), HostCloudStore::kDone);
  EXPECT_EQ(text.size(), largest.size());
  std::ofstream(m_cloudDir + "/big", std::ios::app) << 'z';
  EXPECT_EQ(store.Load("big", &text), HostCloudStore::kFailed);
  EXPECT_EQ(text, "");

  // A folder under a file's name is no file.
  std::filesystem::create_directory(m_cloudDir + "/dir_sav");
  EXPECT_EQ(store.Load("dir_sav", &text), HostCloudStore::kFailed);
  EXPECT_EQ(store.Save("dir_sav", "x"), HostCloudStore::kFailed);

  // No temporary file is left behind by a save.
  for (const auto& e : std::filesystem::directory_iterator(m_cloudDir)) {
    EXPECT_EQ(e.path().filename().string().find('#'), std::string::npos) << e.path();
  }
}

TEST_F(HostCloudTest, PlannedFaultsFailOnlyTheirRequest) {
  hosttest::RecordingBridge rec;
  HostSettings settings = Settings();
  settings.cloudFaults = "save:level_sav:2,load:party_sav";
  HostServices host(settings, rec.bridge);
  auto save = [&](const char* name, const char* text) {
    rec.bridge.Call("SaveGoogle", "([B[B)I", {HostValue::Bytes(name), HostValue::Bytes(text)});
    rec.Frames(host, kAnswer);
  };
  auto load = [&](const char* name) {
    rec.bridge.Call("LoadGoogle", "([B)V", {HostValue::Bytes(name)});
    rec.Frames(host, kAnswer);
  };
  save("level_sav", "1;");
  save("level_sav", "2;");  // the second save of level_sav fails and leaves the first in place
  save("level_sav", "3;");
  save("party_sav", "p;");
  load("party_sav");  // the first load of party_sav fails
  load("party_sav");
  EXPECT_EQ(rec.Take(), (Strings{"SendSaveResult(1)", "SendSaveResult(0)", "SendSaveResult(1)",
                                 "SendSaveResult(1)", "SendLoadResult(0,'')", "SendLoadResult(1,'p;')"}));
  EXPECT_EQ(ReadFile(m_cloudDir + "/level_sav"), "3;");

  // A test's hook decides per request: here the service drops its connection for uploadInfo.
  host.GetCloud().SetFaultHook([](bool isSave, std::string_view name) -> std::optional<int> {
    if (isSave && name == "uploadInfo") return 3;
    return std::nullopt;
  });
  save("uploadInfo", "1;2026;1;5;10;0;");
  save("day_sav", "1;5;");
  EXPECT_EQ(rec.Take(), (Strings{"SendSaveResult(3)", "SendSaveResult(1)"}));
  EXPECT_FALSE(std::filesystem::exists(m_cloudDir + "/uploadInfo"));
}

TEST_F(HostCloudTest, FaultListsAndCloudOptionsParse) {
  struct Case {
    const char* text;
    bool ok;
    size_t count;
  };
  const Case cases[] = {
      {"", true, 0},
      {"save:uploadInfo", true, 1},
      {"load:party_sav:3,save:day_sav:1", true, 2},
      {"save", false, 0},
      {"copy:uploadInfo", false, 0},
      {"save:../x", false, 0},
      {"save:uploadInfo:0", false, 0},
      {"save:uploadInfo:2x", false, 0},
      {"save:uploadInfo,", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<HostCloudStoreQueue::Fault> faults;
    std::string error;
    EXPECT_EQ(HostCloudStoreQueue::ParseFaults(c.text, &faults, &error), c.ok);
    EXPECT_EQ(faults.size(), c.count);
    EXPECT_EQ(error.empty(), c.ok);
  }
  desktop::Options o;
  std::string error;
  ASSERT_TRUE(desktop::ParseOptions(
      {"--cloud-dir", "/tmp/c", "--cloud-fail", "save:uploadInfo", "--cloud-delay", "7"}, &o, &error))
      << error;
  EXPECT_EQ(o.cloudDir, "/tmp/c");
  EXPECT_EQ(o.cloudFaults, "save:uploadInfo");
  EXPECT_EQ(o.cloudAnswerFrames, 7);
  EXPECT_FALSE(desktop::ParseOptions({"--cloud-fail", "save:a/b"}, &o, &error));
  EXPECT_FALSE(desktop::ParseOptions({"--cloud-delay", "0"}, &o, &error));
}

}  // namespace
