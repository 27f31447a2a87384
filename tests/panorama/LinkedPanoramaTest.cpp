/*
 * Tests that a panorama's links appear as arrows and that following one swaps the view inside the
 * same panorama object. StartWithArrows makes two views linked to each other, chooses a point of
 * interest that shows the first and waits out the fade; tests then act and compare the display's
 * panorama and arrows. The last test leaves out the arrow list and offers a linked view without
 * faces, and both cases log an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/PointerEventData.h"
#include "src/interactive/DirectionInstance.h"
#include "src/interactive/DirectionManager.h"
#include "src/panorama/ShowLinkedPanorama.h"
#include "tests/panorama/PanoramaTestWorld.h"

namespace promenade {
namespace {

using Lines = std::vector<std::string>;

class LinkedPanoramaTest : public testing::PanoramaTestWorld {
 protected:
  // Two views of one place, each linked to the other; the display shows the first.
  void StartWithArrows() {
    Start();
    panorama->SetActive(true);  // the arrow list starts with the scene, as in a tour
    arrows = &panorama->AddComponent<tavrel::directions::DirectionManager>();
    engine::GameObject& arrow = world.CreateGameObject("Arrow", &templates->transform());
    arrow.AddComponent<engine::BoxCollider>();
    arrows->SetDefaultPrefab(&arrow);
    nave = &MakePanorama({FaceSet("nave", {&MakeHotspot("altar", 0, 10)})}, false);
    porch = &MakePanorama({FaceSet("porch", {&MakeHotspot("door", 90, 0)})}, false);
    // The links are filled in only now because each one points at the other panorama, so both must
    // exist first. The empty title of the second link is what appears as "Direction 1" in the test
    // below.
    nave->links = {{180, porch, "Porch", nullptr, nullptr}};
    porch->links = {{0, nave, "", nullptr, nullptr}};
    Choose(MakePOI("church", nave));
    // Runs just past the fade, so the tests see the settled view and not one in transition.
    StepSeconds(kFade + 0.05f);
  }
  Lines Arrows() const {
    Lines names;
    for (const auto& arrow : arrows->items())
      names.push_back(arrow->title() + "@" + std::to_string(static_cast<int>(arrow->pan())));
    // The cast drops the fraction of the pan, so an arrow titled Porch at 180 degrees reads
    // Porch@180.
    return names;
  }
  // The index must be that of an existing arrow. The result is null when the arrow has no instance
  // or its instance lacks the action.
  ShowLinkedPanorama* ActionOf(int index) const {
    auto* instance = (*arrows)[index]->instance();
    return instance ? instance->GetComponent<ShowLinkedPanorama>() : nullptr;
  }

  tavrel::directions::DirectionManager* arrows = nullptr;
  Panorama* nave = nullptr;
  Panorama* porch = nullptr;
};

TEST_F(LinkedPanoramaTest, ALinkIsAnArrowThatShowsTheLinkedViewInPlace) {
  StartWithArrows();
  EXPECT_EQ(Arrows(), Lines{"Porch@180"});
  ShowLinkedPanorama* action = ActionOf(0);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->panorama.get(), porch);
  // Turns the view away from its starting direction, so the pan check after the click shows that
  // the swap keeps it.
  display->pano()->LookAt(30, 5);

  engine::ui::PointerEventData click;
  (*arrows)[0]->instance()->OnPointerClick(click);
  EXPECT_EQ(display->currentPanorama(), porch);
  EXPECT_EQ(MainTextures(), Faces("porch"));
  EXPECT_EQ(BoundHotspots(), Lines{"door"});
  EXPECT_EQ(Arrows(), Lines{"Direction 1@0"}) << "the linked view's own arrows";
  EXPECT_TRUE(panorama->activeSelf()) << "the same panorama object, shown throughout";
  EXPECT_FLOAT_EQ(display->pano()->pan(), 30);

  // The arrow list was rebuilt by the swap, so index 0 is now the arrow leading back. It is
  // invoked directly here, without a pointer click.
  ActionOf(0)->Invoke((*arrows)[0]);
  EXPECT_EQ(display->currentPanorama(), nave);
  EXPECT_EQ(log.Lines(engine::LogLevel::Error), Lines{});
}

TEST_F(LinkedPanoramaTest, AnotherPointOfInterestReplacesTheArrows) {
  StartWithArrows();
  Choose(MakePOI("square", &MakePanorama({FaceSet("square")}, false)));
  // The new view has no links, so the arrows of the one before must be gone.
  EXPECT_EQ(Arrows(), Lines{});
}

TEST_F(LinkedPanoramaTest, LinksNeedAnArrowListAndLinkedViewsNeedFaces) {
  // Plain Start adds no DirectionManager, so choosing a view with a link logs the first of the two
  // errors. The call with the faceless view logs the second and leaves the current view in place.
  Start();
  Panorama& empty = MakePanorama({}, false);
  Panorama& linked = MakePanorama({FaceSet("hall")}, false);
  linked.links = {{90, &empty, "Nowhere", nullptr, nullptr}};
  Choose(MakePOI("hall", &linked));
  display->ShowLinkedPanorama(&empty);
  EXPECT_EQ(display->currentPanorama(), &linked);
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            (Lines{"Panorama : Tavrel GameObject doesn't have a DirectionManager component",
                   "Panorama : a linked panorama must have a face set"}));
}

}  // namespace
}  // namespace promenade
