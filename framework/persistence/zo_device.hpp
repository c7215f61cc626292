#pragma once
// The file store's data asset (assets/resources/ZoDevice.json) and its path rules. Every
// store file lies directly in the persistent data folder: `path` returns that folder
// whatever directory it is given, so `fileDirectory` selects nothing (files already
// written stay where they are found).
#include <string>

#include "engine/core/reflection.hpp"
#include "framework/core/class_name.hpp"
#include "framework/core/editor_singleton.hpp"
#include "framework/utilities/zo_string.hpp"

namespace framework {

class ZoDevice : public EditorSingleton<ZoDevice> {
  SCRIBBALL_TYPE(ZoDevice)

 public:
  static void Describe(engine::TypeBuilder<ZoDevice>& t) {
    t.Field("fileDirectory", &ZoDevice::fileDirectory).Field("fileType", &ZoDevice::fileType);
  }

  std::string fileDirectory = "/Zo/File/Files";
  // The extension of every store file.
  std::string fileType = ".zo";

  // The persistent data folder (the engine's data folder), whatever `directory` is.
  static std::string path(const std::string& directory);
  // The persistent data folder joined with fileName.
  static std::string filePath(const std::string& fileName);
  // True for the name of a file directly in the folder: not empty, not "." or "..", no
  // "/" and no NUL.
  static bool IsPlainFileName(const std::string& name);
  // "(" + simple class name + ")" + fileName + fileType; empty without the asset.
  template <class T>
  static std::string fileName(const std::string& fileName = "") {
    ZoDevice* device = instance();
    if (!device) return "";
    return ZoString::insert(SimpleClassName<T>(), "(", ")") + fileName + device->fileType;
  }
  // The path Open<T> uses for the empty file name; empty without the asset.
  template <class T>
  static std::string filePath() {
    std::string name = fileName<T>();
    return name.empty() ? "" : filePath(name);
  }
};

}  // namespace framework
