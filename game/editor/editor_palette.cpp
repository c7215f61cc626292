/*
 * Holds the fixed table of placeable elements and answers two look-ups on it, by kind id and by
 * prefab name. Both walk the table in order and hand out pointers into it. The table is built on
 * first use and not changed afterwards, so those pointers can be kept, as the editor panel's
 * callbacks do.
 */
#include "game/editor/editor_palette.hpp"

#include <algorithm>

namespace game {

const std::vector<PaletteKind>& Palette() {
  using S = ElementSizing;
  // A variant's index is its place in prefabs, variantNames and pairedPrefabs alike, so a new
  // variant needs an entry at the same place in each list its kind fills.
  static const std::vector<PaletteKind> kinds{
      {"wall", "Wall", {"Wall"}, {}, S::AREA, {1.6f, 0.25f}, {}},
      {"ball", "Ball", {"Ball"}, {}, S::FIXED, {0.6f, 0.6f}, {}},
      {"goal", "Goal", {"Goal"}, {}, S::FIXED, {1.3f, 1.1f}, {}},
      {"switch",
       "Gravity",
       {"GravitySwitchUp", "GravitySwitchDown", "GravitySwitchInvert"},
       {"Only up", "Only down", "Invert"},
       S::FIXED,
       {0.8f, 0.8f},
       {}},
      {"key", "Key", {"Key"}, {}, S::FIXED, {1.0f, 0.5f}, {}},
      {"solidkey", "Solid key", {"SolidKey"}, {}, S::FIXED, {0.9f, 0.5f}, {}},
      {"door", "Door", {"Door"}, {}, S::DOOR, {1.0f, 0.25f}, {}},
      {"gate",
       "Gates",
       {"InGateOrange", "InGateCyan", "InGatePink"},
       {"Orange", "Cyan", "Pink"},
       S::FIXED,
       {0.9f, 0.9f},
       {"OutGateOrange", "OutGateCyan", "OutGatePink"}},
      {"trigger",
       "Trigger",
       {"ShowTrigger", "HideTrigger"},
       {"Shows walls", "Hides walls"},
       S::FIXED,
       {0.8f, 0.8f},
       {}},
      {"shyWall",
       "Trigger wall",
       {"AppearingWall", "VanishingWall"},
       {"Hidden at start", "Shown at start"},
       S::LENGTH,
       {2.0f, 0.25f},
       {}},
      {"mover",
       "Mover",
       {"HorizontalMover", "VerticalMover"},
       {"Horizontal", "Vertical"},
       S::LENGTH,
       {1.5f, 0.25f},
       {}},
      {"spinner", "Spinner", {"Spinner"}, {}, S::LENGTH, {2.0f, 0.25f}, {}},
      {"jammed", "Jammed spin", {"DelayedSpinner"}, {}, S::LENGTH, {2.0f, 0.25f}, {}},
      {"noDraw", "No drawing", {"NoDrawingArea"}, {}, S::AREA, {2.0f, 1.2f}, {}},
  };
  return kinds;
}

// Returns null for an unknown id. An empty string matches no kind, which EditorPanel::ArmPlacing
// uses to disarm.
const PaletteKind* FindKind(const std::string& id) {
  for (auto& k : Palette())
    if (k.id == id) return &k;
  return nullptr;
}

// "OutGateCyan" gives the gate kind with variant 1 and paired true, "InGateCyan" the same with
// paired false. When nothing matches, the result is null and the outputs keep their old values.
const PaletteKind* KindOfPrefab(const std::string& prefab, int* variant, bool* paired) {
  for (auto& k : Palette()) {
    for (auto* list : {&k.prefabs, &k.pairedPrefabs}) {
      auto it = std::find(list->begin(), list->end(), prefab);
      if (it == list->end()) continue;
      if (variant) *variant = static_cast<int>(it - list->begin());
      if (paired) *paired = list == &k.pairedPrefabs;
      return &k;
    }
  }
  return nullptr;
}

}  // namespace game
