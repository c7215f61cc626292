#pragma once
// The drawing manager: turns pointer strokes into physical bodies. Once the level-start
// event has come it reads the pointer every frame; a press outside any no-drawing area
// clones the stroke template into a kinematic body, every sample of the pointer object
// more than `verticesDistance` from the last point grows the line and the body's band
// outline, and the release gives the body its final outline, mass and mass centre and
// lets it fall on the layer "Drawing" (or throws it away when it is too short).
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics_material2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "game/state/color_data.hpp"

namespace game {

enum class overlapHandlingChoices : int { Follow_The_Edge = 0, Cut_After_Collision = 1, None = 2 };
enum class ColliderTypeChoices : int { Polygon_Collider = 0, Edge_Collider = 1 };

}  // namespace game

SCRIBBALL_ENUM_NAMES(game::overlapHandlingChoices, {"Follow_The_Edge", 0},
                     {"Cut_After_Collision", 1}, {"None", 2})
SCRIBBALL_ENUM_NAMES(game::ColliderTypeChoices, {"Polygon_Collider", 0}, {"Edge_Collider", 1})

namespace game {

class DrawingManager : public engine::Component {
  SCRIBBALL_TYPE(DrawingManager)

 public:
  static void Describe(engine::TypeBuilder<DrawingManager>& t);

  // ---- settings (scene data; several are fixed on the first frame) -------------------
  std::shared_ptr<ColorData> colorData;
  engine::Ref<engine::SceneObject> path;  // the stroke template
  std::shared_ptr<engine::Material> DrawVisible;
  engine::Color colorStart = engine::Color::White();
  engine::Color colorEnd = engine::Color::White();
  float widthStart = 0.14f;
  float widthEnd = 0.14f;
  std::shared_ptr<engine::PhysicsMaterial2D> material;
  engine::LayerMask layerMask;
  overlapHandlingChoices overlapHandling = overlapHandlingChoices::Follow_The_Edge;
  float verticesDistance = 0.1f;
  ColliderTypeChoices colliderType = ColliderTypeChoices::Polygon_Collider;
  bool fixedPosition = false;
  bool showMassCenter = false;
  int massCenterPrecision = 100;
  bool dynamicMass = true;
  float massScale = 1;
  float gravityScale = 1;

  // ---- working state -------------------------------------------------------------------
  engine::Ref<engine::SceneObject> mousePointer;
  engine::Ref<engine::SceneObject> clone;
  engine::Ref<engine::LineRenderer> pathLineRenderer;
  engine::Ref<engine::Rigidbody2D> pathRigidbody;
  engine::Ref<engine::PolygonCollider2D> pathPolygonCollider;
  std::vector<engine::Vector2> newVerticies;   // body points
  std::vector<engine::Vector2> newVerticies_;  // visible line points
  std::vector<engine::Vector2> newVerticies2;  // collider outline
  int posCount = 0;
  bool firstDown = false;
  bool isLevelStart = false;
  bool mouseHit = false;
  engine::Collider2D* hit = nullptr;  // latest cut probe result
  float colliderAngle = 0;
  engine::Vector2 centerOfMass;
  int centerOfMassCount = 0;

  static int cloneNumber;
  static bool canDraw;

  // ---- event handlers --------------------------------------------------------------------
  void onStartLevel() { isLevelStart = true; }
  void onFinishGame(int /*level*/) {
    isLevelStart = false;
    pressInWall_ = false;
  }
  void onGamOver() {
    isLevelStart = false;
    pressInWall_ = false;
  }
  void OnChangeColor(int colorIndex);

  // ---- the stroke ---------------------------------------------------------------------------
  void StartClone();
  // The closed band outline L(N-1)..L0, R0..R(N-1) of the body points.
  void BuildOutline();
  void FinishStroke();
  void CalculatesPrevCenterOfMassAndMass(float width);
  void DrawVisibleLine();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  // The band outline of points with widths from widthStart to widthEnd (used by
  // BuildOutline; public for the benchmarks and tests).
  static void MakeOutline(const std::vector<engine::Vector2>& points, float widthStart,
                          float widthEnd, std::vector<engine::Vector2>& outline,
                          float* lastAngle = nullptr);

  static void ResetForTests() {
    cloneNumber = 0;
    canDraw = true;
  }

 private:
  void UpdateOutline();
  engine::Vector3 PointerWorld() const;
  void PlacePointer(engine::SceneObject& pointer, engine::Vector3 at);
  void BeginStroke(engine::SceneObject& pointer, engine::Vector3 at);
  // Whether the solid pointer would stand inside something it cannot enter.
  bool InWall(engine::Vector2 point) const;
  // Where the finger, going from `inside` a wall to `outside`, first leaves it, moved on
  // by the pointer's radius (not past the finger) so the pointer starts clear of it.
  engine::Vector2 WallExit(engine::Vector2 inside, engine::Vector2 outside) const;
  bool subscribed_ = false;
  // A press landed inside a wall: the stroke waits for the finger to come out of it.
  bool pressInWall_ = false;
  engine::Vector2 lastInWall_;
};

}  // namespace game
