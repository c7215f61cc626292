/*
 * Keeps the adverts' own state (loading, loaded, wanted, destroyed) and hands the work that needs
 * time or the screen to the current AdsSystem, looked up anew on each call. Banner changes all end
 * in Refresh, which lets the system bring the strip in line with the flags instead of sending it
 * separate show and hide orders. With no system the flags still change but nothing is drawn, and a
 * video show reports Failed at once.
 */
#include "engine/ads/display_ads.hpp"

#include <algorithm>
#include <atomic>

#include "engine/ads/ads_system.hpp"
#include "engine/ads/video_ads.hpp"

namespace engine::ads {

const AdSize AdSize::Banner{"BANNER", 320, 50};
const AdSize AdSize::SmartBanner{"SMART_BANNER", 0, 50, true};
const AdSize AdSize::IABBanner{"IAB_BANNER", 468, 60};
const AdSize AdSize::Leaderboard{"LEADERBOARD", 728, 90};
const AdSize AdSize::MediumRectangle{"MEDIUM_RECTANGLE", 300, 250};

namespace {
// Banners and interstitials draw from this one counter, so a serial is unique across both kinds.
std::atomic<uint64_t> nextSerial{1};
}

bool AdEvent::Remove(Handler handler) {
  auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
  if (it == handlers_.rend()) return false;
  // A reverse iterator's base() points one past its element, hence the step before converting.
  // With handlers A, B, A, removing A finds index 2 and erases exactly that one, leaving A, B.
  handlers_.erase(std::next(it).base());
  return true;
}

void AdEvent::Raise(const void* sender) const {
  // Handlers may add to or remove from this event while it runs, which would invalidate a loop
  // over handlers_. With the copy, one removed midway is still called this round and one added
  // waits for the next.
  const std::vector<Handler> snapshot = handlers_;
  for (Handler h : snapshot) h(sender, AdEventArgs{});
}

AdView::AdView(std::string adUnitId) : adUnitId_(std::move(adUnitId)), serial_(nextSerial++) {}

AdView::~AdView() = default;

void AdView::LoadAd(const AdRequest&) {
  if (destroyed_ || loading_ || loaded_) return;
  loading_ = true;
  if (AdsSystem* system = AdsSystem::Current()) system->StartLoad(*this);
}

void AdView::Destroy() {
  if (destroyed_) return;
  // Set before TakeDown, because a banner's TakeDown is only a Refresh and visible() must already
  // be false by then. loaded_ is left as it was.
  destroyed_ = true;
  loading_ = false;
  TakeDown();
}

// ---- banners ------------------------------------------------------------------------

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : AdView(std::move(adUnitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
  auto view = std::make_shared<BannerView>(adUnitId, size, position);
  // The system's lists hold weak pointers, so the caller must keep the returned pointer for the
  // advert to live.
  if (AdsSystem* system = AdsSystem::Current()) system->Track(view);
  return view;
}

void BannerView::Show() {
  wanted_ = true;
  Refresh();
}

void BannerView::Hide() {
  wanted_ = false;
  Refresh();
}

bool BannerView::visible() const {
  return wanted_ && loaded_ && !destroyed_;
}

float BannerView::GetHeightInPixels() const {
  // Worked out from the size alone, so a hidden or unloaded banner gives its height too.
  return AdsSystem::BannerSizeOnCanvas(size_).y * AdsSystem::CanvasScale();
}

void BannerView::Loaded() {
  Refresh();
}

void BannerView::TakeDown() {
  Refresh();
}

void BannerView::Refresh() {
  if (AdsSystem* system = AdsSystem::Current()) system->RefreshBanner(*this);
}

std::string BannerView::ToString() const {
  return "BannerView#" + std::to_string(serial_) + "(" + adUnitId_ + ", " + size_.name + ", " +
         (position_ == AdPosition::TOP ? "TOP" : "BOTTOM") + ")";
}

// ---- interstitials ------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::string adUnitId) : AdView(std::move(adUnitId)) {}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(const std::string& adUnitId) {
  auto ad = std::make_shared<InterstitialAd>(adUnitId);
  if (AdsSystem* system = AdsSystem::Current()) system->Track(ad);
  return ad;
}

void InterstitialAd::Show() {
  if (destroyed_ || !loaded_) return;
  if (AdsSystem* system = AdsSystem::Current()) system->ShowInterstitial(*this);
}

bool InterstitialAd::showing() const {
  AdsSystem* system = AdsSystem::Current();
  return system && system->IsShowing(*this);
}

void InterstitialAd::TakeDown() {
  if (AdsSystem* system = AdsSystem::Current()) system->TakeDown(*this);
}

std::string InterstitialAd::ToString() const {
  return "InterstitialAd#" + std::to_string(serial_) + "(" + adUnitId_ + ")";
}

// ---- videos -------------------------------------------------------------------------

bool VideoAdPackage::IsReady(const std::string& placementId) {
  AdsSystem* system = AdsSystem::Current();
  return system && system->IsReady(placementId);
}

void VideoAdPackage::Show(const std::string& placementId, ShowOptions options) {
  AdsSystem* system = AdsSystem::Current();
  if (!system) {
    // The callback is optional, and calling an empty std::function throws.
    if (options.resultCallback) options.resultCallback(ShowResult::Failed);
    return;
  }
  system->ShowVideo(placementId, std::move(options.resultCallback));
}

}  // namespace engine::ads
