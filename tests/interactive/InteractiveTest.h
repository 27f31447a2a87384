#pragma once
// Helpers for the interactive elements' tests: a started panorama with a
// hotspot list, templates a pointer can hit, and a record of element events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "src/interactive/HotSpotManager.h"
#include "tests/viewer/ViewerTest.h"

namespace promenade::testing {

class InteractiveTest : public ViewerTest {
 protected:
  // The panorama with a hotspot list; started, so the list has its container.
  tavrel::hotspots::HotSpotManager& MakeHotSpots(engine::GameObject* defaultPrefab = nullptr) {
    auto& renderer = MakePanorama(false);
    auto& manager = renderer.gameObject().AddComponent<tavrel::hotspots::HotSpotManager>();
    if (defaultPrefab) manager.SetDefaultPrefab(defaultPrefab);
    Step();
    return manager;
  }

  // A template as a tour keeps it: inactive, outside the scene's live tree.
  engine::GameObject& Template(const std::string& name) {
    if (!_templates) _templates = &world.CreateGameObject("Templates", nullptr, false);
    auto& made = world.CreateGameObject(name, &_templates->transform());
    made.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.1f});
    return made;
  }

  // Writes "<tag>:<element title>" on every raise of the event.
  void Record(tavrel::elements::InteractiveElementEvent& event, const std::string& tag) {
    event.AddListener([this, tag](tavrel::elements::InteractiveElement* element) {
      events.push_back(tag + ":" + (element ? element->title() : "none"));
    });
  }

  std::vector<std::string> events;

 private:
  engine::GameObject* _templates = nullptr;
};

}  // namespace promenade::testing
