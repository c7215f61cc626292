#pragma once
// The file store: records opened by class and file name from enciphered files in the
// persistent data folder, and saved there by themselves whenever the application goes
// to the background and when it quits.
//
//   std::shared_ptr<DataDemo> data = ZoFile::Open<DataDemo>("");  // "(DataDemo).zo"
//   data->gold += 10;                                              // saved on pause/quit
//   ZoFile::Save(*data);                                           // or at once
//
// A file holds the record's compact JSON, enciphered by Cryptography, as the one string
// of a binary stream (engine/storage/nrbf_string.hpp). Every file operation runs on a
// new worker thread that the calling thread waits for, so at most one is in progress.
// A save replaces the file through a temporary file renamed over it: a crash at any
// moment leaves the previous record or the new one, never a damaged file.
//
// An unreadable file (not such a stream, not decipherable, not a JSON object of the
// record) logs "Can't deserialize, file format not found!"; the caller gets a fresh
// record without path and without automatic saves, and the file stays as it was.
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/worker_thread.hpp"
#include "framework/persistence/file_delegate.hpp"
#include "framework/persistence/zo_device.hpp"
#include "framework/persistence/zo_serializable.hpp"

namespace framework {

class ZoFile {
 public:
  static constexpr const char* kUnreadable = "Can't deserialize, file format not found!";

  // The record of class T in "(T)" + fileName + fileType, read from the file, or fresh
  // (and written to a new file) when there is none. Only the record of the first Open
  // of a path is saved automatically.
  template <class T>
  static std::shared_ptr<T> Open(const std::string& fileName = "") {
    static_assert(std::is_base_of_v<ZoSerializable, T> && std::is_default_constructible_v<T>,
                  "a record class derives from ZoSerializable and needs no arguments");
    FileDelegate::Initialize();
    std::shared_ptr<ZoSerializable> out = std::make_shared<T>();
    if (!ZoDevice::instance()) {
      engine::Log::Error("Can't open a file: the data asset \"ZoDevice\" is missing");
      return std::static_pointer_cast<T>(out);
    }
    std::string name = ZoDevice::fileName<T>(fileName);
    // The name comes from the data asset and the caller: it must not lead out of the
    // data folder ("/../x.zo") or into a folder below it.
    if (!ZoDevice::IsPlainFileName(name)) {
      engine::Log::Error("Can't open a file: " + engine::Quoted(name) +
                         " is not a file name in the data folder (check fileType in the data "
                         "asset \"ZoDevice\")");
      return std::static_pointer_cast<T>(out);
    }
    std::string path = ZoDevice::filePath(name);
    engine::RunOnWorkerThread([&] { OpenWork(path, T::StaticType(), out); });
    return std::static_pointer_cast<T>(out);
  }

  // Writes the record to its path, replacing the file there.
  template <class T>
  static void Save(const T& file) {
    static_assert(std::is_base_of_v<IZoSerializable, T>, "a record implements IZoSerializable");
    engine::RunOnWorkerThread([&] { SaveWork(file); });
  }

  // Removes the file at the path (false when there was none or it cannot go).
  static bool Delete(const std::string& path);

 private:
  static void OpenWork(const std::string& path, const engine::TypeInfo& type,
                       std::shared_ptr<ZoSerializable>& out);
  static void SaveWork(const IZoSerializable& file);
};

}  // namespace framework
