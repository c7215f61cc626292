#pragma once
// The engine system behind the simulated advert packages (display_ads.hpp,
// video_ads.hpp). At the frame's input step it counts loads and readiness down in real
// (unscaled) time, reports loaded views, and runs the full-screen advert, if any.
//
// Adverts are drawn as UI on canvases of their own that survive scene loads, above
// every game canvas: a banner strip takes the presses on it, and a full-screen advert
// takes every press and key, so nothing under it (no button, no stroke, no back key)
// gets one; the back key closes it once its close button shows. While a full-screen
// advert shows, game time stands still (time scale 0); the time scale it found is given
// back before the advert reports how it ended.
//
// In a run without a window (headless), a full-screen advert closes by itself: an
// interstitial after its length, a video at its end.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ads_settings.hpp"
#include "engine/ads/display_ads.hpp"
#include "engine/ads/video_ads.hpp"
#include "engine/core/math.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

namespace engine::ads {

class AdsSystem : public EngineSystem {
 public:
  // The runtime's advert system (with the UI it draws through), added when it has none
  // yet, with the settings of settings/ads.json.
  static AdsSystem& Install(Runtime& runtime);
  // The current runtime's advert system, or null.
  static AdsSystem* Current();

  AdsSystem(Runtime& runtime, AdsSettings settings);
  ~AdsSystem() override;

  AdsSettings& settings() { return settings_; }
  // Off: no request fills and no video is ready (what --no-ads asks for).
  void SetEnabled(bool enabled) { settings_.enabled = enabled; }
  bool enabled() const { return settings_.enabled; }
  bool closesByItself() const { return closesByItself_; }
  void SetClosesByItself(bool closes) { closesByItself_ = closes; }

  // ---- the full-screen advert -------------------------------------------------------
  bool covering() const { return cover_.has_value(); }
  // "interstitial", the video's placement id, or empty.
  std::string coveringKind() const;
  bool closeButtonShown() const;
  // The middle of the close button in screen pixels (bottom-left origin), when shown.
  std::optional<Vector2> CloseButtonScreenPoint() const;
  // The middle of the shown banner at this position, in screen pixels.
  std::optional<Vector2> BannerScreenPoint(AdPosition position) const;

  void SampleInput(Runtime& runtime) override;

  // A banner of this size on the adverts' canvas (1080 units wide, in the design view),
  // and screen pixels per canvas unit.
  static Vector2 BannerSizeOnCanvas(const AdSize& size);
  static float CanvasScale();

  // ---- the packages' side -----------------------------------------------------------
  void Track(const std::shared_ptr<AdView>& view);
  void StartLoad(AdView& view);
  bool ShowInterstitial(InterstitialAd& ad);
  bool IsShowing(const InterstitialAd& ad) const;
  void TakeDown(AdView& view);
  void RefreshBanner(BannerView& banner);
  bool IsReady(const std::string& placementId) const;
  void ShowVideo(const std::string& placementId, std::function<void(ShowResult)> done);

 private:
  struct Placement {
    std::string id;
    float waited = 0;  // since start-up or the last show
    bool ready = false;
  };
  struct Cover {
    bool video = false;
    std::weak_ptr<InterstitialAd> ad;
    std::string placement;
    std::function<void(ShowResult)> done;
    float elapsed = 0, length = 0, closeDelay = 0;
    float heldTimeScale = 1;
    Ref<SceneObject> root, veil, closeButton, closeHint, progress;
    Ref<Text> countdown;
  };

  const AdKindSettings& KindOf(const std::string& placementId) const;
  Placement* Find(const std::string& placementId);
  const Placement* Find(const std::string& placementId) const;
  void Reload(Placement& placement);
  void BeginCover(Cover cover);
  void UpdateCover();
  // What the close button (or the back key) does: a video closed before its end is
  // skipped.
  void Close();
  void EndCover(ShowResult result);
  SceneObject* BuildBanner(BannerView& banner);
  void BuildCover(Cover& cover, const std::string& title, const std::string& body);

  Runtime& runtime_;
  AdsSettings settings_;
  bool closesByItself_ = false;
  std::vector<std::weak_ptr<AdView>> views_;
  std::vector<Placement> placements_;
  std::optional<Cover> cover_;
  std::vector<std::weak_ptr<AdView>> pressed_;  // banners pressed: closed at the next step
  std::vector<std::function<void()>> pending_;  // results reported at the next step
};

}  // namespace engine::ads
