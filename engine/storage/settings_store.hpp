#pragma once
// The settings store: 32-bit integers under text keys in a SQLite database (WAL journal,
// full sync). Writes are kept until Commit, which lands them all in one transaction or
// none of them: the runtime commits at the end of every frame, so the writes of one frame
// (a level's finish and the next level's unlock) are never split by a crash or a full
// disk. A write is acknowledged when Commit returns true; a failed commit keeps its
// writes for the next one, so a finish made while another instance holds the database
// is kept for as long as the game runs; at quit Flush waits a bounded time for it.
// RaiseInt keeps the best of a value (a level's stars): it is compared with the value in
// the database inside the commit's transaction, so a better value another instance
// stored in the meantime stays.
//
// Several instances may open one store at once: they wait for each other. A damaged
// database is moved aside (renamed, never deleted), every row still readable in it is
// copied into the fresh store (settings_salvage.hpp), and one warning says how many
// values were kept and how many lost. One that can be read but not written (a read-only file
// system, a folder that cannot be written, a lock held) is loaded read-only with one warning that
// changes will not be saved; one that cannot be opened at all is left alone and the store keeps
// values in memory.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int GetInt(const std::string& key, int defaultValue) const;
  void SetInt(const std::string& key, int value);
  // Stores value unless the stored value (an integer) is already at least as high.
  void RaiseInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  // Writes every value set since the last commit in one transaction. True when they
  // are durable (or there were none); false, logged, when they could not be written.
  bool Commit();
  bool hasUncommitted() const { return !pending_.empty(); }
  // Commits, trying again while the database is held, until the writes are durable or
  // `bound` has passed: true when nothing is left unsaved. The destructor does this with
  // kQuitWait unless it was done already.
  static constexpr std::chrono::milliseconds kQuitWait{5000};
  bool Flush(std::chrono::milliseconds bound = kQuitWait);

  // Whether what was written is saved: SAVED (or nothing written), RETRYING (the last
  // commit failed and its writes wait for the next), LOST (writes that will never be
  // saved: the store is not persistent, or Flush gave up on them).
  enum class SaveState { SAVED, RETRYING, LOST };
  SaveState saveState() const;

  const std::filesystem::path& file() const { return file_; }
  // False when changes are not saved: in memory only, or loaded read-only.
  bool persistent() const { return db_ != nullptr && !readOnly_; }
  // The saved values were loaded but the database cannot be written.
  bool readOnly() const { return readOnly_; }
  // Where a damaged database was moved, empty if none was.
  const std::filesystem::path& movedAside() const { return movedAside_; }

 private:
  int Open();  // an SQLite result code
  bool OpenReadOnly();
  int Check();  // an SQLite result code; the values are loaded when SQLITE_OK
  void Close();
  bool MoveAside();
  // Every row still readable in the moved-aside file, into this fresh store.
  void Salvage();

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* raise_ = nullptr;
  bool readOnly_ = false;
  bool commitFailedLogged_ = false;
  bool commitFailing_ = false;
  bool lost_ = false;                              // writes were dropped
  bool flushed_ = false;                           // Flush ran: the destructor does not wait again
  std::chrono::steady_clock::time_point retryAt_;  // no commit before (a lock was held)
  mutable std::unordered_map<std::string, int> cache_;
  struct Pending {
    int value;
    bool raise;  // RaiseInt: compared with the stored value at commit
  };
  std::map<std::string, Pending> pending_;  // set but not yet committed
};

// The settings store of the current runtime, in the engine's style.
struct Settings {
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static void RaiseInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static SettingsStore::SaveState State();
};

}  // namespace engine
