#include "engine/storage/settings_store.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/persistent_storage.hpp"
#include "engine/storage/settings_salvage.hpp"

namespace engine {

namespace {

// How long an instance waits for another that holds the database (its schema being
// created, a commit under way) before it gives up.
constexpr int kBusyMilliseconds = 10000;
constexpr int kCommitBusyMilliseconds = 2000;
// After a commit found the database held by someone else, the next waits this long, so a
// lock held for good does not stall every frame.
constexpr auto kBusyBackOff = std::chrono::seconds(2);

bool Busy(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Runs SQL, waiting out other instances: a journal-mode change or a schema created at
// the same time by another one may answer "busy" without waiting.
int ExecWaiting(sqlite3* db, const char* sql) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
  for (;;) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (!Busy(rc) || std::chrono::steady_clock::now() >= until) return rc;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A file name as an SQLite URI path.
std::string UriPath(const std::filesystem::path& file) {
  std::string out;
  for (char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#')
      out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      out += c;
  }
  return out;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  int rc = Open();
  if (rc == SQLITE_OK) rc = Check();
  if (rc == SQLITE_OK) return;
  // Only a file that SQLite finds damaged is moved aside; one that cannot be written
  // (no permission, a read-only file system, a lock held) is read if it can be, and one
  // that cannot be opened at all (a folder in its place) is left alone.
  bool damaged = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
  cache_.clear();
  Close();
  if (!damaged && std::filesystem::is_regular_file(file_, ec) && OpenReadOnly()) {
    Log::Warning(fmt::format(
        "settings store \"{}\" cannot be written; saved progress is loaded but changes will not "
        "be saved",
        file_.string()));
    return;
  }
  if (damaged && std::filesystem::is_regular_file(file_, ec) && MoveAside()) {
    if (Open() == SQLITE_OK && Check() == SQLITE_OK) {
      Salvage();
      return;
    }
    Close();
    Log::Warning(fmt::format("settings store \"{}\" was moved to \"{}\" because it is damaged",
                             file_.string(), movedAside_.string()));
  }
  Log::Warning(
      fmt::format("settings store \"{}\" cannot be written; progress is kept for this run only",
                  file_.string()));
}

SettingsStore::~SettingsStore() {
  if (!flushed_) Flush();
  Close();
}

bool SettingsStore::Flush(std::chrono::milliseconds bound) {
  flushed_ = true;
  auto until = std::chrono::steady_clock::now() + bound;
  bool saved = false;
  for (;;) {
    retryAt_ = {};
    // One attempt may wait for the rest of the bound for another instance's lock.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (db_) sqlite3_busy_timeout(db_, static_cast<int>(std::max<int64_t>(1, left.count())));
    saved = Commit();
    if (saved || !persistent() || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (db_) sqlite3_busy_timeout(db_, kCommitBusyMilliseconds);
  if (saved) return !lost_;
  if (!pending_.empty()) {
    Log::Error(
        fmt::format("settings store \"{}\": {} change(s) could not be saved: progress is lost",
                    file_.string(), pending_.size()));
    lost_ = true;
    pending_.clear();
  }
  return false;
}

SettingsStore::SaveState SettingsStore::saveState() const {
  if (lost_) return SaveState::LOST;
  return commitFailing_ && !pending_.empty() ? SaveState::RETRYING : SaveState::SAVED;
}

int SettingsStore::Open() {
  if (int rc = sqlite3_open_v2(file_.c_str(), &db_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
      rc != SQLITE_OK)
    return rc;
  sqlite3_extended_result_codes(db_, 0);
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  // A file SQLite could open for reading only (its permissions) is not written.
  if (sqlite3_db_readonly(db_, "main") == 1) return SQLITE_READONLY;
  for (const char* setup :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
        "NULL)"})
    if (int rc = ExecWaiting(db_, setup); rc != SQLITE_OK) return rc;
  if (int rc = sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &select_,
                                  nullptr);
      rc != SQLITE_OK)
    return rc;
  // Opening waits long for other instances; a commit in the frame loop waits less.
  sqlite3_busy_timeout(db_, kCommitBusyMilliseconds);
  if (int rc = sqlite3_prepare_v2(db_,
                                  "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                  -1, &upsert_, nullptr);
      rc != SQLITE_OK)
    return rc;
  // A stored value that is no integer reads as missing, so it is replaced.
  return sqlite3_prepare_v2(
      db_,
      "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
      "CASE WHEN typeof(value) = 'integer' AND value >= excluded.value THEN value "
      "ELSE excluded.value END",
      -1, &raise_, nullptr);
}

bool SettingsStore::OpenReadOnly() {
  // As it stands, with other instances' locks; then, where even that needs a file that
  // cannot be made (a WAL database's shared memory in a read-only folder) or a lock is
  // held, the file alone.
  std::string uri = "file:" + UriPath(file_);
  for (std::string name : {uri + "?mode=ro", uri + "?mode=ro&immutable=1"}) {
    if (sqlite3_open_v2(name.c_str(), &db_,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db_, 200);
      if (Check() == SQLITE_OK) {
        readOnly_ = true;
        return true;
      }
    }
    Close();
    cache_.clear();
  }
  return false;
}

int SettingsStore::Check() {
  // The full check, not the quick one: a key damaged in its row but not in its index
  // passes the quick check, and a write then updates the damaged row instead of adding
  // the key. The store is small, so this is cheap. Another instance holding the file
  // for a moment is waited for, and is no sign of damage.
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &st, nullptr);
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
  if (rc == SQLITE_OK)
    while (Busy(rc = sqlite3_step(st)) && std::chrono::steady_clock::now() < until) {
      sqlite3_reset(st);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  if (rc == SQLITE_ROW)
    rc = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok"
             ? SQLITE_OK
             : SQLITE_CORRUPT;
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return rc;
  // Load everything once: reads then come from memory.
  if (rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &st, nullptr);
      rc != SQLITE_OK)
    return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) continue;
    // By length: a key may hold any byte, NUL included.
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    cache_[std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)))] =
        sqlite3_column_int(st, 1);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SettingsStore::Close() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(raise_);
  select_ = upsert_ = raise_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void SettingsStore::Salvage() {
  SalvagedSettings found = SalvageSettings(movedAside_);
  for (auto& [key, value] : found.rows) {
    cache_[key] = value;
    pending_[key] = {value, false};
  }
  std::string what =
      found.rows.empty() && found.lost() == 0
          ? std::string("no saved values could be read; starting with defaults")
          : fmt::format("{} saved value(s) were read back into a fresh store, {} lost",
                        found.rows.size(), found.lost());
  Log::Warning(fmt::format("settings store \"{}\" was moved to \"{}\" because it is damaged; {}",
                           file_.string(), movedAside_.string(), what));
  Commit();  // a failure keeps them for the next commit
}

bool SettingsStore::MoveAside() {
  cache_.clear();
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::filesystem::path aside = file_;
  aside += fmt::format(".damaged-{}", stamp);
  for (int n = 1; std::filesystem::exists(aside); ++n) {
    aside = file_;
    aside += fmt::format(".damaged-{}-{}", stamp, n);
  }
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) return false;  // not moved: never claim it was
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    if (std::filesystem::exists(side)) std::filesystem::rename(side, sideAside, ec);
  }
  movedAside_ = aside;
  return true;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = cache_.find(key);
  return it == cache_.end() ? defaultValue : it->second;
}

bool SettingsStore::HasKey(const std::string& key) const {
  return cache_.count(key) > 0;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  cache_[key] = value;
  pending_[key] = {value, false};
}

void SettingsStore::RaiseInt(const std::string& key, int value) {
  auto cached = cache_.find(key);
  if (cached == cache_.end() || cached->second < value) cache_[key] = value;
  auto [it, added] = pending_.try_emplace(key, Pending{value, true});
  // After a plain write in the same frame, the higher of the two is written plainly.
  if (!added) it->second.value = std::max(it->second.value, value);
}

bool SettingsStore::Commit() {
  if (pending_.empty()) return true;
  if (!persistent()) {  // told once when the store opened
    pending_.clear();
    lost_ = true;
    return false;
  }
  if (std::chrono::steady_clock::now() < retryAt_) return false;
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  std::vector<std::pair<std::string, int>> raised;  // what the database holds after a raise
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    sqlite3_stmt* st = it->second.raise ? raise_ : upsert_;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, it->first.data(), static_cast<int>(it->first.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, it->second.value);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    if (ok && it->second.raise) {
      sqlite3_reset(select_);
      sqlite3_bind_text(select_, 1, it->first.data(), static_cast<int>(it->first.size()),
                        SQLITE_TRANSIENT);
      ok = sqlite3_step(select_) == SQLITE_ROW;
      if (ok) raised.emplace_back(it->first, sqlite3_column_int(select_, 0));
      sqlite3_reset(select_);
    }
  }
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    std::string why = sqlite3_errmsg(db_);
    if (Busy(sqlite3_errcode(db_))) retryAt_ = std::chrono::steady_clock::now() + kBusyBackOff;
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Told once until a commit lands again; the changes wait for the next commit.
    if (!commitFailedLogged_)
      Log::Warning(
          fmt::format("settings store \"{}\": saving {} change(s) failed: {}; trying again",
                      file_.string(), pending_.size(), why));
    commitFailedLogged_ = true;
    commitFailing_ = true;
    return false;
  }
  pending_.clear();
  for (auto& [key, value] : raised) cache_[key] = value;
  commitFailedLogged_ = false;
  commitFailing_ = false;
  FlushPersistentStorage();
  return true;
}

int Settings::GetInt(const std::string& key, int defaultValue) {
  return Runtime::Current()->settings().GetInt(key, defaultValue);
}
void Settings::SetInt(const std::string& key, int value) {
  Runtime::Current()->settings().SetInt(key, value);
}
void Settings::RaiseInt(const std::string& key, int value) {
  Runtime::Current()->settings().RaiseInt(key, value);
}
bool Settings::HasKey(const std::string& key) {
  return Runtime::Current()->settings().HasKey(key);
}
SettingsStore::SaveState Settings::State() {
  return Runtime::Current()->settings().saveState();
}

}  // namespace engine
