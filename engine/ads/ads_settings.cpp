/*
 * Turns the optional settings/ads.json into one AdsSettings value. Load walks the top-level keys
 * and hands each advert kind to ReadKind, which passes its times through ReadSeconds for a range
 * check. A key left out keeps its default, and an unknown key counts as a fault just as a bad
 * value does. A fault anywhere in the file discards what was read before it.
 */
#include "engine/ads/ads_settings.hpp"

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"

namespace engine::ads {

namespace {

constexpr float kLongestTime = 3600;

void ReadSeconds(float& m, const Json& j, ReadContext& ctx, const std::string& path) {
  float value = 0;
  FieldTraits<float>::Read(value, j, ctx, path);
  // NaN compares false with both bounds, so the isfinite test is what rejects it. Both ends are
  // allowed: 0 means no wait at all.
  if (!std::isfinite(value) || value < 0 || value > kLongestTime)
    ctx.Fail(path, "expected seconds from 0 to 3600, got " + j.dump());
  m = value;
}

void ReadKind(AdKindSettings& m, const Json& j, ReadContext& ctx, const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "expected an object, got " + JsonKindName(j));
  for (auto& [key, value] : j.items()) {
    std::string at = path + "/" + key;
    if (key == "fill")
      FieldTraits<bool>::Read(m.fill, value, ctx, at);
    else if (key == "loadDelay")
      ReadSeconds(m.loadDelay, value, ctx, at);
    else if (key == "length")
      ReadSeconds(m.length, value, ctx, at);
    else if (key == "closeButtonDelay")
      ReadSeconds(m.closeButtonDelay, value, ctx, at);
    else if (key == "failOnShow")
      FieldTraits<bool>::Read(m.failOnShow, value, ctx, at);
    else
      ctx.Fail(at, "unknown key \"" + key + "\"");
  }
}

}  // namespace

AdsSettings AdsSettings::Load(Resources& resources) {
  AdsSettings settings;
  auto file = resources.PathOf("settings/ads.json");
  // With the error code, exists reports a failed lookup as false instead of throwing, so that case
  // gives the defaults as well.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return settings;
  try {
    FileReadContext ctx(resources, resources.DisplayPath(file), "settings");
    Json j = resources.ReadJson(file);
    if (!j.is_object()) ctx.Fail("/", "expected an object, got " + JsonKindName(j));
    // Reading goes into a second object, copied over only after the last key. If "banner" reads
    // well and "video" then fails, the caller gets the default banner too, not a mixture.
    AdsSettings read;
    for (auto& [key, value] : j.items()) {
      std::string at = "/" + key;
      if (key == "enabled")
        FieldTraits<bool>::Read(read.enabled, value, ctx, at);
      else if (key == "showVideos")
        FieldTraits<bool>::Read(read.showVideos, value, ctx, at);
      else if (key == "banner")
        ReadKind(read.banner, value, ctx, at);
      else if (key == "interstitial")
        ReadKind(read.interstitial, value, ctx, at);
      else if (key == "video")
        ReadKind(read.video, value, ctx, at);
      else if (key == "rewardedVideo")
        ReadKind(read.rewardedVideo, value, ctx, at);
      else
        ctx.Fail(at, "unknown key \"" + key + "\"");
    }
    settings = read;
  } catch (const LoadError& e) {
    Log::Error(e.what());
  }
  return settings;
}

}  // namespace engine::ads
