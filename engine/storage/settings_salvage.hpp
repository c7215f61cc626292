#pragma once
// What can still be read from a damaged settings database, so that one bad page does
// not throw away all progress. Two passes:
//   1. SQLite itself walks the table forwards and backwards; each walk stops at the
//      first page it cannot read, so the rows on both sides of one damaged page are
//      found.
//   2. Every page of the file (with the newer pages of its write-ahead log laid over
//      it) is read as a table leaf page, so rows below a damaged inner page are found
//      too. Free pages hold old, deleted values and are passed over, as are rows that
//      are not a text key with an integer value. Index pages name the keys the table
//      held, which tells how many rows could not be read.
// Rows of the first pass win over rows of the second. Nothing here trusts the file: every
// offset and length is checked against the bytes read, and only the first
// kMaxSalvageBytes of a file are looked at.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

constexpr size_t kMaxSalvageBytes = size_t{64} << 20;

struct SalvagedSettings {
  std::map<std::string, int> rows;  // every readable row
  size_t known = 0;                 // rows the file shows it held, readable or not
  size_t lost() const { return known > rows.size() ? known - rows.size() : 0; }
};

// Both passes over a database file (and its "-wal" beside it, if any).
SalvagedSettings SalvageSettings(const std::filesystem::path& file);

// The second pass alone, over the bytes of a database file and of its log.
SalvagedSettings SalvageSettingsPages(std::string_view database, std::string_view log);

}  // namespace engine
