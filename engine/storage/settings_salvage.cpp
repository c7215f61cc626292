/*
 * Recovers text keys and int values from a damaged SQLite file by querying it and by decoding its
 * raw pages. ScanPages lays committed log pages over the file's pages, drops those on the free
 * list, and hands the rest to ScanPage, which collects rows from table leaves and keys from index
 * pages. SalvageSettings then merges in the rows that WalkTable got through SQLite. The union of
 * all keys seen becomes `known`, from which the number of lost rows follows. Damage is passed over
 * rather than reported, so a result may be partial or empty.
 */
#include "engine/storage/settings_salvage.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// ---- the first pass: SQLite's own walks ---------------------------------------------

bool FitsInt(int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Rows in the order of the query until its first unreadable page.
void Walk(sqlite3* db, const char* sql, std::map<std::string, int>& rows) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER)
      continue;
    int64_t value = sqlite3_column_int64(st, 1);
    if (!FitsInt(value)) continue;
    // The text is fetched before its byte count, since fetching may convert it; building by length
    // keeps keys that contain NUL.
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    rows.try_emplace(std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(st, 0))),
                     static_cast<int>(value));
  }
  sqlite3_finalize(st);
}

std::map<std::string, int> WalkTable(const std::filesystem::path& file) {
  std::map<std::string, int> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
      SQLITE_OK) {
    // Makes SQLite check the cell sizes of a page when it loads it, so more damage shows up as an
    // error instead of as odd rows.
    sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
    Walk(db, "SELECT key, value FROM settings", rows);
    // Starts from the far end, so it can reach rows that lie behind the page where the forward
    // walk stopped.
    Walk(db, "SELECT key, value FROM settings ORDER BY rowid DESC", rows);
  }
  // Also needed after a failed open, which may still leave a handle to free; closing null does
  // nothing.
  sqlite3_close(db);
  return rows;
}

// ---- the second pass: the pages themselves --------------------------------------------

// Bytes of one page, every read checked against its end.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  size_t size() const { return data_.size(); }
  std::optional<uint64_t> Be(size_t at, int width) const {
    if (at > data_.size() || data_.size() - at < static_cast<size_t>(width)) return std::nullopt;
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | static_cast<uint8_t>(data_[at + i]);
    return v;
  }
  // An SQLite varint (1 to 9 bytes); `at` moves past it.
  std::optional<uint64_t> Varint(size_t& at) const {
    uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
      if (at >= data_.size()) return std::nullopt;
      auto b = static_cast<uint8_t>(data_[at++]);
      // The ninth byte gives all eight of its bits, which makes 8 * 7 + 8 = 64; the earlier ones
      // give seven and use the top bit to say that more follow.
      if (i == 8) return (v << 8) | b;
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    return v;
  }
  // A range that does not fit gives an empty view, so callers compare the size they get with the
  // size they asked for.
  std::string_view Sub(size_t at, size_t count) const {
    if (at > data_.size() || data_.size() - at < count) return {};
    return data_.substr(at, count);
  }

 private:
  std::string_view data_;
};

// A record of a text and an integer (a settings row, or an index entry: key and rowid).
struct TextAndInt {
  std::string text;
  int64_t number = 0;
};

// A record is a header (its own size, then a type code for each column) followed by the values.
// For key "gold" and value 5 the header is 03 15 01: code 21 means text of (21 - 13) / 2 = 4
// bytes, code 1 a one-byte integer, and the payload is 3 + 4 + 1 = 8 bytes.
std::optional<TextAndInt> ReadRecord(std::string_view payload) {
  Bytes r(payload);
  size_t at = 0;
  auto headerSize = r.Varint(at);
  if (!headerSize || *headerSize > payload.size() || *headerSize < at) return std::nullopt;
  auto textType = r.Varint(at);
  auto intType = r.Varint(at);
  // This also turns away the rows of SQLite's schema table on page 1, which have five columns.
  if (!textType || !intType || at != *headerSize) return std::nullopt;  // exactly two columns
  if (*textType < 13 || *textType % 2 == 0 || *textType > 2 * payload.size() + 13)
    return std::nullopt;
  size_t textLength = static_cast<size_t>((*textType - 13) / 2);
  static constexpr int kWidth[] = {0, 1, 2, 3, 4, 6, 8};
  size_t intWidth = 0;
  // Codes 1 to 6 index the widths, so 5 means six bytes. Codes 8 and 9 stand for the values 0 and
  // 1 and store no bytes; null, real and the rest are refused.
  if (*intType >= 1 && *intType <= 6)
    intWidth = static_cast<size_t>(kWidth[*intType]);
  else if (*intType != 8 && *intType != 9)
    return std::nullopt;
  // The values must fill the payload exactly, which also guarantees that the integer read below is
  // in range.
  if (payload.size() - at != textLength + intWidth) return std::nullopt;
  TextAndInt out;
  out.text = std::string(r.Sub(at, textLength));
  at += textLength;
  if (*intType == 8 || *intType == 9) {
    out.number = *intType == 9;
  } else {
    uint64_t u = *r.Be(at, static_cast<int>(intWidth));
    // A single byte FE is shifted up by 56 and back down by 56 as a signed number, giving -2.
    int shift = 64 - static_cast<int>(intWidth) * 8;  // sign-extend from its width
    out.number = static_cast<int64_t>(u << shift) >> shift;
  }
  return out;
}

constexpr uint8_t kIndexInterior = 0x02, kIndexLeaf = 0x0A, kTableLeaf = 0x0D;

struct PageScan {
  std::map<std::string, int> rows;
  std::unordered_set<std::string> indexKeys;
};

// `headerAt` is 100 on the first page, where the database header comes first, yet cell offsets
// still count from the start of the page. Bytes past `usable` are reserved and are cut off before
// anything is read.
void ScanPage(std::string_view page, size_t headerAt, size_t usable, PageScan& scan) {
  Bytes p(page.substr(0, usable));
  auto type = p.Be(headerAt, 1);
  if (!type || (*type != kTableLeaf && *type != kIndexLeaf && *type != kIndexInterior)) return;
  auto cells = p.Be(headerAt + 3, 2);
  // An interior page has a 4-byte right child in its header, and each of its cells begins with a
  // 4-byte child page number, skipped below.
  size_t pointers = headerAt + (*type == kIndexInterior ? 12 : 8);
  if (!cells) return;
  // The largest payload kept on the page itself; larger ones spill to pages not read here.
  const size_t tableLocal = usable - 35, indexLocal = (usable - 12) * 64 / 255 - 23;
  for (uint64_t i = 0; i < *cells; ++i) {
    auto offset = p.Be(pointers + 2 * i, 2);
    // A cell cannot start inside the pointer array. An offset that does is taken as a sign that
    // the array itself is damaged, so the page is given up; a bad cell further down costs only
    // itself.
    if (!offset || *offset < pointers + 2 * *cells || *offset >= usable) break;
    size_t at = static_cast<size_t>(*offset) + (*type == kIndexInterior ? 4 : 0);
    auto size = p.Varint(at);
    if (!size) continue;
    if (*type == kTableLeaf && !p.Varint(at)) continue;  // the rowid
    // With 4096 usable bytes the limits are 4061 for a table and 1002 for an index.
    if (*size > (*type == kTableLeaf ? tableLocal : indexLocal)) continue;
    std::string_view payload = p.Sub(at, static_cast<size_t>(*size));
    if (payload.size() != *size) continue;
    auto record = ReadRecord(payload);
    if (!record) continue;
    if (*type != kTableLeaf)
      scan.indexKeys.insert(record->text);
    else if (FitsInt(record->number))
      scan.rows.try_emplace(record->text, static_cast<int>(record->number));
  }
}

// Returns 0 for anything but a power of two from 512 to 65536. The two-byte field cannot hold
// 65536, so there a 1 stands for it.
size_t PageSizeAt(const Bytes& b, size_t at, int width) {
  auto v = b.Be(at, width);
  if (!v) return 0;
  size_t size = width == 2 && *v == 1 ? 65536 : static_cast<size_t>(*v);
  return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? size : 0;
}

// The newest committed copy of each page in the log, by page number (1-based).
std::unordered_map<uint64_t, std::string_view> LogPages(std::string_view log, size_t pageSize) {
  // Frames wait in `pending` until their transaction's commit frame arrives, so one cut off before
  // its commit never replaces a page. Both maps hold views into `log`, which has to outlive them.
  std::unordered_map<uint64_t, std::string_view> committed, pending;
  Bytes w(log);
  auto magic = w.Be(0, 4);
  if (!magic || (*magic != 0x377f0682 && *magic != 0x377f0683) || PageSizeAt(w, 8, 4) != pageSize)
    return committed;
  auto salts = w.Sub(16, 8);
  // The log has a 32-byte header, then frames of a 24-byte header and one page; a frame cut short
  // at the end is not read.
  for (size_t at = 32; at + 24 + pageSize <= log.size(); at += 24 + pageSize) {
    if (w.Sub(at + 8, 8) != salts) break;  // a frame of an older round of the log
    auto number = w.Be(at, 4);
    auto commitSize = w.Be(at + 4, 4);
    if (!number || *number == 0) break;
    pending[*number] = log.substr(at + 24, pageSize);
    // Only the last frame of a transaction has a nonzero size here. Later commits overwrite
    // earlier copies of the same page.
    if (*commitSize != 0) {
      for (auto& [n, page] : pending) committed[n] = page;
      pending.clear();
    }
  }
  return committed;
}

// Pages on the free list: what they hold was deleted.
std::unordered_set<uint64_t> FreePages(const std::vector<std::string_view>& pages, size_t usable) {
  std::unordered_set<uint64_t> free;
  if (pages.empty()) return free;
  Bytes first(pages[0]);
  auto trunk = first.Be(32, 4);
  // The list is a chain of trunk pages, each naming the next one and a number of leaves. The hop
  // limit and the repeat test end a damaged chain.
  for (size_t hops = 0; trunk && *trunk != 0 && *trunk <= pages.size() && hops < pages.size();
       ++hops) {
    if (!free.insert(*trunk).second) break;  // a loop
    Bytes t(pages[*trunk - 1].substr(0, usable));
    auto leaves = t.Be(4, 4);
    // The stored leaf count is capped by what fits on the page: (4096 - 8) / 4 = 1022.
    for (uint64_t i = 0; leaves && i < *leaves && i < (usable - 8) / 4; ++i)
      if (auto leaf = t.Be(8 + 4 * i, 4)) free.insert(*leaf);
    trunk = t.Be(0, 4);
  }
  return free;
}

std::string ReadUpTo(const std::filesystem::path& file, size_t most) {
  std::error_code ec;
  // A missing file, such as a log that was never made, reads as empty and simply adds no pages.
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  auto size = std::filesystem::file_size(file, ec);
  if (ec) return {};
  std::ifstream in(file, std::ios::binary);
  std::string out(static_cast<size_t>(std::min<uintmax_t>(size, most)), '\0');
  in.read(out.data(), static_cast<std::streamsize>(most));
  out.resize(static_cast<size_t>(in.gcount()));
  return out;
}

// Every readable row of the pages, and every key they show (rows and index entries).
PageScan ScanPages(std::string_view database, std::string_view log) {
  database = database.substr(0, std::min(database.size(), kMaxSalvageBytes));
  log = log.substr(0, std::min(log.size(), kMaxSalvageBytes));
  Bytes header(database);
  // The header's page size, else the log's, else the store's own (4096).
  size_t pageSize = PageSizeAt(header, 16, 2);
  if (!pageSize) pageSize = PageSizeAt(Bytes(log), 8, 4);
  if (!pageSize) pageSize = 4096;
  size_t reserved = static_cast<size_t>(header.Be(20, 1).value_or(0));
  // SQLite needs at least 480 usable bytes on a page, so a larger reserve is taken as damage and
  // ignored. This also keeps the payload limits in ScanPage from going below zero.
  size_t usable = reserved < pageSize - 480 ? pageSize - reserved : pageSize;

  std::vector<std::string_view> pages;
  for (size_t at = 0; at + pageSize <= database.size(); at += pageSize)
    pages.push_back(database.substr(at, pageSize));
  for (auto& [number, page] : LogPages(log, pageSize)) {
    // Bounds the resize below: with 4096-byte pages a number above 16384 is skipped, so a damaged
    // one cannot demand a huge list.
    if (number > kMaxSalvageBytes / pageSize) continue;
    // The log may hold pages that the file has not grown to yet. Gaps become empty views, which
    // the scan passes over by their size.
    if (number > pages.size()) pages.resize(number);
    pages[number - 1] = page;
  }
  std::unordered_set<uint64_t> free = FreePages(pages, usable);
  PageScan scan;
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].size() == pageSize && !free.count(i + 1))
      ScanPage(pages[i], i == 0 ? 100 : 0, usable, scan);
  // With the row keys added, `known` cannot be smaller than the number of rows, even where the
  // index pages are unreadable.
  for (auto& [key, value] : scan.rows) scan.indexKeys.insert(key);
  return scan;
}

}  // namespace

SalvagedSettings SalvageSettingsPages(std::string_view database, std::string_view log) {
  PageScan scan = ScanPages(database, log);
  SalvagedSettings out;
  out.rows = std::move(scan.rows);
  out.known = scan.indexKeys.size();
  return out;
}

SalvagedSettings SalvageSettings(const std::filesystem::path& file) {
  std::filesystem::path logFile = file;
  logFile += "-wal";
  // The two strings live until the call returns, which is enough because PageScan holds copies and
  // no views.
  PageScan scan = ScanPages(ReadUpTo(file, kMaxSalvageBytes), ReadUpTo(logFile, kMaxSalvageBytes));
  SalvagedSettings out;
  out.rows = std::move(scan.rows);
  for (auto& [key, value] : WalkTable(file)) {
    out.rows.insert_or_assign(key, value);  // SQLite's reading wins
    // Keys found only by SQLite are counted as well, or they would be missing from `known`.
    scan.indexKeys.insert(key);
  }
  out.known = scan.indexKeys.size();
  return out;
}

}  // namespace engine
