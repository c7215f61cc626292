/*
 * Simulates adverts inside the engine: banners, interstitials and videos wait out a load delay in
 * real time and are then built from ordinary UI objects on canvases that survive scene loads.
 * SampleInput is the frame step; it delivers queued reports, counts loads up and advances the
 * full-screen advert. That advert lives in cover_, one at a time. BeginCover stores it and stops
 * game time, UpdateCover ages it, and EndCover or TakeDown removes it and puts the time scale
 * back. Banner presses and failed video shows are queued for the next step instead of being
 * reported on the spot.
 */
#include "engine/ads/ads_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/input_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ads {

namespace {

// The constructor creates placements for these two ids only, so Find gives null for any other id.
constexpr const char* kVideoPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";
constexpr int kBannerCanvasOrder = 900;
constexpr int kCoverCanvasOrder = 1000;
constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;
constexpr float kUnitsPerPoint = 3;  // a phone 360 points wide on the 1080-unit canvas

Color Hex(const char* text) {
  Color c;
  Color::FromHex(text, c);
  return c;
}

// With equal anchors, size is the node's own size. With spread anchors it is added to the span
// between them, so {0, 0} to {1, 1} with size {0, 0} fills the parent exactly.
SceneObject* Node(Runtime& runtime, const std::string& name, Transform* parent, Vector2 anchorMin,
                  Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
  SceneObject* o = runtime.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return o;
}

SceneObject* Centered(Runtime& runtime, const std::string& name, Transform* parent,
                      Vector2 position, Vector2 size) {
  return Node(runtime, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// Images take no presses unless raycast is set; here the banner strip, the veil and the close
// button set it, and the decoration does not.
Image* Fill(SceneObject* o, Color color, ShapeKind shape = ShapeKind::BOX, float radius = 0,
            bool raycast = false) {
  auto* image = o->AddComponent<Image>();
  image->sprite = Sprite::FromShape(shape);
  image->color = color;
  image->cornerRadius = radius;
  image->raycastTarget = raycast;
  return image;
}

Text* Label(SceneObject* o, const std::string& text, int size, Color color, bool bold,
            TextAnchor alignment = TextAnchor::MIDDLE_CENTER) {
  auto* label = o->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->bold = bold;
  label->alignment = alignment;
  return label;
}

// A canvas of its own that survives scene loads.
SceneObject* Root(Runtime& runtime, const std::string& name, int order) {
  SceneObject* root = runtime.CreateObject(name);
  root->AddComponent<Canvas>()->sortingOrder = order;
  runtime.DontDestroyOnLoad(root);
  return root;
}

// The little "AD" badge every advert carries.
void Badge(Runtime& runtime, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 position,
           float height) {
  SceneObject* badge =
      Node(runtime, "Badge", parent, anchor, anchor, pivot, position, {height * 1.6f, height});
  Fill(badge, Hex("#F4B400"), ShapeKind::ROUNDED_BOX, height * 0.25f);
  SceneObject* text =
      Node(runtime, "Label", badge->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(text, "AD", static_cast<int>(height * 0.6f), Color::White(), true);
}

// Looks the object up in the UI layout and maps the middle of its rectangle to screen coordinates.
// Gives nothing when the object is gone, no UI system runs, or the layout has no node for it.
std::optional<Vector2> MiddleOnScreen(const Ref<SceneObject>& object) {
  if (!object.alive()) return std::nullopt;
  Runtime* runtime = Runtime::Current();
  UiSystem* ui = runtime ? runtime->GetSystem<UiSystem>() : nullptr;
  if (!ui) return std::nullopt;
  for (const UiNode& node : ui->Layout())
    if (node.object == object.get()) return node.toScreen.Apply(node.rect.center());
  return std::nullopt;
}

// Rounds up, so 0:00 appears only once the time is out: 1.2 gives 0:02, 65 gives 1:05, and a
// negative time gives 0:00.
std::string Clock(float seconds) {
  int whole = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
  return std::to_string(whole / 60) + ":" + (whole % 60 < 10 ? "0" : "") +
         std::to_string(whole % 60);
}

}  // namespace

// A repeated call returns the existing system before touching the input, so the pointer blocker is
// wrapped only once. The UI system goes in first, so the blocker captured below is the one in
// place after it.
AdsSystem& AdsSystem::Install(Runtime& runtime) {
  if (auto* ads = runtime.GetSystem<AdsSystem>()) return *ads;
  UiSystem::Install(runtime);
  auto* ads = runtime.AddSystem(
      std::make_unique<AdsSystem>(runtime, AdsSettings::Load(runtime.resources())));
  // A headless run has nobody to press the close button, so there an interstitial ends after its
  // length.
  ads->SetClosesByItself(runtime.options().headless);
  if (auto* input = runtime.GetSystem<InputSystem>()) {
    // A full-screen advert takes every press, the letterbox bars beside the view too.
    input->SetPointerBlocker([ads, ui = input->pointerBlocker()](Vector2 screen) {
      // The previous blocker still decides while nothing covers the screen; it may be empty, hence
      // the test before the call.
      return ads->covering() || (ui && ui(screen));
    });
  }
  return *ads;
}

AdsSystem* AdsSystem::Current() {
  Runtime* runtime = Runtime::Current();
  return runtime ? runtime->GetSystem<AdsSystem>() : nullptr;
}

AdsSystem::AdsSystem(Runtime& runtime, AdsSettings settings)
    : runtime_(runtime), settings_(settings) {
  // Videos need no request: SampleInput loads each placement by itself, and a show starts its wait
  // again.
  for (const char* id : {kVideoPlacement, kRewardedPlacement}) {
    placements_.push_back(Placement{id});
  }
}

AdsSystem::~AdsSystem() = default;

// Any id but the plain video's gets the rewarded settings, so callers make sure the placement
// exists first.
const AdKindSettings& AdsSystem::KindOf(const std::string& placementId) const {
  return placementId == kVideoPlacement ? settings_.video : settings_.rewardedVideo;
}

AdsSystem::Placement* AdsSystem::Find(const std::string& placementId) {
  for (Placement& p : placements_)
    if (p.id == placementId) return &p;
  return nullptr;
}

const AdsSystem::Placement* AdsSystem::Find(const std::string& placementId) const {
  for (const Placement& p : placements_)
    if (p.id == placementId) return &p;
  return nullptr;
}

// The wait runs on real time, even under the video just started. With a 2 second delay and a 5
// second video, the next one is loaded before the current one ends.
void AdsSystem::Reload(Placement& placement) {
  placement.ready = false;
  placement.waited = 0;
}

std::string AdsSystem::coveringKind() const {
  if (!cover_) return "";
  return cover_->video ? cover_->placement : "interstitial";
}

// UpdateCover switches the button on once the close delay has passed, so this also tells whether
// the back key may close the advert.
bool AdsSystem::closeButtonShown() const {
  return cover_ && cover_->closeButton.alive() && cover_->closeButton->activeSelf();
}

std::optional<Vector2> AdsSystem::CloseButtonScreenPoint() const {
  if (!closeButtonShown()) return std::nullopt;
  return MiddleOnScreen(cover_->closeButton);
}

// Finds the first visible banner at that edge and measures its strip, not the canvas root. The
// child is found by name, so "Strip" must match the name BuildBanner gives it.
std::optional<Vector2> AdsSystem::BannerScreenPoint(AdPosition position) const {
  for (const auto& weak : views_) {
    auto view = weak.lock();
    auto* banner = dynamic_cast<BannerView*>(view.get());
    if (!banner || banner->position() != position || !banner->visible() || !banner->ui_.alive())
      continue;
    for (Transform* child : banner->ui_->transform()->children())
      if (child->sceneObject()->name == "Strip")
        return MiddleOnScreen(Ref<SceneObject>(child->sceneObject()));
  }
  return std::nullopt;
}

// ---- the frame step -----------------------------------------------------------------

void AdsSystem::SampleInput(Runtime& runtime) {
  // Unscaled time is needed because a full-screen advert holds the time scale at 0; scaled time
  // would freeze its own countdown.
  const float dt = runtime.unscaledDeltaTime();

  // The list is emptied before the calls, so a report that asks for another video and fails again
  // queues for the next step instead of changing the list being walked.
  for (auto& report : std::exchange(pending_, {})) report();

  // A banner press is reported through OnAdClosed, and the strip stays up. The locked pointer
  // keeps the view alive while its handlers run.
  for (auto& weak : std::exchange(pressed_, {}))
    if (auto view = weak.lock(); view && !view->destroyed()) view->OnAdClosed.Raise(view.get());

  std::erase_if(views_, [](const std::weak_ptr<AdView>& w) {
    auto v = w.lock();
    return !v || v->destroyed();
  });
  // Walks a copy, since a load handler may track a new view and reallocate views_. The destroyed
  // check is repeated because an earlier handler may have destroyed a later view.
  for (const auto& weak : std::vector<std::weak_ptr<AdView>>(views_)) {
    auto view = weak.lock();
    if (!view || view->destroyed() || !view->loading_) continue;
    const AdKindSettings& kind = view->IsBanner() ? settings_.banner : settings_.interstitial;
    if (!settings_.enabled || !kind.fill) continue;  // no fill: it never loads
    view->loadWaited_ += dt;
    if (view->loadWaited_ < kind.loadDelay) continue;
    // Both flags change before the handlers run, so a handler sees the load as complete and can
    // show the advert at once.
    view->loading_ = false;
    view->loaded_ = true;
    view->Loaded();
    view->OnAdLoaded.Raise(view.get());
  }

  for (Placement& p : placements_) {
    if (p.ready || !settings_.enabled || !KindOf(p.id).fill) continue;
    p.waited += dt;
    if (p.waited >= KindOf(p.id).loadDelay) p.ready = true;
  }

  // UpdateCover can end the advert, and the callback of that end can open another, so cover_ is
  // tested again below.
  if (cover_) {
    cover_->elapsed += dt;
    UpdateCover();
  }
  if (cover_) {
    // The keys belong to the advert: the back key closes it once it may be closed.
    InputSystem* input = runtime.GetSystem<InputSystem>();
    // The back key is read before the key events are consumed. They are consumed even while the
    // advert cannot be closed yet, so the press does not reach the game.
    bool back = input && input->GetKeyDown(KeyCode::ESCAPE);
    if (input) input->ConsumeKeyEvents();
    if (back && closeButtonShown()) Close();
  }
}

// ---- loading and banners ------------------------------------------------------------

void AdsSystem::Track(const std::shared_ptr<AdView>& view) {
  // Held weakly: tracking does not keep a view alive, and SampleInput drops the expired ones.
  views_.push_back(view);
}

// Resets only the wait; SampleInput counts it up just for views whose loading_ is set.
void AdsSystem::StartLoad(AdView& view) {
  view.loadWaited_ = 0;
}

// Brings the strip in line with visible(). A strip already up is kept as it is, so repeated calls
// build nothing twice.
void AdsSystem::RefreshBanner(BannerView& banner) {
  if (!banner.visible()) {
    if (banner.ui_.alive()) runtime_.Destroy(banner.ui_.get());
    banner.ui_.reset();
    return;
  }
  if (!banner.ui_.alive()) banner.ui_ = Ref<SceneObject>(BuildBanner(banner));
}

// A 320 x 50 point banner becomes 960 x 150 units. One of 468 x 60 would be 1404 x 180, so it
// shrinks to 1080 wide and about 138 high.
Vector2 AdsSystem::BannerSizeOnCanvas(const AdSize& adSize) {
  Vector2 size{adSize.fullWidth ? kReferenceWidth : adSize.width * kUnitsPerPoint,
               adSize.height * kUnitsPerPoint};
  if (size.x > kReferenceWidth) size = size * (kReferenceWidth / size.x);  // keeps its proportions
  return size;
}

// Screen pixels per canvas unit, taken from the tighter axis: a 540 x 960 view gives 0.5.
float AdsSystem::CanvasScale() {
  Viewport v = Camera::DesignViewport();
  return std::min(v.width / kReferenceWidth, v.height / kReferenceHeight);
}

SceneObject* AdsSystem::BuildBanner(BannerView& banner) {
  const Vector2 size = BannerSizeOnCanvas(banner.size());
  const bool top = banner.position() == AdPosition::TOP;
  // Serves as both anchors and as the pivot, which sets the strip flush against its edge and
  // centred across it.
  const Vector2 edge{0.5f, top ? 1.0f : 0.0f};

  SceneObject* root = Root(runtime_, "Advert " + banner.ToString(), kBannerCanvasOrder);
  SceneObject* strip = Node(runtime_, "Strip", root->transform(), edge, edge, edge, {0, 0}, size);
  Fill(strip, Hex("#FFF4CC"), ShapeKind::BOX, 0, true);
  auto* button = strip->AddComponent<Button>();
  button->shadow = false;
  // The listener holds the banner weakly, so its own UI does not keep it alive. shared_from_this
  // needs the banner to be owned by a shared_ptr already.
  std::weak_ptr<AdView> weak = banner.shared_from_this();
  button->AddListener([this, weak]() { pressed_.push_back(weak); });
  // The rim runs along the side facing the game: the bottom of a top banner, the top of a bottom
  // one.
  SceneObject* rim = Node(runtime_, "Rim", strip->transform(), {0, top ? 0.0f : 1.0f},
                          {1, top ? 0.0f : 1.0f}, {0.5f, 0.5f}, {0, 0}, {0, 6});
  Fill(rim, Hex("#F4B400"));
  const float badge = std::min(64.0f, size.y * 0.5f);
  Badge(runtime_, strip->transform(), {0, 0.5f}, {0, 0.5f}, {24, 0}, badge);
  // The offset and the negative width leave 36 units on the right and start the text 12 units past
  // the badge. With a badge height of 64, the badge ends at 126.4 and the text starts at 138.4.
  SceneObject* text = Node(runtime_, "Text", strip->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f},
                           {badge * 0.8f, 0}, {-(badge * 1.6f + 72), -12});
  Label(text, "Sample advert - banner " + std::string(banner.size().name),
        static_cast<int>(std::min(44.0f, size.y * 0.3f)), Hex("#22252B"), true);
  return root;
}

// A banner's strip goes only if visible() is already false by now. An interstitial matters here
// only while it is the advert on screen.
void AdsSystem::TakeDown(AdView& view) {
  if (auto* banner = dynamic_cast<BannerView*>(&view)) {
    RefreshBanner(*banner);
    return;
  }
  if (cover_ && !cover_->video && cover_->ad.lock().get() == &view) {
    // Destroyed while it covered the screen: it goes without a word.
    std::optional<Cover> gone = std::exchange(cover_, std::nullopt);
    if (gone->root.alive()) runtime_.Destroy(gone->root.get());
    runtime_.SetTimeScale(gone->heldTimeScale);
  }
}

// ---- the full-screen advert ---------------------------------------------------------

bool AdsSystem::ShowInterstitial(InterstitialAd& ad) {
  // Switched off, nothing shows, not even an advert loaded before.
  if (cover_ || !settings_.enabled || ad.destroyed() || !ad.IsLoaded()) return false;
  Cover cover;
  cover.ad = std::static_pointer_cast<InterstitialAd>(ad.shared_from_this());
  // For an interstitial the length counts only when adverts close by themselves; otherwise it
  // stays until closed.
  cover.length = settings_.interstitial.length;
  cover.closeDelay = settings_.interstitial.closeButtonDelay;
  BeginCover(std::move(cover));
  return true;
}

bool AdsSystem::IsShowing(const InterstitialAd& ad) const {
  return cover_ && !cover_->video && cover_->ad.lock().get() == &ad;
}

bool AdsSystem::IsReady(const std::string& placementId) const {
  const Placement* p = Find(placementId);
  return p && p->ready && settings_.enabled && KindOf(placementId).fill;
}

// A show that cannot start leaves cover_ alone and reports Failed from a later SampleInput, so the
// caller is not re-entered from its own call. One that starts reports through EndCover. An empty
// done is accepted.
void AdsSystem::ShowVideo(const std::string& placementId, std::function<void(ShowResult)> done) {
  Placement* p = Find(placementId);
  if (!p || cover_ || !IsReady(placementId) || KindOf(placementId).failOnShow) {
    if (done) pending_.push_back([done]() { done(ShowResult::Failed); });
    return;
  }
  Reload(*p);
  Cover cover;
  cover.video = true;
  cover.placement = placementId;
  cover.done = std::move(done);
  cover.length = KindOf(placementId).length;
  cover.closeDelay = KindOf(placementId).closeButtonDelay;
  BeginCover(std::move(cover));
}

void AdsSystem::BeginCover(Cover cover) {
  // The scale is saved before it is zeroed, since it is what the end of the advert puts back.
  cover.heldTimeScale = runtime_.timeScale();
  runtime_.SetTimeScale(0);
  cover_ = std::move(cover);
  if (cover_->video)
    BuildCover(*cover_, "VIDEO ADVERT",
               cover_->placement == kRewardedPlacement ? "Watch to the end for your reward"
                                                       : "A short video");
  else
    BuildCover(*cover_, "ADVERT", "A full-screen advert");
  // Run at once, so the veil's size, the close button and the countdown are right before the next
  // frame step.
  UpdateCover();
}

// Fills in the handles UpdateCover works through; those of the other kind stay empty. For an
// interstitial, cover.ad must still be alive, because it is dereferenced for the name and unit id.
void AdsSystem::BuildCover(Cover& cover, const std::string& title, const std::string& body) {
  Runtime& rt = runtime_;
  SceneObject* root = Root(
      rt, cover.video ? "Advert video " + cover.placement : "Advert " + cover.ad.lock()->ToString(),
      kCoverCanvasOrder);
  // Lets the veil be drawn over the bars outside the design view.
  root->GetComponent<Canvas>()->drawsOutsideView = true;
  cover.root = Ref<SceneObject>(root);
  Transform* r = root->transform();
  // The veil takes every press that no advert control takes.
  SceneObject* veil = Node(rt, "Veil", r, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Fill(veil, cover.video ? Hex("#101114") : Hex("#22252BF5"), ShapeKind::BOX, 0, true);
  cover.veil = Ref<SceneObject>(veil);

  if (cover.video) {
    SceneObject* screen = Centered(rt, "Video", r, {0, 80}, {1000, 562});
    Fill(screen, Hex("#4C6EF5"), ShapeKind::ROUNDED_BOX, 24);
    Fill(Centered(rt, "Play", screen->transform(), {10, 0}, {180, 180}), Color::White(),
         ShapeKind::PLAY);
    Badge(rt, screen->transform(), {0, 1}, {0, 1}, {24, -24}, 64);
    Label(Centered(rt, "Title", r, {0, 560}, {1000, 120}), title, 88, Color::White(), true);
    Label(Centered(rt, "Body", r, {0, -300}, {1000, 90}), body, 52, Hex("#D9D4C7"), false);
    SceneObject* bar = Centered(rt, "Progress", r, {0, -420}, {1000, 24});
    Fill(bar, Hex("#33363F"), ShapeKind::ROUNDED_BOX, 12);
    // Starts with no width: UpdateCover moves the right anchor to the played share, so 2 of 5
    // seconds fills 400 of the bar's 1000 units.
    SceneObject* fill =
        Node(rt, "Played", bar->transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Fill(fill, Hex("#F4B400"), ShapeKind::ROUNDED_BOX, 12);
    cover.progress = Ref<SceneObject>(fill);
    cover.countdown = Ref<Text>(
        Label(Centered(rt, "Remaining", r, {0, -500}, {400, 80}), "", 56, Color::White(), true));
  } else {
    SceneObject* panel = Centered(rt, "Panel", r, {0, 0}, {900, 1200});
    Fill(panel, Color::White(), ShapeKind::ROUNDED_BOX, 48);
    Transform* p = panel->transform();
    Badge(rt, p, {0, 1}, {0, 1}, {48, -48}, 72);
    SceneObject* art = Centered(rt, "Art", p, {0, 120}, {700, 520});
    Fill(art, Hex("#27B36A"), ShapeKind::ROUNDED_BOX, 36);
    Fill(Centered(rt, "Star", art->transform(), {0, 0}, {300, 300}), Hex("#F4B400"),
         ShapeKind::STAR);
    Label(Centered(rt, "Title", p, {0, -260}, {800, 110}), title, 88, Hex("#22252B"), true);
    Label(Centered(rt, "Body", p, {0, -370}, {800, 80}), body, 56, Hex("#22252B"), false);
    Label(Centered(rt, "Unit", p, {0, -470}, {800, 60}), cover.ad.lock()->adUnitId(), 36,
          Hex("#8A9099"), false);
  }

  const Vector2 corner{1, 1};
  SceneObject* close = Node(rt, "Close", r, corner, corner, corner, {-36, -36}, {132, 132});
  Fill(close, Hex("#33363F"), ShapeKind::ROUNDED_BOX, 36, true);
  close->AddComponent<Button>();
  close->GetComponent<Button>()->AddListener([this]() { Close(); });
  Fill(Centered(rt, "Cross", close->transform(), {0, 0}, {60, 60}), Color::White(),
       ShapeKind::CROSS);
  cover.closeButton = Ref<SceneObject>(close);
  // Shares the corner with the close button; the hint has text only while the button is hidden.
  SceneObject* hint = Node(rt, "CloseHint", r, corner, corner, corner, {-36, -36}, {480, 132});
  Label(hint, "", 44, Hex("#D9D4C7"), true, TextAnchor::MIDDLE_RIGHT);
  cover.closeHint = Ref<SceneObject>(hint);
}

// Needs cover_ to be set and may clear it, so callers must test it again afterwards. After
// EndCover it returns at once, because c then refers to an advert that is gone.
void AdsSystem::UpdateCover() {
  Cover& c = *cover_;
  // The canvas is the design view; the veil reaches past it over the whole window, the
  // bars beside (or above and below) the view included, whatever the window's shape.
  if (auto* veil = c.veil.alive() ? c.veil->GetComponent<RectTransform>() : nullptr) {
    // In a 1280 x 960 window with a 540 x 960 view the scale is 0.5, so the veil grows by 2560 -
    // 1080 = 1480 units across and by 0 in height.
    const float scale = CanvasScale();
    if (scale > 0)
      veil->sizeDelta = {std::max(0.0f, Screen::width() / scale - kReferenceWidth),
                         std::max(0.0f, Screen::height() / scale - kReferenceHeight)};
  }
  if (c.video && c.elapsed >= c.length) {
    EndCover(ShowResult::Finished);
    return;
  }
  if (!c.video && closesByItself_ && c.elapsed >= c.length) {
    EndCover(ShowResult::Finished);
    return;
  }
  // With a 2 second delay, at 0.5 seconds the button is hidden and the hint reads "Close in 0:02".
  // A delay of 0 allows closing from the start.
  const bool closable = c.elapsed >= c.closeDelay;
  if (c.closeButton.alive() && c.closeButton->activeSelf() != closable)
    c.closeButton->SetActive(closable);
  if (c.closeHint.alive()) {
    if (auto* hint = c.closeHint->GetComponent<Text>())
      hint->text = closable ? "" : "Close in " + Clock(c.closeDelay - c.elapsed);
  }
  if (c.progress.alive() && c.length > 0) {
    if (auto* rt = c.progress->GetComponent<RectTransform>())
      rt->anchorMax.x = std::clamp(c.elapsed / c.length, 0.0f, 1.0f);
  }
  if (c.countdown.alive()) c.countdown->text = Clock(c.length - c.elapsed);
}

// A 5 second video closed at 3 seconds is Skipped. For an interstitial the result goes unused,
// since EndCover raises OnAdClosed instead.
void AdsSystem::Close() {
  if (!cover_) return;
  EndCover(cover_->video && cover_->elapsed < cover_->length ? ShowResult::Skipped
                                                             : ShowResult::Finished);
}

void AdsSystem::EndCover(ShowResult result) {
  if (!cover_) return;
  // The advert is moved out and cover_ emptied before any callback, because a callback may show
  // the next advert and that is refused while cover_ is set.
  Cover c = std::move(*cover_);
  cover_.reset();
  if (c.root.alive()) runtime_.Destroy(c.root.get());
  // Must come before the callbacks too: an advert opened from one would otherwise save 0 as the
  // scale to return to, and the game would stay stopped.
  runtime_.SetTimeScale(c.heldTimeScale);
  if (c.video) {
    if (c.done) c.done(result);
    return;
  }
  if (auto ad = c.ad.lock(); ad && !ad->destroyed()) ad->OnAdClosed.Raise(ad.get());
}

}  // namespace engine::ads
