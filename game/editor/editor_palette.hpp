#pragma once
// The editor's palette: every kind of level element a player can place, each made of the
// game's own prefabs, with how it is sized and which of its fields the editor sets. A
// kind with variants (a switch's direction, a gate's colour, a trigger's show or hide)
// lists one prefab per variant; choosing a variant swaps the prefab and keeps the rest.
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace game {

enum class ElementSizing {
  FIXED,   // the prefab's own size
  LENGTH,  // a bar: its length changes, its thickness stays
  AREA,    // a box: both sides change
  DOOR,    // a door: its length is its scale (the closed length) along its direction
};

struct PaletteKind {
  std::string id;     // stable, used by tests and object names of the palette buttons
  std::string label;  // shown on the palette button
  std::vector<std::string> prefabs;       // variants; the first is placed
  std::vector<std::string> variantNames;  // shown for each variant
  ElementSizing sizing = ElementSizing::FIXED;
  engine::Vector2 size;  // the footprint (the placed size for resizable kinds)
  // For a gate: the out-gate prefab of each variant (placed with the in-gate, linked).
  std::vector<std::string> pairedPrefabs;
};

// Every kind, in palette order.
const std::vector<PaletteKind>& Palette();
const PaletteKind* FindKind(const std::string& id);
// The kind whose variants (or gate partners) include this prefab, and the variant index.
const PaletteKind* KindOfPrefab(const std::string& prefab, int* variant = nullptr,
                                bool* paired = nullptr);

}  // namespace game
