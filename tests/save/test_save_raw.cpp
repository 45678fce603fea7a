// The small progress files written directly, and the "login" file whose credential is never
// stored in the clear.
#include <sys/stat.h>

#include <cstring>

#include "SaveTestUtil.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "engine/HostBridge.h"
#include "net/NetGlobals.h"
#include "render/Sound.h"

namespace savetest {
namespace {

using SaveRaw = SaveTest;

std::string Le(std::initializer_list<int32_t> values) {
  std::string out;
  for (int32_t v : values)
    for (int i = 0; i < 4; ++i) out += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return out;
}

TEST_F(SaveRaw, SmallFilesHoldTheirNumbersAndMissingOnesGiveTheirStartValues) {
  // Missing files first.
  g_FirstStory = 0;
  g_GameOption[2] = 7;
  g_StageProgress[3] = 9;
  fm->LoadFirstStory();
  fm->LoadOption();
  fm->LoadStageProgress(3);
  EXPECT_EQ(g_FirstStory, 1);
  EXPECT_EQ(g_GameOption[2], 7);
  EXPECT_EQ(g_StageProgress[3], 0);
  EXPECT_EQ(fm->LoadFirstArean(), 1);
  EXPECT_EQ(fm->LoadScriptIdx("map_thema1_town.sif"), 0);

  g_FirstStory = 0;
  for (int i = 0; i < kGameOptionCount; ++i) g_GameOption[i] = 10 + i;
  g_StageProgress[3] = 12;
  g_PlayWorldIndex = 2;
  g_UseMask = 1;
  EXPECT_EQ(fm->SaveFirstStory() + fm->SaveOption() + fm->SaveStageProgress(3) + fm->SaveMaskEvent() +
                fm->SaveFirstArean() + fm->SaveScriptIdx("map_thema1_town.sif", 4) + fm->SaveSmsCount(),
            7);
  EXPECT_EQ(Bytes("firststory"), Le({0}));
  EXPECT_EQ(Bytes("option"), Le({10, 11, 12, 13}));
  EXPECT_EQ(Bytes("stageprogress3"), Le({12}));
  EXPECT_EQ(Bytes("maskinfo3"), Le({1}));
  EXPECT_EQ(Bytes("faget"), Le({1}));
  EXPECT_EQ(Bytes("smscnt"), Le({kSmsCountStart + 1}));
  g_FirstStory = 1;
  g_GameOption[0] = 0;
  g_StageProgress[3] = 0;
  g_UseMask = 0;
  fm->LoadFirstStory();
  fm->LoadOption();
  fm->LoadStageProgress(3);
  fm->LoadMaskEvent();
  EXPECT_EQ(g_FirstStory, 0);
  EXPECT_EQ(g_GameOption[0], 10);
  EXPECT_EQ(g_StageProgress[3], 12);
  EXPECT_EQ(g_UseMask, 1);
  EXPECT_EQ(fm->LoadFirstArean(), 0);
  EXPECT_EQ(fm->LoadScriptIdx("map_thema1_town.sif"), 4);
  // A name from data never leaves the writable folder.
  EXPECT_EQ(fm->SaveScriptIdx("../escape.sif", 1), 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/../escape.sif"));
}

// Gives g_Mission a world of `count` zone missions with no rewards and empty texts.
void LoadWorldMissions(int count) {
  std::string b = Le({count});
  for (int m = 0; m < count; ++m) {
    const std::string mission = std::string("\x03\0\x01\0\x01\0", 6) + std::string(3 * 10, '\0') +
                                std::string(4, '\0');  // type, param, target; three rewards; two texts
    b += mission;
  }
  DataFileCtrl file;
  file.OpenMemory(reinterpret_cast<const uint8_t*>(b.data()), b.size(), false);
  ASSERT_EQ(g_Mission->Read(file), count);
}

TEST_F(SaveRaw, TheStageFileKeepsTheFieldAndItsMissions) {
  g_WorldmapInfo = new CWorldmapInfo();
  g_PlayWorldIndex = 0;
  LoadWorldMissions(3);
  // Three missions of the world, two of them active.
  Put("stage1", Le({4, 6, 320, 200, -64, -32, 2, 0, 1, 3, 2, 2, 5}));
  g_LoadX = 0;
  fm->LoadStage();
  EXPECT_EQ(g_WorldmapInfo->m_CurCol, 4);
  EXPECT_EQ(g_WorldmapInfo->m_CurRow, 6);
  EXPECT_EQ(g_LoadX, 320);
  EXPECT_EQ(g_LoadScrollY, -32);
  ASSERT_EQ(g_Mission->GetActiveCount(), 2);
  EXPECT_EQ(g_Mission->GetActive(1)->progress, 5);
  std::filesystem::remove(PathOf("stage1"));
  EXPECT_EQ(fm->SaveStage(), 1);
  EXPECT_EQ(Bytes("stage1"), Le({4, 6, 320, 200, -64, -32, 2, 0, 1, 3, 2, 2, 5}));
}

TEST_F(SaveRaw, ADamagedStageFileStartsTheFieldAtTheMapsEntry) {
  g_PlayWorldIndex = 0;
  LoadWorldMissions(0);
  const std::string cases[] = {
      Le({4, 6, 320}),                               // cut
      Le({4, 6, 320, 200, 0, 0, 1000000, 1, 1, 1}),  // more missions than the file holds
      Le({4, 6, 320, 200, 0, 0, 1, 1, 1, 1}),        // more missions than the world has
      Le({100, 6, 320, 200, 0, 0, 0}),               // a world cell outside the grid
      Le({4, 6, 320, 200, 0, 0, 0}).substr(0, 27),   // a cut number
  };
  for (const std::string& bytes : cases) {
    Put("stage1", bytes);
    g_LoadX = 5;
    fm->LoadStage();
    EXPECT_EQ(g_LoadX, kNoLoadPos);
    EXPECT_EQ(g_LoadY, kNoLoadPos);
    EXPECT_EQ(Bytes("stage1.bad"), bytes);
  }
}

class SaveLogin : public SaveTest {
 protected:
  void TearDown() override {
    engine::GetHostBridge().Reset();
    SaveTest::TearDown();
  }
  void SignIn(const char* id, const char* pass) {
    std::strcpy(g_strInputID, id);
    std::strcpy(g_strInputPass, pass);
    ASSERT_EQ(fm->SaveLoginInfo(), 1);
  }
  void Forget() {
    std::memset(g_LoginID, 0, kInputTextSize);
    std::memset(g_RegistID, 0, kInputTextSize);
    std::memset(g_LoginPass, 0, kInputTextSize);
    std::memset(g_strInputPass, 0, kInputTextSize);
  }
};

TEST_F(SaveLogin, TheCredentialIsSealedUnderAKeyOnlyTheOwnerReads) {
  SignIn("hero01", "s3cret-Passw0rd");
  const std::string file = Bytes("login");
  EXPECT_EQ(file.substr(0, 6), "hero01");
  EXPECT_EQ(file.find("s3cret"), std::string::npos);
  struct stat info;
  ASSERT_EQ(stat(PathOf("login.key").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  Forget();
  fm->LoadLoginInfo();
  EXPECT_STREQ(g_LoginID, "hero01");
  EXPECT_STREQ(g_RegistID, "hero01");
  EXPECT_STREQ(g_LoginPass, "s3cret-Passw0rd");
  EXPECT_FALSE(Logged("s3cret"));
  // No password typed: the remembered one is kept.
  SignIn("hero02", "");
  Forget();
  fm->LoadLoginInfo();
  EXPECT_STREQ(g_LoginID, "hero02");
  EXPECT_STREQ(g_LoginPass, "s3cret-Passw0rd");
}

TEST_F(SaveLogin, APlainCredentialIsReadAndSealedAtOnce) {
  std::string plain(200, '\0');
  std::memcpy(plain.data(), "olduser", 7);
  std::memcpy(plain.data() + 100, "hunter2", 7);
  Put("login", plain);
  fm->LoadLoginInfo();
  EXPECT_STREQ(g_LoginID, "olduser");
  EXPECT_STREQ(g_LoginPass, "hunter2");
  EXPECT_EQ(Bytes("login").find("hunter2"), std::string::npos);
  Forget();
  fm->LoadLoginInfo();
  EXPECT_STREQ(g_LoginPass, "hunter2");
}

TEST_F(SaveLogin, FieldsWithoutATerminatorAndForeignKeysAreHandled) {
  // A 100-byte name with no NUL is cut to 99 characters.
  Put("login", std::string(100, 'a') + std::string(100, '\0'));
  fm->LoadLoginInfo();
  EXPECT_EQ(std::strlen(g_LoginID), 99u);
  // A sealed credential from another installation's key does not open, and nothing else breaks.
  SignIn("hero03", "pw");
  std::filesystem::remove(PathOf("login.key"));
  Forget();
  fm->LoadLoginInfo();
  EXPECT_STREQ(g_LoginID, "hero03");
  EXPECT_STREQ(g_LoginPass, "");
  // Missing: no account remembered.
  std::filesystem::remove(PathOf("login"));
  fm->LoadLoginInfo();
  EXPECT_STREQ(g_LoginID, "");
}

TEST_F(SaveLogin, TheHostsSecureStorageIsUsedWhenOffered) {
  engine::HostBridge& bridge = engine::GetHostBridge();
  // A stand-in secure store that only reverses the bytes, to see which way they went.
  auto reverse = [](engine::HostArgs args) {
    std::string b(engine::ArgBytes(args, 0));
    return engine::HostValue::Bytes(std::string(b.rbegin(), b.rend()));
  };
  bridge.RegisterMethod("SecureProtect", "([B)[B", reverse);
  bridge.RegisterMethod("SecureUnprotect", "([B)[B", reverse);
  SignIn("hero04", "abc123");
  EXPECT_EQ(Bytes("login").substr(100),
            "\x02"
            "321cba");
  EXPECT_FALSE(Exists("login.key"));
  Forget();
  fm->LoadLoginInfo();
  EXPECT_STREQ(g_LoginPass, "abc123");
}

}  // namespace
}  // namespace savetest
