#pragma once
// Resources: named assets (data assets, prefabs, materials, clips, sprites) loaded from
// the assets folder on first use and cached; the cache owns them.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

// A named object loaded from the assets folder.
class Asset : public Object {};

class Resources {
 public:
  explicit Resources(std::filesystem::path assetsDir);

  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  // A file's path as shown in messages: "assets/scenes/Level3.json".
  std::string DisplayPath(const std::filesystem::path& file) const;
  std::filesystem::path PathOf(const std::string& relative) const { return assetsDir_ / relative; }

  // The asset, or null when it does not exist or cannot be read (logged once as an error).
  template <class T>
  std::shared_ptr<T> Load(const std::string& name) {
    try {
      return LoadChecked<T>(name);
    } catch (const LoadError& e) {
      Log::Error(e.what());
      return nullptr;
    }
  }

  // The asset, or null when it does not exist; throws LoadError when it is damaged.
  template <class T>
  std::shared_ptr<T> LoadChecked(const std::string& name) {
    auto key = std::make_pair(std::type_index(typeid(T)), name);
    if (auto it = cache_.find(key); it != cache_.end())
      return std::static_pointer_cast<T>(it->second);
    if (!IsSafeName(name)) return nullptr;
    // Asset fields read while loading may name this asset again (a circle); they ask
    // IsLoading first, so this never recurses without end.
    loading_.insert(key);
    struct Done {
      Resources* r;
      std::pair<std::type_index, std::string> key;
      ~Done() { r->loading_.erase(key); }
    } done{this, key};
    std::shared_ptr<T> asset;
    // Data assets share one loader templated on the class (DataAsset::LoadAsset<T>).
    if constexpr (requires { T::template LoadAsset<T>(*this, name); })
      asset = T::template LoadAsset<T>(*this, name);
    else
      asset = T::LoadAsset(*this, name);
    if (asset) {
      asset->name = name;
      cache_[key] = asset;
    }
    return asset;
  }

  // Adds an asset made in code (tests, generated assets).
  template <class T>
  void Add(const std::string& name, std::shared_ptr<T> asset) {
    asset->name = name;
    cache_[std::make_pair(std::type_index(typeid(T)), name)] = std::move(asset);
  }

  // The asset is being loaded right now and is not in the cache yet.
  template <class T>
  bool IsLoading(const std::string& name) const {
    auto key = std::make_pair(std::type_index(typeid(T)), name);
    return loading_.count(key) > 0 && cache_.count(key) == 0;
  }

  template <class T>
  void Remove(const std::string& name) {
    cache_.erase(std::make_pair(std::type_index(typeid(T)), name));
  }

  void Clear() { cache_.clear(); }

  // A name from a file that stays inside its folder ("Level1", "levels/Level1"): not
  // empty, not absolute, no "..", no backslash, no control characters.
  static bool IsSafeName(const std::string& name);

  // The file lies inside the assets folder once symbolic links are followed (a link in
  // the folder may point anywhere; names are checked as text only).
  bool Inside(const std::filesystem::path& file) const;
  static bool Inside(const std::filesystem::path& root, const std::filesystem::path& file);
  // Throws LoadError naming the file when it is not a regular file inside the assets
  // folder no larger than `most` bytes.
  void CheckFile(const std::filesystem::path& file, uintmax_t most) const;
  static constexpr uintmax_t kMaxJsonBytes = 16u << 20;

  // Reads and parses a JSON file; throws LoadError naming the file on malformed input.
  Json ReadJson(const std::filesystem::path& file) const;
  // The same for a file that must lie inside `root` instead (the scenes of the data
  // folder); `shown` names it in messages.
  static Json ReadJsonIn(const std::filesystem::path& root, const std::filesystem::path& file,
                         const std::string& shown);

  // Where the scenes the player made live (the data folder's levels/); empty: none.
  void SetDataScenesDir(std::filesystem::path dir) { dataScenesDir_ = std::move(dir); }
  const std::filesystem::path& dataScenesDir() const { return dataScenesDir_; }

 private:
  std::filesystem::path assetsDir_;
  std::filesystem::path dataScenesDir_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Object>> cache_;
  std::set<std::pair<std::type_index, std::string>> loading_;
};

// Reading a file that stands on its own (a data asset, a material, a settings file): it
// may name assets but no scene objects; `what` names the kind of file in the message.
class FileReadContext : public ReadContext {
 public:
  FileReadContext(Resources& r, std::string file, std::string what)
      : resources_(r), what_(std::move(what)) {
    file_ = std::move(file);
  }
  Resources& resources() override { return resources_; }
  void ResolveObject(const std::string&, const std::string& jsonPath,
                     std::function<void(SceneObject*)>) override {
    Fail(jsonPath, what_ + " cannot refer to scene objects");
  }

 private:
  Resources& resources_;
  std::string what_;
};

// Fields holding an asset by name.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static constexpr FieldKind kind = FieldKind::ASSET_REF;
  static void Read(std::shared_ptr<T>& m, const Json& j, ReadContext& ctx,
                   const std::string& path) {
    if (j.is_null()) {
      m.reset();
      return;
    }
    if (!j.is_string()) ctx.Fail(path, "expected an asset name, got " + JsonKindName(j));
    const auto& name = j.get_ref<const std::string&>();
    if (ctx.resources().IsLoading<T>(name))
      ctx.Fail(path, std::string(T::kAssetKind) + " " + Quoted(name) + " refers to itself");
    m = ctx.resources().LoadChecked<T>(name);
    if (!m) ctx.Fail(path, std::string("no ") + T::kAssetKind + " " + Quoted(name));
  }
  static Json Write(const std::shared_ptr<T>& m, WriteContext&) {
    return m ? Json(m->name) : Json();
  }
  static void Copy(const std::shared_ptr<T>& src, std::shared_ptr<T>& dst, CloneContext&) {
    dst = src;
  }
};

}  // namespace engine
