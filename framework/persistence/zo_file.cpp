#include "framework/persistence/zo_file.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/storage/file_replace.hpp"
#include "engine/storage/nrbf_string.hpp"
#include "engine/storage/store_file.hpp"
#include "framework/persistence/cryptography.hpp"
#include "framework/persistence/record_json.hpp"

namespace framework {

namespace {

// The stored form of a record: JSON, enciphered, as the root string of the stream.
// Throws RecordFieldError for a field that would not read back.
std::string StoredForm(const engine::Object& record, const engine::TypeInfo& type) {
  return engine::WriteNrbfString(Cryptography::Encrypt(RenderRecord(record, type)));
}

enum class Written { YES, UNSTORABLE, UNWRITABLE };

// Writes the record's stored form to `path`, telling a record that cannot be stored (the
// reason names the field) from a file that cannot be written.
Written WriteRecord(const std::string& path, const engine::Object& record,
                    const engine::TypeInfo& type, std::string& why) {
  std::string bytes;
  try {
    bytes = StoredForm(record, type);
  } catch (const std::exception& e) {
    why = e.what();
    return Written::UNSTORABLE;
  }
  // On a first run the data folder may not exist yet.
  std::error_code ec;
  auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  return engine::ReplaceFile(path, bytes, why) ? Written::YES : Written::UNWRITABLE;
}

// The interface is no engine object itself, so a dynamic cast looks for one beside it. Without
// one, both the object and the description are null.
const engine::TypeInfo* DescriptionOf(const IZoSerializable& file, const engine::Object** object) {
  *object = dynamic_cast<const engine::Object*>(&file);
  return *object ? (*object)->GetTypeInfo() : nullptr;
}

std::string ClassName(const IZoSerializable& file) {
  const engine::Object* object = nullptr;
  const engine::TypeInfo* type = DescriptionOf(file, &object);
  return type ? type->name : DemangledName(typeid(file));
}

// A save of the record from a new worker that the caller waits for (the automatic saves
// run Save itself on their own worker, as a caller would).
void RegisterAutomaticSaves(const std::shared_ptr<ZoSerializable>& out) {
  // The handler's copy of the pointer keeps the record alive until the events are reset. The inner
  // lambda may capture by reference because the call waits for the worker.
  FileDelegate::onQuit.Add([out] { engine::RunOnWorkerThread([&] { ZoFile::Save(*out); }); });
  FileDelegate::onPause.Add([out](bool status) {
    engine::RunOnWorkerThread([&] {
      if (status) ZoFile::Save(*out);
    });
  });
}

}  // namespace

void ZoFile::OpenWork(const std::string& path, const engine::TypeInfo& type,
                      std::shared_ptr<ZoSerializable>& out) {
  // What saves killed part-way in earlier runs left beside the file.
  engine::RemoveStaleTemporaries(path);
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::shared_ptr<ZoSerializable> read;
    std::string why;
    try {
      std::optional<std::string> text = engine::ReadStoreFile(path, why);
      if (!text) throw std::runtime_error(why);
      std::string json = Cryptography::Decrypt(*text);
      read = std::static_pointer_cast<ZoSerializable>(type.create());
      ParseRecord(*read, type, json, path);
    } catch (const engine::LoadError& e) {
      // A damaged settings file is the app's fault, not the record's: say it too.
      if (e.file != path) engine::Log::Error(e.what());
      why = e.message;
      read.reset();
    } catch (const std::exception& e) {
      why = e.what();
      read.reset();
    }
    if (!read) {
      engine::Log::Warning(path + ": " + why);
      engine::Log::Error(kUnreadable);
      return;
    }
    out = read;
  } else {
    std::string why;
    switch (WriteRecord(path, *out, type, why)) {
      case Written::YES:
        break;
      case Written::UNSTORABLE:
        engine::Log::Error("Can't serialize the object of class " + type.name + " (" + why +
                           "); its class must be marked serializable");
        return;
      case Written::UNWRITABLE:
        engine::Log::Error("Can't write the new file " + engine::Quoted(path) +
                           " of the object of class " + type.name + ": " + why);
        return;
    }
  }
  out->cryption(true);
  out->path(path);
  auto& opened = FileDelegate::openedFiles;
  if (std::find(opened.begin(), opened.end(), path) != opened.end()) return;
  opened.push_back(path);
  RegisterAutomaticSaves(out);
}

void ZoFile::SaveWork(const IZoSerializable& file) {
  const engine::Object* object = nullptr;
  const engine::TypeInfo* type = DescriptionOf(file, &object);
  if (file.path().empty()) {
    engine::Log::Error("Can't save the object of class " + ClassName(file) +
                       ": it has no path (open it with ZoFile::Open first)");
    return;
  }
  if (!type) {
    engine::Log::Error("Can't save the object of class " + ClassName(file) + " to " +
                       engine::Quoted(file.path()) +
                       ": its class is not described to the reflection");
    return;
  }
  std::string why;
  if (WriteRecord(file.path(), *object, *type, why) != Written::YES)
    engine::Log::Error("Can't save the object of class " + ClassName(file) + " to " +
                       engine::Quoted(file.path()) + ": " + why);
}

bool ZoFile::Delete(const std::string& path) {
  std::error_code ec;
  // The error_code overload returns false on failure instead of throwing. The path stays in
  // openedFiles, so a registered record writes its file again at the next pause or quit.
  return std::filesystem::remove(path, ec);
}

}  // namespace framework
