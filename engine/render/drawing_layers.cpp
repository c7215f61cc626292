/*
 * Holds the ordered list of drawing layers and the look settings, starting from built-in values
 * that a settings file may replace. A layer's index is its place in the drawing order, and lookups
 * go by name through IndexOf. Load reads everything into locals before it touches a member, so the
 * settings change together or not at all.
 */
#include "engine/render/drawing_layers.hpp"

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace engine {

DrawingLayers::DrawingLayers()
    : layers_{{"Background"}, {"Default"},         {"Stuff"},
              {"Lines"},      {"Invisible", true}, {"Foreground"}} {}

void DrawingLayers::Load(Resources& resources) {
  auto file = resources.PathOf("settings/render.json");
  // A missing file is no error: the current values stay and nothing is logged.
  if (!std::filesystem::exists(file)) return;
  try {
    FileReadContext ctx(resources, resources.DisplayPath(file), "settings");
    Json j = resources.ReadJson(file);
    if (!j.is_object()) ctx.Fail("/", "expected an object, got " + JsonKindName(j));
    std::vector<Layer> layers;
    Color letterbox = letterboxColor;
    float feather = featherPixels;
    for (auto& [key, value] : j.items()) {
      if (key == "layers") {
        if (!value.is_array()) ctx.Fail("/layers", "expected an array, got " + JsonKindName(value));
        if (value.size() > kMaxLayers)
          ctx.Fail("/layers", "more than " + std::to_string(kMaxLayers) + " drawing layers (" +
                                  std::to_string(value.size()) + ")");
        for (size_t i = 0; i < value.size(); ++i) {
          // The path names the exact spot in a message: a bad name in the second layer is reported
          // at "/layers/1/name".
          std::string at = "/layers/" + std::to_string(i);
          const Json& l = value[i];
          if (!l.is_object()) ctx.Fail(at, "expected an object, got " + JsonKindName(l));
          Layer layer;
          for (auto& [k, v] : l.items()) {
            if (k == "name")
              FieldTraits<std::string>::Read(layer.name, v, ctx, at + "/name");
            else if (k == "hidden")
              FieldTraits<bool>::Read(layer.hidden, v, ctx, at + "/hidden");
            else
              ctx.Fail(at + "/" + k, "unknown key \"" + k + "\"");
          }
          if (layer.name.empty()) ctx.Fail(at + "/name", "a drawing layer needs a name");
          // IndexOf returns the first match, so a second layer of the same name could not be
          // reached by name.
          for (auto& other : layers)
            if (other.name == layer.name)
              ctx.Fail(at + "/name", "drawing layer \"" + layer.name + "\" twice");
          layers.push_back(layer);
        }
      } else if (key == "letterboxColor") {
        FieldTraits<Color>::Read(letterbox, value, ctx, "/letterboxColor");
      } else if (key == "featherPixels") {
        FieldTraits<float>::Read(feather, value, ctx, "/featherPixels");
      } else {
        ctx.Fail("/" + key, "unknown key \"" + key + "\"");
      }
    }
    // A file with no "layers" key, or with an empty array, keeps the list there was, so the list
    // does not become empty here.
    if (!layers.empty()) layers_ = std::move(layers);
    letterboxColor = letterbox;
    featherPixels = feather;
  } catch (const LoadError& e) {
    Log::Error(e.what());
  }
}

int DrawingLayers::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

// An unknown name counts as not hidden; use IndexOf to tell the two apart.
bool DrawingLayers::IsHidden(const std::string& name) const {
  int i = IndexOf(name);
  return i >= 0 && layers_[i].hidden;
}

// Changes only the list in memory; the settings file is not written.
bool DrawingLayers::SetHidden(const std::string& name, bool hidden) {
  int i = IndexOf(name);
  if (i < 0) return false;
  layers_[i].hidden = hidden;
  return true;
}

}  // namespace engine
