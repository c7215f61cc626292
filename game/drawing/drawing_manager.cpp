/*
 * Turns presses, drags and releases into scribble bodies. FixedUpdate pulls a physical pointer
 * object toward the finger through its target joint, and Update samples where that object really
 * got to, so a wall can hold the line back. Update handles press, hold and release in that order:
 * BeginStroke clones the template, DrawVisibleLine adds points and FinishStroke hands the body to
 * physics. These steps share the current clone, the references to its components and three point
 * lists, which StartClone resets for the new stroke. Update and FixedUpdate do nothing until the
 * level-start event sets isLevelStart.
 */
#include "game/drawing/drawing_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/layers.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/target_joint2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/events/event_manager.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/static_data.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

// Shared by all managers and set back to 0 in Start. StartClone counts it up and FinishStroke
// takes one off for a discarded stroke, so the next stroke gets the same name again.
int DrawingManager::cloneNumber = 0;
bool DrawingManager::canDraw = true;

void DrawingManager::Describe(engine::TypeBuilder<DrawingManager>& t) {
  t.Field("colorData", &DrawingManager::colorData)
      .Field("path", &DrawingManager::path)
      .Field("DrawVisible", &DrawingManager::DrawVisible)
      .Field("colorStart", &DrawingManager::colorStart)
      .Field("colorEnd", &DrawingManager::colorEnd)
      .Field("widthStart", &DrawingManager::widthStart)
      .Field("widthEnd", &DrawingManager::widthEnd)
      .Field("material", &DrawingManager::material)
      .Field("layerMask", &DrawingManager::layerMask)
      .Field("overlapHandling", &DrawingManager::overlapHandling)
      .Field("verticesDistance", &DrawingManager::verticesDistance)
      .Field("colliderType", &DrawingManager::colliderType)
      .Field("fixedPosition", &DrawingManager::fixedPosition)
      .Field("showMassCenter", &DrawingManager::showMassCenter)
      .Field("massCenterPrecision", &DrawingManager::massCenterPrecision)
      .Field("dynamicMass", &DrawingManager::dynamicMass)
      .Field("massScale", &DrawingManager::massScale)
      .Field("gravityScale", &DrawingManager::gravityScale);
}

void DrawingManager::Awake() {
  EventManager::onStartLevel.Subscribe(this, &DrawingManager::onStartLevel);
  EventManager::onFinishedLevel.Subscribe(this, &DrawingManager::onFinishGame);
  EventManager::onGameOver.Subscribe(this, &DrawingManager::onGamOver);
  EventManager::onColorChange.Subscribe(this, &DrawingManager::OnChangeColor);
  subscribed_ = true;
  // The event only reports later changes, so the saved colour is applied once here; without a
  // saved key the index is 0.
  OnChangeColor(engine::Settings::GetInt(GameManager::kColorKey, 0));
}

void DrawingManager::OnDestroy() {
  // The flag keeps this from unsubscribing when Awake did not run. The events are static and
  // outlive the component, so a handler left subscribed would be called on a destroyed object.
  if (!subscribed_) return;
  EventManager::onStartLevel.Unsubscribe(this, &DrawingManager::onStartLevel);
  EventManager::onFinishedLevel.Unsubscribe(this, &DrawingManager::onFinishGame);
  EventManager::onGameOver.Unsubscribe(this, &DrawingManager::onGamOver);
  EventManager::onColorChange.Unsubscribe(this, &DrawingManager::OnChangeColor);
  subscribed_ = false;
}

void DrawingManager::OnChangeColor(int colorIndex) {
  // A stored index outside the palette falls back to colour 0 (ColorData::ColorAt).
  if (DrawVisible && colorData) DrawVisible->color = colorData->ColorAt(colorIndex);
}

void DrawingManager::Start() {
  firstDown = false;
  canDraw = true;
  int onDraw = engine::Layers::NameToLayer("OnDraw");
  if (onDraw >= 0) engine::Physics2D::IgnoreLayerCollision(onDraw, onDraw, true);
  mousePointer = engine::Ref<engine::SceneObject>(engine::Find("MousePointer"));
  cloneNumber = 0;
  // From here to gravityScale, fixed values replace what the scene data put in these fields: a
  // scene value of 0.2 for verticesDistance lasts only until this line.
  verticesDistance = 0.1f;
  colliderType = ColliderTypeChoices::Polygon_Collider;
  fixedPosition = false;
  showMassCenter = false;
  massCenterPrecision = 100;
  dynamicMass = true;
  massScale = 1;
  gravityScale = 1;
  if (path.alive()) {
    if (auto* line = path->GetComponent<engine::LineRenderer>()) {
      pathLineRenderer = engine::Ref<engine::LineRenderer>(line);
      // Local space lets the line move with its body once that falls. StartClone sets only colours
      // and widths again, so a clone depends on the template for this flag and the material.
      line->useWorldSpace = false;
      line->sharedMaterial = DrawVisible;
      line->startColor = colorStart;
      line->endColor = colorEnd;
      line->startWidth = widthStart;
      line->endWidth = widthEnd;
    }
  }
  posCount = 0;
}

// Gives the finger's place in world units on the plane z = 0. Without a main camera the raw screen
// coordinates come back unchanged.
Vector3 DrawingManager::PointerWorld() const {
  engine::Camera* cam = engine::Camera::main();
  Vector3 screen = engine::Input::mousePosition();
  if (!cam) return {screen.x, screen.y, 0};
  Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {w.x, w.y, 0};
}

void DrawingManager::PlacePointer(engine::SceneObject& pointer, Vector3 at) {
  // The body starts the stroke at rest exactly under the pointer: with the velocity it
  // had while catching up from where it rested, it would draw a tail first.
  pointer.transform()->SetPosition(at);
  if (auto* body = pointer.GetComponent<engine::Rigidbody2D>()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
  // The joint's target has to move along with the body; otherwise the joint would pull the pointer
  // back toward its old target at the next physics step.
  if (auto* joint = pointer.GetComponent<engine::TargetJoint2D>()) joint->SetTarget(at.xy());
}

// Moves only the joint's target, in step with physics, and leaves the body to follow. Setting the
// position directly would carry a solid pointer through walls.
void DrawingManager::FixedUpdate() {
  if (!isLevelStart || !mousePointer.alive()) return;
  if (auto* joint = mousePointer->GetComponent<engine::TargetJoint2D>())
    joint->SetTarget(PointerWorld().xy());
}

// The three blocks run in a fixed order, so a press and a release reported in the same frame still
// begin and finish a stroke. That stroke has a single point, and FinishStroke throws it away.
void DrawingManager::Update() {
  if (!isLevelStart) return;
  engine::SceneObject* pointer = mousePointer.get();
  if (overlapHandling == overlapHandlingChoices::Cut_After_Collision && pointer)
    hit = engine::Physics2D::OverlapPoint(pointer->transform()->position().xy(), layerMask);

  if (engine::Input::GetMouseButtonDown(0)) {
    canDraw = true;
    pressInWall_ = false;
    // A press in a no-drawing area leaves firstDown false, so dragging out of the area with the
    // button held starts nothing.
    if (StaticData::TouchInArea == 0 && pointer) {
      Vector3 at = PointerWorld();
      // A solid pointer placed inside a wall would be pushed out onto its surface and
      // slide along it after the finger, drawing a hook on the wall: the stroke waits.
      if (overlapHandling == overlapHandlingChoices::Follow_The_Edge && InWall(at.xy())) {
        pressInWall_ = true;
        lastInWall_ = at.xy();
      } else {
        BeginStroke(*pointer, at);
      }
    }
    centerOfMassCount = 0;
    centerOfMass = {0, 0};
  }

  if (engine::Input::GetMouseButton(0)) {
    // While the stroke waits, each held frame stores the newest finger position that is still in
    // the wall. The first free position then gives WallExit one point on each side of the edge.
    if (pressInWall_ && pointer) {
      Vector2 finger = PointerWorld().xy();
      if (InWall(finger)) {
        lastInWall_ = finger;
      } else {
        pressInWall_ = false;
        // Coming out of a wall into a no-drawing area starts nothing, as a press there.
        if (StaticData::TouchInArea == 0) {
          Vector2 start = WallExit(lastInWall_, finger);
          BeginStroke(*pointer, {start.x, start.y, 0});
        }
      }
    }
    // Once set, mouseHit stays set until the release. The visible line goes on growing, but the
    // body gets no more points, and FinishStroke cuts the line back to the body's points.
    if (hit) mouseHit = true;
    if (firstDown) DrawVisibleLine();
  }

  if (engine::Input::GetMouseButtonUp(0)) {
    if (pointer)
      if (auto* circle = pointer->GetComponent<engine::CircleCollider2D>())
        circle->SetIsTrigger(true);
    mouseHit = false;
    pressInWall_ = false;
    // The test matters because clone still refers to the previous stroke after a release: without
    // it, a press that started nothing would finish that old stroke a second time.
    if (firstDown) FinishStroke();
    firstDown = false;
  }
}

// PlacePointer must come first, because StartClone takes the first point of the stroke from the
// pointer's position. The circle turns solid only after the pointer has been moved.
void DrawingManager::BeginStroke(engine::SceneObject& pointer, Vector3 at) {
  PlacePointer(pointer, at);
  auto* circle = pointer.GetComponent<engine::CircleCollider2D>();
  if (overlapHandling == overlapHandlingChoices::Follow_The_Edge && circle)
    circle->SetIsTrigger(false);
  // WallExit multiplies the circle's radius by the same widthEnd, so the two must change together.
  // With a radius of 0.5 and a width of 0.14 the pointer reaches 0.07 from its centre.
  pointer.transform()->localScale = {widthEnd, widthEnd, widthEnd};
  firstDown = true;
  StartClone();
}

bool DrawingManager::InWall(Vector2 point) const {
  const engine::SceneObject* pointer = mousePointer.get();
  if (!pointer) return false;
  int mask = 0;
  // Sets bit n when the pointer's layer collides with layer n. If it collides only with layers 0
  // and 3, the mask is 1 + 8 = 9. Triggers and the pointer's own collider are left out below.
  for (int layer = 0; layer < 32; ++layer)
    if (!engine::Physics2D::GetIgnoreLayerCollision(pointer->layer, layer)) mask |= 1 << layer;
  engine::PhysicsWorld* world = engine::Physics2D::world();
  if (!world) return false;
  for (engine::Collider2D* c : world->OverlapPointAll(point, mask))
    if (c && !c->isTrigger() && c->sceneObject() != pointer) return true;
  return false;
}

Vector2 DrawingManager::WallExit(Vector2 inside, Vector2 outside) const {
  // The wall's edge lies between the two samples; halving the gap finds it to well
  // under a hundredth of a unit.
  Vector2 in = inside, out = outside;
  // Throughout the loop `in` stays inside the wall and `out` stays clear of it. Twenty halvings
  // shrink a gap of 1 unit to about a millionth.
  for (int i = 0; i < 20; ++i) {
    Vector2 mid = in + (out - in) * 0.5f;
    (InWall(mid) ? in : out) = mid;
  }
  float radius = 0;
  if (const engine::SceneObject* pointer = mousePointer.get())
    if (auto* circle = pointer->GetComponent<engine::CircleCollider2D>())
      radius = circle->radius() * widthEnd;
  Vector2 ahead = outside - out;
  float left = ahead.Magnitude();
  if (left <= 1e-6f) return out;
  // With the edge at x = 1.0, a radius of 0.07 and the finger at 1.3, the start is 1.07. With the
  // finger at 1.03 the smaller distance wins and the stroke starts at the finger itself.
  return out + ahead * (std::min(radius, left) / left);
}

void DrawingManager::DrawVisibleLine() {
  if (!mousePointer.alive() || !clone.alive() || newVerticies_.empty()) return;
  // posCount names the newest visible point; it can only disagree with the list if
  // something else wrote it, and then the list decides.
  if (posCount < 0 || static_cast<size_t>(posCount) + 1 != newVerticies_.size())
    posCount = static_cast<int>(newVerticies_.size()) - 1;
  Vector3 pointer = mousePointer->transform()->position();
  Vector2 p = pointer.xy();
  Vector2 q = newVerticies_[static_cast<size_t>(posCount)];
  // The stored point is relative to the clone and p is in world space; they compare directly
  // because StartClone puts the clone at the origin. One call adds at most one point, so a jump of
  // 0.35 gives one long segment and not three short ones.
  if (Vector2::Distance(p, q) <= verticesDistance) return;
  posCount += 1;
  engine::Camera* cam = engine::Camera::main();
  Vector3 camPos = cam ? cam->transform()->position() : Vector3{};
  if (pathLineRenderer.alive()) {
    pathLineRenderer->SetPositionCount(posCount + 1);
    pathLineRenderer->SetPosition(posCount, pointer - camPos);
  }
  Vector2 point = p - clone->transform()->position().xy();
  newVerticies_.push_back(point);
  if (!mouseHit) {
    newVerticies.push_back(point);
    UpdateOutline();
  }
}

void DrawingManager::StartClone() {
  if (!path.alive() || !mousePointer.alive()) return;
  Vector3 at = mousePointer->transform()->position();
  engine::SceneObject* body = engine::Runtime::Current()->Instantiate(*path.get());
  body->transform()->SetPosition(at);
  body->transform()->SetRotation(0);
  body->name = "Drawing" + std::to_string(cloneNumber);
  body->transform()->SetParent(transform(), true);
  cloneNumber += 1;
  clone = engine::Ref<engine::SceneObject>(body);

  pathLineRenderer = engine::Ref<engine::LineRenderer>(body->GetComponent<engine::LineRenderer>());
  pathRigidbody = engine::Ref<engine::Rigidbody2D>(body->GetComponent<engine::Rigidbody2D>());
  if (pathRigidbody.alive()) {
    // Kinematic while it is being drawn, so that gravity does not move the unfinished body;
    // FinishStroke turns this off.
    pathRigidbody->SetIsKinematic(true);
    pathRigidbody->SetGravityScale(gravityScale);
  }
  // With the body at the origin, a point relative to it equals its world position: a press at
  // (1.2, 3) gives the first point (1.2, 3).
  body->transform()->SetPosition({0, 0, 0});
  body->transform()->SetRotation(0);
  if (pathRigidbody.alive()) pathRigidbody->SetCenterOfMass({0, 0});

  engine::Camera* cam = engine::Camera::main();
  Vector3 camPos = cam ? cam->transform()->position() : Vector3{};
  if (pathLineRenderer.alive()) {
    pathLineRenderer->startColor = colorStart;
    pathLineRenderer->endColor = colorEnd;
    pathLineRenderer->startWidth = widthStart;
    pathLineRenderer->endWidth = widthEnd;
  }
  newVerticies.clear();
  newVerticies_.clear();
  newVerticies2.clear();
  if (pathLineRenderer.alive()) {
    pathLineRenderer->SetPositionCount(1);
    pathLineRenderer->SetPosition(0, at - camPos);
  }
  Vector2 p0 = at.xy() - body->transform()->position().xy();
  newVerticies.push_back(p0);
  newVerticies_.push_back(p0);
  // A stroke frozen by the end of the last level start left its count behind.
  posCount = 0;

  if (auto* edge = body->GetComponent<engine::EdgeCollider2D>()) engine::Destroy(edge);
  pathPolygonCollider =
      engine::Ref<engine::PolygonCollider2D>(body->GetComponent<engine::PolygonCollider2D>());
  // Emptied so that the template's own shape does not collide before UpdateOutline has two points
  // to build from.
  if (pathPolygonCollider.alive()) pathPolygonCollider->SetPoints({});
  // The template sits inactive in the scene; its clones come to life here.
  body->SetActive(true);
}

// Offsets each point to both sides along the normal of the segment that follows it. For (0, 0) and
// (1, 0) with width 0.14 the angle is 270 degrees and the normal (0, -1), so the outline is (1,
// 0.07), (0, 0.07), (0, -0.07), (1, -0.07).
void DrawingManager::MakeOutline(const std::vector<Vector2>& points, float wStart, float wEnd,
                                 std::vector<Vector2>& outline, float* lastAngle) {
  size_t n = points.size();
  outline.assign(2 * n, Vector2{});
  float angle = 0;
  for (size_t i = 0; i < n; ++i) {
    // The last point has no segment after it and keeps the angle of the one before; a single point
    // keeps angle 0.
    if (i + 1 < n)
      angle = std::atan2(points[i].y - points[i + 1].y, points[i].x - points[i + 1].x) +
              3.14159265358979323846f / 2;
    Vector2 normal{std::cos(angle), std::sin(angle)};
    float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    float w = wStart + (wEnd - wStart) * t;
    // Left side runs from the last point back to the first, then the right side forward.
    outline[n - 1 - i] = points[i] - normal * (w / 2);
    outline[n + i] = points[i] + normal * (w / 2);
  }
  if (lastAngle) *lastAngle = angle;
}

void DrawingManager::BuildOutline() {
  MakeOutline(newVerticies, widthStart, widthEnd, newVerticies2, &colliderAngle);
}

void DrawingManager::UpdateOutline() {
  if (newVerticies.size() < 2) return;
  BuildOutline();
  if (pathPolygonCollider.alive()) {
    pathPolygonCollider->SetPoints(newVerticies2);
    pathPolygonCollider->SetSharedMaterial(material);
  }
}

void DrawingManager::FinishStroke() {
  size_t n = newVerticies.size();
  // A tap that did not move beyond verticesDistance has one point, and zero widths would give an
  // outline without area. Both are discarded.
  if (n < 2 || (widthStart == 0 && widthEnd == 0)) {
    posCount = 0;
    cloneNumber -= 1;
    if (clone.alive()) engine::Destroy(clone.get());
    return;
  }
  BuildOutline();
  if (pathPolygonCollider.alive()) {
    pathPolygonCollider->SetPoints(newVerticies2);
    pathPolygonCollider->SetSharedMaterial(material);
  }
  // Passes the number of body points, which is added to the body's mass: a mass of 1 and 12 points
  // give 13 before massScale.
  CalculatesPrevCenterOfMassAndMass(static_cast<float>(n));
  if (pathRigidbody.alive()) {
    if (dynamicMass) pathRigidbody->SetMass(massScale * pathRigidbody->mass());
    // The count cannot be zero here: there are at least two points, and with the precision Start
    // sets, each segment adds at least one sample.
    centerOfMass = centerOfMass / static_cast<float>(centerOfMassCount);
    pathRigidbody->SetCenterOfMass(centerOfMass);
  }
  if (clone.alive()) {
    int drawing = engine::Layers::NameToLayer("Drawing");
    if (drawing >= 0) clone->layer = drawing;
    clone->tag = "DynamicScribble";
  }
  // Rewrites the line from the body points. This drops visible points added after a cut, say 30
  // down to 18, and the camera offset used while drawing.
  if (pathLineRenderer.alive()) {
    pathLineRenderer->SetPositionCount(static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      pathLineRenderer->SetPosition(static_cast<int>(i), {newVerticies[i].x, newVerticies[i].y, 0});
  }
  // Comes last, so the body starts to move only with its final outline, mass, mass centre and
  // layer. With fixedPosition it stays where it was drawn.
  if (pathRigidbody.alive() && !fixedPosition) pathRigidbody->SetIsKinematic(false);
  posCount = 0;
}

// Weights each segment's midpoint by its length by adding it once per step. At precision 100, a
// segment of 0.125 gives 12.5 and is added 13 times, one of 0.5 is added 51 times. The sums start
// from zero because Update clears them on the press.
void DrawingManager::CalculatesPrevCenterOfMassAndMass(float width) {
  for (size_t i = 0; i + 1 < newVerticies.size(); ++i) {
    Vector2 a = newVerticies[i], b = newVerticies[i + 1];
    float s = Vector2::Distance(a, b) * static_cast<float>(massCenterPrecision);
    Vector2 mid = a + (b - a) * 0.5f;
    for (int j = 0; static_cast<float>(j) <= s; ++j) {
      centerOfMass += mid;
      centerOfMassCount += 1;
    }
  }
  if (dynamicMass && pathRigidbody.alive()) pathRigidbody->SetMass(pathRigidbody->mass() + width);
}

}  // namespace game
