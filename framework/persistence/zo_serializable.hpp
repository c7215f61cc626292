#pragma once
// What a storable record carries for the file store. A record class derives from
// ZoSerializable, adds its data as public fields and describes them once:
//
//   class DataDemo : public ZoSerializable {
//     SCRIBBALL_TYPE(DataDemo)
//    public:
//     static void Describe(engine::TypeBuilder<DataDemo>& t) { t.Field("gold", &DataDemo::gold); }
//     int32_t gold = 0;
//   };
//
// The described fields, in the order described, are the stored content; `path` and
// `cryption` are not. A record class that others derive from makes its Describe a
// template (`template <class T> static void Describe(engine::TypeBuilder<T>& t)`), so a
// derived record calls it first and then adds its own fields.
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"

namespace framework {

class IZoSerializable {
 public:
  virtual ~IZoSerializable() = default;
  virtual const std::string& path() const = 0;
  virtual void path(const std::string& value) = 0;
  virtual bool cryption() const = 0;
  virtual void cryption(bool value) = 0;
};

// Records are engine objects so that the reflection description can read and write them.
class ZoSerializable : public engine::Object, public IZoSerializable {
 public:
  // The full path of the record's file: set by ZoFile::Open, used by ZoFile::Save.
  const std::string& path() const override { return path_; }
  void path(const std::string& value) override { path_ = value; }
  // Set by ZoFile::Open; nothing depends on it: every file is enciphered.
  bool cryption() const override { return cryption_; }
  void cryption(bool value) override { cryption_ = value; }

 private:
  std::string path_;
  bool cryption_ = false;
};

}  // namespace framework
