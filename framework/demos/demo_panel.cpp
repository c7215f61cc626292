/*
 * Reports on the scene manager demo in two ways: a log line from each panel's Subscription, and a
 * label rebuilt every frame from the manager's lists.
 */
#include "framework/demos/demo_panel.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/zo_scene_manager.hpp"

namespace framework {

void DemoPanel::Subscription() {
  ZoScene* panel = scene.get();
  engine::Log::Info(fmt::format("{} of {} is ready", sceneObject()->name,
                                panel ? panel->loadedScene : std::string("no panel")));
}

void PanelStatus::LateUpdate() {
  auto* label = GetComponent<engine::Text>();
  auto& manager = ZoSceneManager::instance;
  if (!label || !manager) return;
  std::string panels;
  for (const auto& panel : manager->loadedScenes) {
    // Membership in openingScenes alone decides the word: a loaded panel that is not listed there
    // reads "hidden".
    bool open = std::any_of(manager->openingScenes.begin(), manager->openingScenes.end(),
                            [&](auto& p) { return p == panel; });
    // Two panels give, for example, "A (1, shown) · B (2, hidden)"; the separator is left out
    // while the string is still empty.
    panels += fmt::format("{}{} ({}, {})", panels.empty() ? "" : " · ", panel->sceneObject()->name,
                          panel->canvasOrder, open ? "shown" : "hidden");
  }
  label->text = panels.empty() ? std::string("Loading the panels...") : panels;
}

}  // namespace framework
