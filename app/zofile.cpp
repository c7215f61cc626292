/*
 * Runs one command of a small tool that enciphers and deciphers text or store files. ZofileMain
 * hands everything to Run, which parses the whole argument list, loads the cipher settings and
 * only then reads input or touches a store file. Reading goes from store file to Base64 text to
 * JSON, and writing goes the other way. Run and its helpers report trouble by throwing, and
 * ZofileMain alone turns that into a line on the error stream and an exit code.
 */
#include "app/zofile.hpp"

#include <istream>
#include <iterator>
#include <optional>
#include <ostream>

#include "engine/core/json_text.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown_text.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/storage/file_replace.hpp"
#include "engine/storage/nrbf_string.hpp"
#include "engine/storage/store_file.hpp"
#include "engine/storage/text_cipher.hpp"

#ifndef SCRIBBALL_VERSION
// Used when the build defines no version, so that --version still compiles and prints something.
#define SCRIBBALL_VERSION "0.0.0"
#endif

namespace app {

namespace {

constexpr const char* kHelp =
    "Usage: zofile [OPTION]... COMMAND [FILE]\n"
    "Reads and writes the game's enciphered store files (.zo).\n"
    "\n"
    "Commands:\n"
    "  encrypt           encipher standard input to Base64 on standard output\n"
    "  decrypt           decipher Base64 on standard input to standard output\n"
    "  read FILE         print the JSON record stored in FILE\n"
    "  write FILE        store the JSON object on standard input in FILE\n"
    "\n"
    "Options:\n"
    "  --settings FILE   cipher settings ({\"passwordHash\", \"saltKey\", \"viKey\"});\n"
    "                    default: the game's settings/cipher.json\n"
    "  --data-dir DIR    the game's data folder (default: $XDG_DATA_HOME/scribball)\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "A FILE without a folder is the data folder's file, unless the current folder has one\n"
    "of that name.\n"
    "\n"
    "Exit status: 0 success, 1 an unreadable file or input, 2 a usage error.\n";

// Not derived from std::exception, so handlers for that type let it pass and ZofileMain needs a
// catch of its own for it.
struct Failure {
  int code;
  std::string line;
};

// Stream buffer iterators skip nothing, so spaces and line breaks arrive unchanged; empty input
// gives an empty string.
std::string ReadAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shown argument only names the source in error messages; it is never opened.
engine::Json ParseObject(const std::string& text, const std::string& shown) {
  engine::Json j;
  try {
    j = engine::ParseJsonText(text);
  } catch (const engine::JsonTextError& e) {
    throw Failure{kZofileUnreadable, engine::LoadError(shown, e.path, e.message).what()};
  }
  // Valid JSON that is not an object, such as [1] or 3, gets past the parser and is refused here.
  if (!j.is_object()) throw Failure{kZofileUnreadable, shown + ": not a JSON object"};
  return j;
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out) {
  std::filesystem::path settingsFile, dataDir;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--settings") {
      if (i + 1 >= args.size()) throw Failure{kZofileUsage, "--settings needs a FILE"};
      // Stepping i past the value keeps it from being read as the command. The value is taken as
      // it stands, even if it begins with a dash.
      settingsFile = args[++i];
    } else if (args[i] == "--data-dir") {
      if (i + 1 >= args.size()) throw Failure{kZofileUsage, "--data-dir needs a DIR"};
      dataDir = args[++i];
    } else if (args[i] == "--help" || args[i] == "-h") {
      // Returns at once, so later arguments go unchecked: "--help --bogus" succeeds, while
      // "--bogus --help" is a usage error.
      out << kHelp;
      return kZofileOk;
    } else if (args[i] == "--version") {
      out << "zofile " << SCRIBBALL_VERSION << "\n";
      return kZofileOk;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      throw Failure{kZofileUsage, "unknown option " + engine::Quoted(args[i])};
    } else {
      rest.push_back(args[i]);
    }
  }
  if (rest.empty()) throw Failure{kZofileUsage, "no command (encrypt, decrypt, read, write)"};
  const std::string& command = rest[0];
  bool withFile = command == "read" || command == "write";
  if (!withFile && command != "encrypt" && command != "decrypt")
    throw Failure{kZofileUsage, "unknown command " + engine::Quoted(command)};
  // The count includes the command itself: "read a.zo" makes 2, "encrypt" alone makes 1.
  if (rest.size() != (withFile ? 2u : 1u))
    throw Failure{kZofileUsage, command + (withFile ? " takes one FILE" : " takes no FILE")};

  if (settingsFile.empty())
    settingsFile = engine::Runtime::DefaultAssetsDir() / "settings" / "cipher.json";
  engine::CipherSettings settings;
  try {
    settings = engine::CipherSettings::Load(settingsFile);
  } catch (const engine::LoadError& e) {
    throw Failure{kZofileUnreadable, e.what()};
  }

  if (command == "encrypt") {
    out << engine::EncipherText(settings, ReadAll(in)) << "\n";
    return kZofileOk;
  }
  if (command == "decrypt") {
    std::string text = ReadAll(in);
    // Drops at most one line ending, the one encrypt adds. The line feed must go first, since a
    // carriage return is last only after that: "abc\r\n" becomes "abc".
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    try {
      out << engine::DecipherText(settings, text);
    } catch (const std::exception& e) {
      throw Failure{kZofileUnreadable, std::string("standard input: ") + e.what()};
    }
    return kZofileOk;
  }
  // Store files live in the data folder: a bare name means the file there, unless the
  // current folder holds one of that name.
  std::string file = rest[1];
  std::error_code ec;
  // A name with any folder part, such as "./a.zo", is used as given. symlink_status does not
  // follow links, so a dangling link in the current folder still counts as present.
  if (!std::filesystem::path(file).has_parent_path() &&
      !std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
    file = ((dataDir.empty() ? engine::DataFolder::Default() : dataDir) / file).string();
  if (command == "read") {
    std::string why;
    std::optional<std::string> stored = engine::ReadStoreFile(file, why);
    if (!stored) throw Failure{kZofileUnreadable, file + ": " + why};
    std::string json;
    try {
      json = engine::DecipherText(settings, *stored);
    } catch (const std::exception& e) {
      throw Failure{kZofileUnreadable, file + ": " + e.what()};
    }
    // Called only for its check, since wrong settings may yield garbage without an exception; the
    // stored text itself is printed, not a reformatted copy.
    ParseObject(json, file + " (deciphered; other cipher settings?)");
    out << json << "\n";
    return kZofileOk;
  }
  // Parsed before the file is touched, so bad input leaves an existing store as it was.
  engine::Json record = ParseObject(ReadAll(in), "standard input");
  // An indent of -1 gives compact output on one line, and the replace handler substitutes invalid
  // UTF-8 where dump would otherwise throw.
  std::string json = record.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  std::string error;
  engine::RemoveStaleTemporaries(file);  // of writes killed part-way
  if (!engine::ReplaceFile(file, engine::WriteNrbfString(engine::EncipherText(settings, json)),
                           error))
    throw Failure{kZofileUnreadable, file + ": " + error};
  return kZofileOk;
}

}  // namespace

int ZofileMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  try {
    return Run(args, in, out);
  } catch (const Failure& f) {
    err << "zofile: " << engine::ShownText(f.line) << "\n";
    return f.code;
  } catch (const std::exception& e) {
    // Catches whatever Run did not turn into a Failure, such as an exception while enciphering;
    // usage errors never come this way.
    err << "zofile: " << engine::ShownText(e.what()) << "\n";
    return kZofileUnreadable;
  }
}

}  // namespace app
