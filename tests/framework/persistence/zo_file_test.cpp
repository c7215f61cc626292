// The file store with real files in a fresh data folder: what the first open writes,
// reading back, automatic saves on pause and quit (and none on resume), damaged files
// left as they were, the back key, and saves killed at random moments.
#include "framework/persistence/zo_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/material.hpp"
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
    // The order of these calls is the order of the members in the stored JSON.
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
    // The base's fields come first, so "badge" is written last. The base's member pointers convert
    // to ones of the derived class, which is why one template serves both.
    Profile::Describe(t);
    t.Field("badge", &ProProfile::badge);
  }
  std::string badge;
};

// Two record classes of one simple name.
namespace shop {
// The file name uses the simple class name without its namespace, so this class and the one in
// bank lead to the same file.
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

// GOLD has the value 3 but the position 1, so a store that mixed up the two would not read it
// back.
enum class Tier { BRONZE, GOLD = 3 };

}  // namespace

SCRIBBALL_ENUM_NAMES(Tier, {"BRONZE", 0}, {"GOLD", 3})

namespace {

// A record with a field of every kind a record may describe.
class Everything : public framework::ZoSerializable {
  SCRIBBALL_TYPE(Everything)
 public:
  static void Describe(engine::TypeBuilder<Everything>& t) {
    t.Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("ratio", &Everything::ratio)
        .Field("text", &Everything::text)
        .Field("tier", &Everything::tier)
        .Field("at", &Everything::at)
        .Field("spot", &Everything::spot)
        .Field("quad", &Everything::quad)
        .Field("tint", &Everything::tint)
        .Field("mask", &Everything::mask)
        .Field("ratios", &Everything::ratios)
        .Field("words", &Everything::words)
        .Field("track", &Everything::track)
        .Field("target", &Everything::target)
        .Field("mover", &Everything::mover)
        .Field("ink", &Everything::ink);
  }
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string text;
  Tier tier = Tier::BRONZE;
  engine::Vector2 at;
  engine::Vector3 spot;
  engine::Vector4 quad;
  engine::Color tint;
  engine::LayerMask mask;
  std::vector<float> ratios;
  std::vector<std::string> words;
  std::vector<engine::Vector2> track;
  // References: only "none" can be stored.
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::Transform> mover;
  std::shared_ptr<engine::Material> ink;
};

// Acts as a fresh start of the process: the list of opened files, the events and the chosen
// settings are static and would outlast a harness.
void ResetStore() {
  FileDelegate::ResetClassStateForTests();
  ZoDevice::ResetClassStateForTests();
  Cryptography::UseSettingsFile({});
}

// A file that cannot be read gives its error in angle brackets, so a failed comparison prints the
// reason.
std::string FileBytes(const std::filesystem::path& file) {
  std::string bytes, error;
  if (!engine::ReadWholeFile(file, bytes, error)) return "<" + error + ">";
  return bytes;
}

// The JSON a store file holds, read apart from the store.
std::string StoredJson(const std::filesystem::path& file) {
  // Undoes the layers from the outside in: the stream yields the Base64 text, and Decrypt yields
  // the JSON. It uses the settings selected at the time of the call.
  auto text = engine::ReadNrbfString(FileBytes(file));
  return text ? Cryptography::Decrypt(*text) : "<not a stream>";
}

class ZoFileTest : public ::testing::Test {
 protected:
  ZoFileTest() { ResetStore(); }
  ~ZoFileTest() override {
    // Members are destroyed after this body, so without the explicit call the harness would shut
    // down after the reset. A test may have shut it down already; the second call does no harm.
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
  // Comparing exact bytes works because equal text always enciphers to the same output.
  EXPECT_EQ(FileBytes(file), engine::WriteNrbfString(Cryptography::Encrypt("{\"gold\":0}")));
  EXPECT_EQ(data->gold, 0);
  EXPECT_TRUE(data->cryption());
  EXPECT_EQ(data->path(), file.string());
  EXPECT_EQ(ZoDevice::filePath<DataDemo>(), file.string());
  EXPECT_EQ(FileDelegate::openedFiles, std::vector<std::string>{file.string()});
  EXPECT_TRUE(Log::Contains("FileDelegate Initialized!"));
  // Saves may go through a temporary file; none may remain once Open has returned.
  for (auto& entry : std::filesystem::directory_iterator(harness.dataDir()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

  auto another = ZoFile::Open<DataDemo>("anotherData");
  EXPECT_EQ(another->path(), File("(DataDemo)anotherData.zo").string());
  another->gold = 250;
  ZoFile::Save(*another);
  // The two names have separate files: saving one leaves the other at its default.
  EXPECT_EQ(StoredJson(another->path()), "{\"gold\":250}");
  EXPECT_EQ(StoredJson(file), "{\"gold\":0}");

  // A second run on the same data folder.
  harness.Shutdown();
  ResetStore();
  // Only the data folder is passed on; the first option keeps its default. The folder belongs to
  // the fixture's harness, which outlives this one.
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
  // Changed in memory after the pause, so a save on resume would turn the stored 5 into 9.
  data->gold = 9;
  std::string before = FileBytes(data->path());
  harness->Pause(false);
  EXPECT_EQ(FileBytes(data->path()), before);
  data->gold = 11;
  harness->Quit();
  EXPECT_EQ(StoredJson(data->path()), "{\"gold\":11}");
  // Unchanged since the pause, so the save on quit writes 6 again.
  EXPECT_EQ(StoredJson(other->path()), "{\"gold\":6}");
}

TEST_F(ZoFileTest, OnlyTheFirstRecordOfAPathIsSavedAutomatically) {
  auto first = ZoFile::Open<DataDemo>("");
  auto second = ZoFile::Open<DataDemo>("");
  // Opening does not share records: the same path gives a second object, with its own values read
  // from the file.
  EXPECT_NE(first, second);
  EXPECT_EQ(second->path(), first->path());
  // The second record is not in the list of automatic saves. Its 3 stays in memory, and the pause
  // writes the first record's 0.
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
  // The text is enciphered under other settings and the shipped ones are selected again before the
  // loop, so this case is a sound file that deciphers to something else.
  Cryptography::UseSettingsFile(otherSettings);
  std::string underOtherSettings = engine::WriteNrbfString(Cryptography::Encrypt("{\"gold\":7}"));
  Cryptography::UseSettingsFile({});
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string stream = engine::WriteNrbfString(Cryptography::Encrypt("{\"gold\":7}"));
  // The cases fail at successive layers: the stream, the Base64, the cipher, the JSON, the field.
  // The third changes the byte after the stream's 17-byte header, which gives the kind of the root
  // record. 4294967296 is 2 to the 32nd: cut to 32 bits it would be 0, the same as the default, so
  // the checks on path and log are what reveal a silent cut.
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
    // Forgets the previous case, so that the list of opened files and the events start empty for
    // this one.
    ResetStore();
    Log::Clear();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    auto data = ZoFile::Open<DataDemo>("");
    EXPECT_EQ(data->gold, 0);
    // An empty path marks a record that is tied to no file. It is not registered for automatic
    // saves, which is what protects the damaged file from being overwritten with defaults.
    EXPECT_EQ(data->path(), "");
    EXPECT_FALSE(data->cryption());
    EXPECT_TRUE(FileDelegate::openedFiles.empty());
    auto errors = Log::Texts(LogLevel::ERROR);
    // Counts this one text, as a case may log further errors that give the cause.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), ZoFile::kUnreadable), 1);
    // A changed value and a pause make any remaining link to the file visible: the bytes on disk
    // must still be the damaged ones.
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
  // Holds a two-byte letter and quotation marks, which must be escaped in the JSON and restored on
  // reading.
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
  // Unlike a damaged file, one from another version keeps its path, so the record goes on being
  // saved.
  EXPECT_FALSE(old->path().empty());
}

TEST_F(ZoFileTest, ClassesOfOneSimpleNameShareTheirFiles) {
  auto mine = ZoFile::Open<shop::Wallet>("");
  mine->coins = 12;
  ZoFile::Save(*mine);
  EXPECT_EQ(mine->path(), File("(Wallet).zo").string());
  // The 12 saved by the class in shop is read by the one in bank: nothing in the file says which
  // class wrote it.
  EXPECT_EQ(ZoFile::Open<bank::Wallet>("")->coins, 12);
}

// A file-size limit stands in for a full disk: a save that cannot be written leaves the
// previous file, a new file that cannot be written leaves a record without path, and
// both say the file could not be written (not that the class is not serializable).
TEST_F(ZoFileTest, AFailedWriteLeavesThePreviousFileAndANewRecordWithoutPath) {
  auto data = ZoFile::Open<DataDemo>("");
  data->gold = 8;
  ZoFile::Save(*data);
  const std::string before = FileBytes(data->path());
  // The limit set below holds for a whole process, so it is tried in a child. The child has its
  // own copy of the record and leaves by _exit, which skips the fixture's destructors and the test
  // framework's own ending.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal ends the process at the first write past the limit. Ignored, the
    // write fails with EFBIG instead, whose text is "File too large".
    signal(SIGXFSZ, SIG_IGN);
    Log::SetEcho(false);
    Log::Clear();
    // With a soft limit of 0 no regular file can take even one byte.
    rlimit limit{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    data->gold = 9;
    ZoFile::Save(*data);
    // A second attempt by the automatic save, so two errors with the same text are expected below.
    harness->Pause(true);
    // Assertions in a child do not reach the parent's report, so each failed check has its own
    // exit code: 2 the old file changed, 3 the errors of the saves, 4 the new record has a path, 5
    // a new file was left behind, 6 the error of the open.
    if (FileBytes(data->path()) != before) _exit(2);
    auto errors = Log::Texts(LogLevel::ERROR);
    if (errors.size() != 2 || errors[0] != errors[1] ||
        errors[0].find("Can't save the object of class DataDemo to") != 0 ||
        errors[0].find("File too large") == std::string::npos)
      _exit(3);
    Log::Clear();
    auto fresh = ZoFile::Open<DataDemo>("new");
    if (!fresh->path().empty() || fresh->cryption()) _exit(4);
    if (std::filesystem::exists(File("(DataDemo)new.zo"))) _exit(5);
    errors = Log::Texts(LogLevel::ERROR);
    if (errors.size() != 1 || errors[0].find("Can't write the new file") != 0 ||
        errors[0].find("File too large") == std::string::npos ||
        errors[0].find("serializable") != std::string::npos)
      _exit(6);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Tells an ordinary exit from death by a signal, for which the exit code below would mean
  // nothing.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileBytes(data->path()), before);
}

// Every kind of field a record may hold comes back as it was saved; what the reader
// would not take back (a number JSON cannot hold, a reference to a scene object or an
// asset) is refused with a line naming the field, and the file keeps the last record.
TEST_F(ZoFileTest, EveryFieldKindRoundTripsAndWhatWouldNotReadBackIsRefused) {
  auto record = ZoFile::Open<Everything>("");
  ASSERT_FALSE(record->path().empty());
  record->flag = true;
  record->count = std::numeric_limits<int>::min();
  // The smallest positive float: written with a fixed number of decimals it would come back as 0.
  record->ratio = std::numeric_limits<float>::denorm_min();
  // The length is given because the text contains a zero byte. The escapes for the last two
  // characters stand for 2 and 3 bytes, which makes 27 in all.
  record->text = std::string("quote \" back \\ nul \0 \u00e9 \u2605", 27);
  record->tier = Tier::GOLD;
  // Negative zero compares equal to zero, so its sign is checked further down with signbit.
  record->at = {-0.0f, 1e-7f};
  record->spot = {std::numeric_limits<float>::max(), -1.5f, 3};
  record->quad = {0.1f, 0.2f, 0.3f, 0.4f};
  record->tint = {1, 0.5f, 0.25f, 0.125f};
  record->mask.value = -1;
  // One third has no exact decimal form; it returns equal only if enough digits are written.
  record->ratios = {std::numeric_limits<float>::lowest(), 0.3f, 1.0f / 3};
  record->words = {"", "two words", "\t\n"};
  record->track = {{1, 2}, {-3, 4.5f}};
  ZoFile::Save(*record);
  // The three references are still empty here, which is allowed; a reference is refused only when
  // it is set.
  EXPECT_TRUE(Log::Texts(LogLevel::ERROR).empty());
  auto back = ZoFile::Open<Everything>("");
  EXPECT_EQ(back->flag, true);
  EXPECT_EQ(back->count, record->count);
  EXPECT_EQ(back->ratio, record->ratio);
  EXPECT_EQ(back->text, record->text);
  EXPECT_EQ(back->tier, Tier::GOLD);
  EXPECT_TRUE(std::signbit(back->at.x));
  EXPECT_EQ(back->at.y, record->at.y);
  EXPECT_EQ(back->spot.x, record->spot.x);
  EXPECT_EQ(back->spot.y, record->spot.y);
  EXPECT_EQ(back->quad.w, record->quad.w);
  EXPECT_EQ(back->tint.a, record->tint.a);
  EXPECT_EQ(back->mask.value, -1);
  EXPECT_EQ(back->ratios, record->ratios);
  EXPECT_EQ(back->words, record->words);
  ASSERT_EQ(back->track.size(), 2u);
  EXPECT_EQ(back->track[1].y, 4.5f);
  EXPECT_FALSE(back->target.held() || back->mover.held() || back->ink);
  // The baseline for the cases below: a refused save must leave these bytes, not a file without
  // the offending field.
  const std::string saved = FileBytes(record->path());

  engine::SceneObject* object = harness.Create("Lamp");
  struct Case {
    const char* field;
    std::function<void(Everything&)> set;
    const char* why;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A bad part is reported under the name of the described field that holds it: spot.z as "spot",
  // an element of ratios as "ratios".
  for (const Case& c : std::vector<Case>{
           {"ratio", [&](Everything& r) { r.ratio = nan; }, "not a finite number"},
           {"ratio", [&](Everything& r) { r.ratio = -inf; }, "not a finite number"},
           {"spot", [&](Everything& r) { r.spot.z = inf; }, "not a finite number"},
           {"tint", [&](Everything& r) { r.tint.g = nan; }, "not a finite number"},
           {"ratios", [&](Everything& r) { r.ratios.push_back(inf); }, "not a finite number"},
           {"track", [&](Everything& r) { r.track[0].x = nan; }, "not a finite number"},
           {"target", [&](Everything& r) { r.target = object; }, "scene objects"},
           {"mover", [&](Everything& r) { r.mover = object->transform(); }, "scene objects"},
           {"ink",
            [&](Everything& r) { r.ink = harness->resources().Load<engine::Material>("Line"); },
            "assets"}}) {
    SCOPED_TRACE(c.field);
    Log::Clear();
    // Opened afresh from the good file, so the value set by the previous case is gone and just one
    // field is at fault.
    auto changed = ZoFile::Open<Everything>("");
    c.set(*changed);
    ZoFile::Save(*changed);
    auto errors = Log::Texts(LogLevel::ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find("Can't save the object of class Everything"), 0u) << errors[0];
    EXPECT_NE(errors[0].find(std::string("the field \"") + c.field + "\" cannot be stored"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    EXPECT_EQ(FileBytes(record->path()), saved);
  }
}

// The file name is made from the data asset's fileType and the caller's name: one that
// would leave the data folder, or lead into a folder, opens nothing.
TEST_F(ZoFileTest, FileNamesThatLeaveTheDataFolderAreRefused) {
  // The loop below changes fileType on this object, so the asset must have loaded.
  ASSERT_NE(ZoDevice::instance(), nullptr);
  // The process id keeps runs at the same time from seeing each other's file.
  const std::string escape = "/../../outside-" + std::to_string(getpid()) + ".zo";
  struct Case {
    std::string fileType, fileName;
  };
  // The name is the class in brackets, the caller's name and fileType, so a path can slip in by
  // either of the last two. The final case hides a zero byte: file functions stop there and would
  // open "(DataDemo).zo", although the text is longer.
  for (const Case& c : std::vector<Case>{
           {escape, ""}, {".zo", "/../x"}, {".zo", "sub/dir"}, {std::string(".zo\0x", 5), ""}}) {
    SCOPED_TRACE(c.fileType + " " + c.fileName);
    Log::Clear();
    ZoDevice::instance()->fileType = c.fileType;
    auto data = ZoFile::Open<DataDemo>(c.fileName);
    EXPECT_EQ(data->path(), "");
    EXPECT_TRUE(FileDelegate::openedFiles.empty());
    auto errors = Log::Texts(LogLevel::ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is not a file name in the data folder"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(harness.dataDir().parent_path().parent_path() /
                                       ("outside-" + std::to_string(getpid()) + ".zo")));
  // Searches subfolders as well, since "sub/dir" would have put its file in one.
  for (auto& entry : std::filesystem::recursive_directory_iterator(harness.dataDir()))
    EXPECT_EQ(entry.path().filename().string().find("(DataDemo)"), std::string::npos);
  ZoDevice::instance()->fileType = ".zo";
}

TEST_F(ZoFileTest, SavesStopWithTheSceneOfTheFileDelegate) {
  auto data = ZoFile::Open<DataDemo>("");
  // The object that performs the automatic saves belongs to the scene in which the first record
  // was opened, and goes with it. The record itself lives on, but neither pause nor quit writes
  // its 4.
  ASSERT_EQ(harness.LoadScene("RenderDemo"), "");
  data->gold = 4;
  harness->Pause(true);
  harness->Quit();
  EXPECT_EQ(StoredJson(data->path()), "{\"gold\":0}");
  // Cleared so that the line found below comes from the second open and not from the first.
  Log::Clear();
  ZoFile::Open<DataDemo>("");
  EXPECT_TRUE(Log::Contains("FileDelegate Initialized!"));
  EXPECT_EQ(harness->Find("FileDelegate"), nullptr);
}

TEST_F(ZoFileTest, SaveWithoutPathWritesNothing) {
  // Built directly instead of by Open, so it was never given a path. Save reports one error rather
  // than making up a file name from the class.
  DataDemo loose;
  loose.gold = 1;
  ZoFile::Save(loose);
  EXPECT_EQ(Log::Texts(LogLevel::ERROR).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(File("(DataDemo).zo")));
}

TEST_F(ZoFileTest, EachBackKeyPressRaisesOnBackOnce) {
  // The built-in handler is there before any file has been opened.
  EXPECT_EQ(FileDelegate::onBack.size(), 1u);
  // The first open brings up the delegate, which the key presses below need in order to be
  // noticed.
  ZoFile::Open<DataDemo>("");
  int backs = 0;
  FileDelegate::onBack.Add([&] { ++backs; });
  for (int press = 1; press <= 3; ++press) {
    engine::Input::script()->KeyPress(engine::KeyCode::ESCAPE);
    // Several frames follow each press, so a handler that fired on every frame would count 3
    // instead of 1.
    harness.Step(3);
    EXPECT_EQ(backs, press);
  }
  // Frames without a press add nothing.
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
  // The first frame after loading lets the demo do its work.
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
  // The search for 42 starts at the place of 7, so it also checks the order of the two lines.
  EXPECT_NE(std::find(seven, info.end(), "42"), info.end());
  // Opening keeps what the files hold.
  EXPECT_EQ(StoredJson(File("(DataDemo).zo")), "{\"gold\":7}");
  // Neither file was reset to its defaults by being opened.
  EXPECT_EQ(StoredJson(File("(DataDemo)anotherData.zo")), "{\"gold\":42}");
}

// A child process saves in a loop, telling the parent each value before it saves it; the
// parent kills it at a random moment. The file must then hold the value being saved or
// the one before it, whole.
TEST_F(ZoFileTest, SavesKilledAtRandomMomentsLeaveTheOldOrTheNewRecord) {
  auto data = ZoFile::Open<DataDemo>("");
  const std::string path = data->path();
  // A fixed seed repeats the same delays in each run, though where a kill falls still depends on
  // the machine.
  std::mt19937 random(20261223);
  // stored is the value the file held at the last check, and changed counts the rounds in which it
  // moved on.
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
        // Announced before the save, so the parent knows of a value at least as early as the file
        // can hold it. The loop ends by the kill or by a failed write.
        if (write(pipeFds[1], &gold, sizeof gold) != sizeof gold) _exit(3);
        data->gold = gold;
        ZoFile::Save(*data);
      }
    }
    // The parent's copy of the write end must be closed, or reading the rest of the pipe below
    // would wait for ever once the child is dead.
    close(pipeFds[1]);
    // The kill falls after the child began its first save, however slow the machine.
    int announced = stored, value = 0;
    // Blocks until the child has sent its first value.
    if (read(pipeFds[0], &value, sizeof value) == sizeof value) announced = value;
    // Up to 20 milliseconds, so that kills fall at different points of different saves.
    usleep(static_cast<useconds_t>(random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child's end before emptying the pipe ensures that no more values can arrive,
    // so the last one read is the last one announced.
    waitpid(child, &status, 0);
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) announced = value;
    close(pipeFds[0]);
    std::string json = StoredJson(path);
    int now = -1;
    // sscanf pays no heed to what follows the number and would accept a text cut before the brace.
    // The next line builds the text again from the number and compares the whole.
    ASSERT_EQ(std::sscanf(json.c_str(), "{\"gold\":%d}", &now), 1) << json;
    ASSERT_EQ(json, "{\"gold\":" + std::to_string(now) + "}");
    // Equal only if the child sent nothing, and then the file must be untouched. Otherwise, with 7
    // stored and 8, 9 and 10 announced, the save of 9 had finished and that of 10 may have: 9 or
    // 10 is right, and 8 would be a lost save.
    if (announced == stored)
      ASSERT_EQ(now, stored);
    else
      ASSERT_TRUE(now == announced || now == announced - 1) << now << " after " << announced;
    if (now != stored) ++changed;
    // The next child counts on from what the file really holds, not from the last value announced.
    stored = now;
  }
  // The kills fell on saves, not only before the first one.
  EXPECT_GT(changed, 10);
  // After all the kills the store itself still opens the file and reads the last value.
  EXPECT_EQ(ZoFile::Open<DataDemo>("")->gold, stored);
}

}  // namespace
