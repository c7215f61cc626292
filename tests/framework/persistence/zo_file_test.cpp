// The file store with real files in a fresh data folder: what the first open writes,
// reading back, automatic saves on pause and quit (and none on resume), damaged files
// left as they were, the back key, and saves killed at random moments.
#include "framework/persistence/zo_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/file_replace.hpp"
#include "engine/storage/nrbf_string.hpp"
#include "engine/storage/text_cipher.hpp"
#include "framework/persistence/cryptography.hpp"
#include "framework/persistence/file_demo.hpp"
#include "framework/persistence/record_json.hpp"
#include "tests/support/harness.hpp"

using engine::Log;
using engine::LogLevel;
using framework::Cryptography;
using framework::DataDemo;
using framework::FileDelegate;
using framework::ZoDevice;
using framework::ZoFile;
using testing_support::Harness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

// A record with several kinds of field, and one derived from it.
class Profile : public framework::ZoSerializable {
  SCRIBBALL_TYPE(Profile)
 public:
  // A template, so that derived records describe these fields first.
  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("name", &Profile::name)
        .Field("level", &Profile::level)
        .Field("sound", &Profile::sound)
        .Field("volume", &Profile::volume)
        .Field("stars", &Profile::stars);
  }
  std::string name = "player";
  int level = 1;
  bool sound = true;
  float volume = 0.5f;
  std::vector<int> stars;
};

class ProProfile : public Profile {
  SCRIBBALL_TYPE(ProProfile)
 public:
  static void Describe(engine::TypeBuilder<ProProfile>& t) {
    Profile::Describe(t);
    t.Field("badge", &ProProfile::badge);
  }
  std::string badge;
};

// Two record classes of one simple name.
namespace shop {
class Wallet : public framework::ZoSerializable {
  SCRIBBALL_TYPE(Wallet)
 public:
  static void Describe(engine::TypeBuilder<Wallet>& t) { t.Field("coins", &Wallet::coins); }
  int coins = 0;
};
}  // namespace shop
namespace bank {
class Wallet : public framework::ZoSerializable {
  SCRIBBALL_TYPE(Wallet)
 public:
  static void Describe(engine::TypeBuilder<Wallet>& t) { t.Field("coins", &Wallet::coins); }
  int coins = 0;
};
}  // namespace bank

void ResetStore() {
  FileDelegate::ResetClassStateForTests();
  ZoDevice::ResetClassStateForTests();
  Cryptography::UseSettingsFile({});
}

std::string FileBytes(const std::filesystem::path& file) {
  std::string bytes, error;
  if (!engine::ReadWholeFile(file, bytes, error)) return "<" + error + ">";
  return bytes;
}

// The JSON a store file holds, read apart from the store.
std::string StoredJson(const std::filesystem::path& file) {
  auto text = engine::ReadNrbfString(FileBytes(file));
  return text ? Cryptography::Decrypt(*text) : "<not a stream>";
}

class ZoFileTest : public ::testing::Test {
 protected:
  ZoFileTest() { ResetStore(); }
  ~ZoFileTest() override {
    harness.Shutdown();
    ResetStore();
  }
  std::filesystem::path File(const std::string& name) const { return harness.dataDir() / name; }

  Harness harness;
};

TEST_F(ZoFileTest, FirstOpenWritesTheEncipheredDefaultsAndASecondRunReadsThemBack) {
  auto data = ZoFile::Open<DataDemo>("");
  const auto file = File("(DataDemo).zo");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(FileBytes(file), engine::WriteNrbfString(Cryptography::Encrypt("{\"gold\":0}")));
  EXPECT_EQ(data->gold, 0);
  EXPECT_TRUE(data->cryption());
  EXPECT_EQ(data->path(), file.string());
  EXPECT_EQ(ZoDevice::filePath<DataDemo>(), file.string());
  EXPECT_EQ(FileDelegate::openedFiles, std::vector<std::string>{file.string()});
  EXPECT_TRUE(Log::Contains("FileDelegate Initialized!"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

  auto another = ZoFile::Open<DataDemo>("anotherData");
  EXPECT_EQ(another->path(), File("(DataDemo)anotherData.zo").string());
  another->gold = 250;
  ZoFile::Save(*another);
  EXPECT_EQ(StoredJson(another->path()), "{\"gold\":250}");
  EXPECT_EQ(StoredJson(file), "{\"gold\":0}");

  // A second run on the same data folder.
  harness.Shutdown();
  ResetStore();
  Harness second(HarnessOptions{{}, harness.dataDir()});
  EXPECT_EQ(ZoFile::Open<DataDemo>("anotherData")->gold, 250);
  EXPECT_EQ(ZoFile::Open<DataDemo>("")->gold, 0);
  second.Shutdown();
}

TEST_F(ZoFileTest, PauseAndQuitSaveOpenedRecordsAndResumeWritesNothing) {
  auto data = ZoFile::Open<DataDemo>("");
  auto other = ZoFile::Open<DataDemo>("anotherData");
  data->gold = 5;
  other->gold = 6;
  harness->Pause(true);
  EXPECT_EQ(StoredJson(data->path()), "{\"gold\":5}");
  EXPECT_EQ(StoredJson(other->path()), "{\"gold\":6}");
  data->gold = 9;
  std::string before = FileBytes(data->path());
  harness->Pause(false);
  EXPECT_EQ(FileBytes(data->path()), before);
  data->gold = 11;
  harness->Quit();
  EXPECT_EQ(StoredJson(data->path()), "{\"gold\":11}");
  EXPECT_EQ(StoredJson(other->path()), "{\"gold\":6}");
}

TEST_F(ZoFileTest, OnlyTheFirstRecordOfAPathIsSavedAutomatically) {
  auto first = ZoFile::Open<DataDemo>("");
  auto second = ZoFile::Open<DataDemo>("");
  EXPECT_NE(first, second);
  EXPECT_EQ(second->path(), first->path());
  second->gold = 3;
  harness->Pause(true);
  EXPECT_EQ(StoredJson(first->path()), "{\"gold\":0}");
  EXPECT_EQ(FileDelegate::openedFiles.size(), 1u);
  // The events hold the built-in handler and one save each.
  EXPECT_EQ(FileDelegate::onPause.size(), 2u);
  EXPECT_EQ(FileDelegate::onQuit.size(), 2u);
}

TEST_F(ZoFileTest, DamagedFilesGiveDefaultsAndStayAsTheyWere) {
  const auto file = File("(DataDemo).zo");
  auto other = TempDir();
  auto otherSettings = other.Write(
      "cipher.json",
      R"({"passwordHash": "Test pass 16 ch.", "saltKey": "salt of 17 chars!", "viKey": "vector 16 chars."})");
  Cryptography::UseSettingsFile(otherSettings);
  std::string underOtherSettings = engine::WriteNrbfString(Cryptography::Encrypt("{\"gold\":7}"));
  Cryptography::UseSettingsFile({});
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string stream = engine::WriteNrbfString(Cryptography::Encrypt("{\"gold\":7}"));
  const std::vector<Case> cases = {
      {"empty", ""},
      {"not a stream", "{\"gold\":7}"},
      {"not a string root", stream.substr(0, 17) + '\x05' + stream.substr(18)},
      {"trailing bytes", stream + "x"},
      {"not Base64", engine::WriteNrbfString("not Base64!")},
      {"20 cipher bytes", engine::WriteNrbfString(engine::Base64Encode(std::string(20, 'x')))},
      {"other settings", underOtherSettings},
      {"not JSON", engine::WriteNrbfString(Cryptography::Encrypt("gold: 7"))},
      {"not an object", engine::WriteNrbfString(Cryptography::Encrypt("[7]"))},
      {"wrong kind", engine::WriteNrbfString(Cryptography::Encrypt("{\"gold\":\"seven\"}"))},
      {"out of range", engine::WriteNrbfString(Cryptography::Encrypt("{\"gold\":4294967296}"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetStore();
    Log::Clear();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    auto data = ZoFile::Open<DataDemo>("");
    EXPECT_EQ(data->gold, 0);
    EXPECT_EQ(data->path(), "");
    EXPECT_FALSE(data->cryption());
    EXPECT_TRUE(FileDelegate::openedFiles.empty());
    auto errors = Log::Texts(LogLevel::ERROR);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), ZoFile::kUnreadable), 1);
    data->gold = 40;
    harness->Pause(true);
    EXPECT_EQ(FileBytes(file), c.bytes);
  }
}

TEST_F(ZoFileTest, RecordsAreCompactJsonInDescribedOrderAndTolerateOtherVersions) {
  auto profile = ZoFile::Open<ProProfile>("");
  EXPECT_EQ(profile->path(), File("(ProProfile).zo").string());
  EXPECT_EQ(StoredJson(profile->path()),
            R"({"name":"player","level":1,"sound":true,"volume":0.5,"stars":[],"badge":""})");
  profile->name = "Zo \u00e9\"quoted\"";
  profile->stars = {3, 2, 0};
  profile->volume = 0.25f;
  ZoFile::Save(*profile);
  auto again = ZoFile::Open<ProProfile>("");
  EXPECT_EQ(again->name, profile->name);
  EXPECT_EQ(again->stars, profile->stars);
  EXPECT_EQ(again->volume, 0.25f);

  // Members the record lacks are passed over; fields the file lacks keep their defaults.
  std::ofstream(File("(Profile)old.zo"), std::ios::binary)
      << engine::WriteNrbfString(Cryptography::Encrypt(R"({"level":4,"retired":true})"));
  auto old = ZoFile::Open<Profile>("old");
  EXPECT_EQ(old->level, 4);
  EXPECT_EQ(old->name, "player");
  EXPECT_FALSE(old->path().empty());
}

TEST_F(ZoFileTest, ClassesOfOneSimpleNameShareTheirFiles) {
  auto mine = ZoFile::Open<shop::Wallet>("");
  mine->coins = 12;
  ZoFile::Save(*mine);
  EXPECT_EQ(mine->path(), File("(Wallet).zo").string());
  EXPECT_EQ(ZoFile::Open<bank::Wallet>("")->coins, 12);
}

TEST_F(ZoFileTest, AFailedWriteLeavesThePreviousFileAndANewRecordWithoutPath) {
  auto data = ZoFile::Open<DataDemo>("");
  data->gold = 8;
  ZoFile::Save(*data);
  const std::string before = FileBytes(data->path());
  // The temporary file cannot be made (a folder stands at its name), as on a full disk.
  std::filesystem::create_directory(data->path() + ".tmp");
  data->gold = 9;
  ZoFile::Save(*data);
  harness->Pause(true);
  EXPECT_EQ(FileBytes(data->path()), before);
  EXPECT_TRUE(Log::Contains("Can't save the object of class DataDemo"));

  std::filesystem::create_directory(File("(DataDemo)new.zo.tmp"));
  Log::Clear();
  auto fresh = ZoFile::Open<DataDemo>("new");
  EXPECT_EQ(fresh->path(), "");
  EXPECT_FALSE(fresh->cryption());
  EXPECT_FALSE(std::filesystem::exists(File("(DataDemo)new.zo")));
  EXPECT_TRUE(Log::Contains("Can't serialize the object of class DataDemo"));
  EXPECT_TRUE(Log::Contains("its class must be marked serializable"));
}

TEST_F(ZoFileTest, SavesStopWithTheSceneOfTheFileDelegate) {
  auto data = ZoFile::Open<DataDemo>("");
  ASSERT_EQ(harness.LoadScene("RenderDemo"), "");
  data->gold = 4;
  harness->Pause(true);
  harness->Quit();
  EXPECT_EQ(StoredJson(data->path()), "{\"gold\":0}");
  Log::Clear();
  ZoFile::Open<DataDemo>("");
  EXPECT_TRUE(Log::Contains("FileDelegate Initialized!"));
  EXPECT_EQ(harness->Find("FileDelegate"), nullptr);
}

TEST_F(ZoFileTest, SaveWithoutPathWritesNothing) {
  DataDemo loose;
  loose.gold = 1;
  ZoFile::Save(loose);
  EXPECT_EQ(Log::Texts(LogLevel::ERROR).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(File("(DataDemo).zo")));
}

TEST_F(ZoFileTest, EachBackKeyPressRaisesOnBackOnce) {
  EXPECT_EQ(FileDelegate::onBack.size(), 1u);
  ZoFile::Open<DataDemo>("");
  int backs = 0;
  FileDelegate::onBack.Add([&] { ++backs; });
  for (int press = 1; press <= 3; ++press) {
    engine::Input::script()->KeyPress(engine::KeyCode::ESCAPE);
    harness.Step(3);
    EXPECT_EQ(backs, press);
  }
  harness.Step(5);
  EXPECT_EQ(backs, 3);
}

TEST_F(ZoFileTest, TheDemoSceneOpensBothRecords) {
  // Each record stored beforehand with a value of its own: the demo reads each from its
  // own file and logs the two values in that order.
  for (auto [name, gold] : {std::pair{"", 7}, {"anotherData", 42}}) {
    auto stored = ZoFile::Open<DataDemo>(name);
    stored->gold = gold;
    ZoFile::Save(*stored);
  }
  Log::Clear();
  ASSERT_EQ(harness.LoadScene("FileDemoScene"), "");
  harness.Step();
  auto* demo = harness->FindObjectOfType<framework::FileDemo>();
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->data->path(), File("(DataDemo).zo").string());
  EXPECT_EQ(demo->data1->path(), File("(DataDemo)anotherData.zo").string());
  EXPECT_EQ(demo->data->gold, 7);
  EXPECT_EQ(demo->data1->gold, 42);
  std::vector<std::string> info = Log::Texts(LogLevel::INFO);
  auto seven = std::find(info.begin(), info.end(), "7");
  ASSERT_NE(seven, info.end());
  EXPECT_NE(std::find(seven, info.end(), "42"), info.end());
  // Opening keeps what the files hold.
  EXPECT_EQ(StoredJson(File("(DataDemo).zo")), "{\"gold\":7}");
  EXPECT_EQ(StoredJson(File("(DataDemo)anotherData.zo")), "{\"gold\":42}");
}

// A child process saves in a loop, telling the parent each value before it saves it; the
// parent kills it at a random moment. The file must then hold the value being saved or
// the one before it, whole.
TEST_F(ZoFileTest, SavesKilledAtRandomMomentsLeaveTheOldOrTheNewRecord) {
  auto data = ZoFile::Open<DataDemo>("");
  const std::string path = data->path();
  std::mt19937 random(20261223);
  int stored = 0;
  int changed = 0;
  // On a slow machine most kills can fall before a save ends; more rounds are run then.
  for (int round = 0; round < 80 || (changed <= 10 && round < 400); ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      for (int gold = stored + 1;; ++gold) {
        if (write(pipeFds[1], &gold, sizeof gold) != sizeof gold) _exit(3);
        data->gold = gold;
        ZoFile::Save(*data);
      }
    }
    close(pipeFds[1]);
    // The kill falls after the child began its first save, however slow the machine.
    int announced = stored, value = 0;
    if (read(pipeFds[0], &value, sizeof value) == sizeof value) announced = value;
    usleep(static_cast<useconds_t>(random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) announced = value;
    close(pipeFds[0]);
    std::string json = StoredJson(path);
    int now = -1;
    ASSERT_EQ(std::sscanf(json.c_str(), "{\"gold\":%d}", &now), 1) << json;
    ASSERT_EQ(json, "{\"gold\":" + std::to_string(now) + "}");
    if (announced == stored)
      ASSERT_EQ(now, stored);
    else
      ASSERT_TRUE(now == announced || now == announced - 1) << now << " after " << announced;
    if (now != stored) ++changed;
    stored = now;
  }
  // The kills fell on saves, not only before the first one.
  EXPECT_GT(changed, 10);
  EXPECT_EQ(ZoFile::Open<DataDemo>("")->gold, stored);
}

}  // namespace
