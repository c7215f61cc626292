#pragma once
// The simulated video-ad package: the placements "video" and "rewardedVideo" become
// ready a configured time after start-up (or never: no fill, adverts off); showing a
// ready placement covers the screen with a marked video of the configured length and a
// close button, and reports how the show ended: finished (watched to its end), skipped
// (closed early) or failed (not ready, another advert on the screen, or configured to
// fail). A placement that was shown loads again before it is next ready.
//
// Results are reported on the main thread, in the frame's input step or inside the
// click of the close button. Behaviour comes from assets/settings/ads.json through the
// runtime's AdsSystem; without one nothing is ever ready.
#include <functional>
#include <string>

namespace engine::ads {

inline constexpr const char* kVideoAdPackageName = "LocalVideoAds";

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class VideoAdPackage {
 public:
  static bool IsReady(const std::string& placementId);
  static void Show(const std::string& placementId, ShowOptions options = {});
};

}  // namespace engine::ads
