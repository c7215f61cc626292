#pragma once
// The simulated display-ad package: banner views at the top or bottom of the screen in
// the standard sizes, and interstitials. It has the narrow shape of a real package (a
// request is loaded into a view; the view reports loaded and closed through its
// events), so a real one can take its place. Its behaviour comes from
// assets/settings/ads.json (see ads_settings.hpp) through the runtime's AdsSystem:
// without one, or with adverts off, no request ever loads.
//
// Events are raised on the main thread, inside the frame's input step, or inside the
// click of an advert's close button.
//
// A banner view shows itself when it loads unless it was hidden; a shown banner is a
// marked strip at its screen edge, and pressing it counts as opening the advert, after
// which it reports closed. A shown interstitial covers the screen; its close button
// appears after the configured delay and closing it reports closed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"

namespace engine::ads {

class AdsSystem;

// The package's name, as its drivers announce it.
inline constexpr const char* kDisplayAdPackageName = "LocalDisplayAds";

enum class AdPosition { TOP, BOTTOM };

// A standard advert size in density-independent points; a full-width size spans the
// screen at its height.
struct AdSize {
  const char* name;
  int width;
  int height;
  bool fullWidth = false;

  static const AdSize Banner;           // 320x50
  static const AdSize SmartBanner;      // the screen's width x 50
  static const AdSize IABBanner;        // 468x60
  static const AdSize Leaderboard;      // 728x90
  static const AdSize MediumRectangle;  // 300x250
  bool operator==(const AdSize& o) const {
    return width == o.width && height == o.height && fullWidth == o.fullWidth;
  }
};

// An advert request; this package takes no options.
class AdRequest {
 public:
  class Builder {
   public:
    AdRequest Build() const { return AdRequest(); }
  };
};

struct AdEventArgs {};

// An advert's event: plain functions, called in the order they were added.
class AdEvent {
 public:
  using Handler = void (*)(const void* sender, const AdEventArgs& args);
  void Add(Handler handler) {
    if (handler) handlers_.push_back(handler);
  }
  // Removes the latest addition of the handler; false when it was not added.
  bool Remove(Handler handler);
  void Raise(const void* sender) const;
  size_t size() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

// What banners and interstitials share: a serial number, the unit id, the load state.
class AdView : public std::enable_shared_from_this<AdView> {
 public:
  virtual ~AdView();
  AdEvent OnAdLoaded;
  AdEvent OnAdClosed;

  // Starts loading; a view loads once (a later request while loading or loaded is
  // ignored, like a view whose request is on its way).
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  // Takes the advert off the screen for good; it raises no more events.
  void Destroy();
  const std::string& adUnitId() const { return adUnitId_; }
  uint64_t serial() const { return serial_; }
  // The text form, e.g. "InterstitialAd#3(unit-id)".
  virtual std::string ToString() const = 0;

 protected:
  explicit AdView(std::string adUnitId);
  virtual void Loaded() {}
  virtual void TakeDown() {}
  virtual bool IsBanner() const = 0;

  std::string adUnitId_;
  uint64_t serial_;
  bool loading_ = false;
  bool loaded_ = false;
  bool destroyed_ = false;
  float loadWaited_ = 0;
  Ref<SceneObject> ui_;

  friend class AdsSystem;
};

class BannerView : public AdView {
 public:
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size,
                                            AdPosition position);
  // Wanted on screen: a loaded banner then shows; one still loading shows when it loads.
  void Show();
  void Hide();
  bool wanted() const { return wanted_; }
  // On screen now (wanted and loaded).
  bool visible() const;
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // The screen pixels of height the banner takes when it shows, at the current screen size.
  float GetHeightInPixels() const;
  std::string ToString() const override;

  BannerView(std::string adUnitId, AdSize size, AdPosition position);

 private:
  void Loaded() override;
  void TakeDown() override;
  bool IsBanner() const override { return true; }
  void Refresh();

  AdSize size_;
  AdPosition position_;
  bool wanted_ = true;
};

class InterstitialAd : public AdView {
 public:
  static std::shared_ptr<InterstitialAd> Create(const std::string& adUnitId);
  // Covers the screen when loaded and nothing else covers it; otherwise does nothing.
  void Show();
  bool showing() const;
  std::string ToString() const override;

  explicit InterstitialAd(std::string adUnitId);

 private:
  bool IsBanner() const override { return false; }
  void TakeDown() override;
};

}  // namespace engine::ads
