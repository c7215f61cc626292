#pragma once
// zofile: reads and writes the framework's store files from the command line.
//
//   zofile encrypt              standard input enciphered, as Base64, to standard output
//   zofile decrypt              Base64 on standard input (one final line break allowed)
//                               deciphered to standard output
//   zofile read FILE            the record's JSON
//   zofile write FILE           a JSON object on standard input stored in FILE
//   --settings FILE             another cipher settings file of the same form
//   --data-dir DIR              the game's data folder, where a bare FILE name is looked
//                               for when the current folder has no such file
//
// Exit codes: 0 success, 1 an unreadable file or input, 2 a usage error; every failure
// is one line that names the file.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

constexpr int kZofileOk = 0;
constexpr int kZofileUnreadable = 1;
constexpr int kZofileUsage = 2;

int ZofileMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

}  // namespace app
