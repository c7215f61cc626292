#pragma once
// The settings store: 32-bit integers under text keys in a SQLite database. Every write
// is durable when it returns (WAL journal, full sync). A damaged database is moved aside
// (renamed, never deleted), one warning is logged and the store starts empty; one that
// cannot be opened or written is left alone and the store keeps values in memory.
#include <filesystem>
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
  bool HasKey(const std::string& key) const;

  const std::filesystem::path& file() const { return file_; }
  // False when the store runs in memory only (the folder could not be written).
  bool persistent() const { return db_ != nullptr; }
  // Where a damaged database was moved, empty if none was.
  const std::filesystem::path& movedAside() const { return movedAside_; }

 private:
  int Open();  // an SQLite result code
  bool Check();
  void Close();
  bool MoveAside(const std::string& why);

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  mutable std::unordered_map<std::string, int> cache_;
};

// The settings store of the current runtime, in the engine's style.
struct Settings {
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
};

}  // namespace engine
