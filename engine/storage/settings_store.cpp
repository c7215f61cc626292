#include "engine/storage/settings_store.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>

#include "engine/core/log.hpp"
#include "engine/platform/persistent_storage.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  int rc = Open();
  if (rc == SQLITE_OK && Check()) return;
  // Only a file that SQLite finds damaged is moved aside; one that cannot be opened
  // (no permission, a folder in its place) is left alone and the store runs in memory.
  bool damaged = rc == SQLITE_OK || rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
  Close();
  if (damaged && std::filesystem::is_regular_file(file_) && MoveAside("it is damaged")) {
    if (Open() == SQLITE_OK && Check()) return;
    Close();
  }
  Log::Warning(
      fmt::format("settings store \"{}\" cannot be written; progress is kept for this run only",
                  file_.string()));
}

SettingsStore::~SettingsStore() {
  Close();
}

int SettingsStore::Open() {
  if (int rc = sqlite3_open_v2(file_.c_str(), &db_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
      rc != SQLITE_OK)
    return rc;
  sqlite3_busy_timeout(db_, 2000);
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
      "NULL);";
  if (int rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
  if (int rc = sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &select_,
                                  nullptr);
      rc != SQLITE_OK)
    return rc;
  return sqlite3_prepare_v2(db_,
                            "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, &upsert_, nullptr);
}

bool SettingsStore::Check() {
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (!ok) return false;
  // Load everything once: reads then come from memory.
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &st, nullptr) != SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) continue;
    // By length: a key may hold any byte, NUL included.
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    cache_[std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)))] =
        sqlite3_column_int(st, 1);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

void SettingsStore::Close() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  select_ = upsert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool SettingsStore::MoveAside(const std::string& why) {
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
  Log::Warning(
      fmt::format("settings store \"{}\" was moved to \"{}\" because {}; starting with defaults",
                  file_.string(), aside.string(), why));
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
  if (!db_) return;
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsert_, 2, value);
  int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  if (rc != SQLITE_DONE)
    Log::Warning(
        fmt::format("settings store: writing \"{}\" failed: {}", key, sqlite3_errmsg(db_)));
  else
    FlushPersistentStorage();
}

int Settings::GetInt(const std::string& key, int defaultValue) {
  return Runtime::Current()->settings().GetInt(key, defaultValue);
}
void Settings::SetInt(const std::string& key, int value) {
  Runtime::Current()->settings().SetInt(key, value);
}
bool Settings::HasKey(const std::string& key) {
  return Runtime::Current()->settings().HasKey(key);
}

}  // namespace engine
