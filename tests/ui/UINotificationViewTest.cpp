// The notification view at a POI just reached: the POI's own response first,
// then exactly one event, the full-screen picture for the POIs the tour gives
// one (and the one built-in id) and the panorama for every other; clear errors
// instead of a crash when the scene leaves something out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/data/ContentVariable.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"
#include "src/data/SpriteVariable.h"
#include "src/ui/ResponseHolder.h"
#include "src/ui/UINotificationView.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;
using Lines = std::vector<std::string>;

// Sends everything that can happen to one list, raised: the responses of the holders, the two
// events and the change of the picture variable. Comparing that list checks order and count at
// once. The four POIs differ in setup: bridge has a binding only, square a binding and a picture,
// house a binding and the built-in id, and unbound nothing.
class UINotificationViewTest : public ViewTest {
 protected:
  UINotificationViewTest()
      : bridge(MakeContent("VAL_3_Pont", Type::POI)),
        house(MakeContent("VAL_8_Maison_Tisserand", Type::POI)),
        unbound(MakeContent("VAL_5_Halle", Type::POI)),
        square(MakeContent("VAL_6_Place", Type::POI)),
        view(HiddenView<UINotificationView>("Notification")) {
    view.closestPOIVariable = &closestPOI;
    view.showPanoramaEvent = &Listened(showPanorama, "panorama");
    view.showFullscreenSpriteEvent = &Listened(showFullscreenSprite, "full-screen picture");
    view._bindings = {{&bridge, &Holder("bridge response")},
                      {&house, &Holder("house response")},
                      {&square, &Holder("square response")}};
    view._fullscreenSprites = {{&square, &engraving}};
    view.fullscreenSpriteVariable = &picture;
    // The variable's change is recorded like an event, so a test can see that the picture is in
    // place before the full-screen event tells others to show it.
    picture.SetOnValueChanged(&Listened(pictureChanged, "picture set"));
    Step();
  }

  ResponseHolder& Holder(const std::string& name) {
    auto& holder = world.CreateGameObject(name).AddComponent<ResponseHolder>();
    holder.response.AddListener([this, name] { raised.push_back(name); });
    return holder;
  }
  void Reach(Content* poi) {
    // ShowAppropriateView takes the POI from the variable, so it must be set before the call. Null
    // is allowed and stands for no POI reached.
    closestPOI.SetValue(poi);
    view.ShowAppropriateView();
  }

  Content& bridge;
  Content& house;
  Content& unbound;
  Content& square;
  Sprite engraving{engine::Image(2, 1, 4)};
  SpriteVariable picture;
  Event showPanorama, showFullscreenSprite, pictureChanged;
  ContentVariable closestPOI;
  UINotificationView& view;
};

TEST_F(UINotificationViewTest, RunsThePOIsResponseThenRaisesExactlyOneEvent) {
  struct Case {
    Content* poi;
    Lines raised;
  };
  // The order of the cases matters, as they share one picture variable. It is still null at the
  // bridge, the square sets the engraving, and the house comes last to show that the built-in id
  // raises the full-screen event without touching that value.
  const std::vector<Case> cases = {
      {&bridge, {"bridge response", "panorama"}},
      {&square, {"square response", "picture set", "full-screen picture"}},
      {&house, {"house response", "full-screen picture"}},
  };
  for (const Case& c : cases) {
    raised.clear();
    Reach(c.poi);
    EXPECT_EQ(raised, c.raised) << c.poi->id;
    EXPECT_EQ(picture.Value().get(), c.poi == &bridge ? nullptr : &engraving)
        << "the tour's picture is set for its place, and left as it is for the built-in id";
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(UINotificationViewTest, APOIWithoutABindingIsReportedAndStillShown) {
  // The key stays in the map with a null holder, a different path from unbound, which has no key.
  // Both must end in the same warning and still raise the panorama event.
  view._bindings[&bridge] = nullptr;  // a holder the scene lost
  for (Content* poi : {&unbound, &bridge}) Reach(poi);
  EXPECT_EQ(raised, (Lines{"panorama", "panorama"}));
  EXPECT_EQ(log.Lines(engine::LogLevel::Warning),
            (Lines{"UINotificationView : POI VAL_5_Halle has no binding",
                   "UINotificationView : POI VAL_3_Pont has no binding"}));
}

TEST_F(UINotificationViewTest, MissingConfigurationIsAnErrorAndRaisesNothing) {
  struct Case {
    std::string name;
    bool variable;
    Content* poi;
    bool panoramaEvent;
    Lines errors;
    Lines raised;
  };
  // The error for an empty variable quotes the variable's name, so it needs a known one.
  closestPOI.SetName("closest-poi");
  // The last case tells where the checks stand: a missing variable or POI stops the view before
  // any response, while a missing event is noticed only after the bridge's response has run.
  const std::vector<Case> cases = {
      {"no variable", false, &bridge, true, {"UINotificationView : Closest POI Variable reference is required"}, {}},
      {"no POI", true, nullptr, true, {"UINotificationView : closest-poi holds no POI"}, {}},
      {"no event", true, &bridge, false, {"UINotificationView : Show Panorama Event reference is required"},
       {"bridge response"}},
  };
  for (const Case& c : cases) {
    log.Clear();
    raised.clear();
    // Both references are set again in each round, so what one case removes is back for the next.
    view.closestPOIVariable = c.variable ? &closestPOI : nullptr;
    view.showPanoramaEvent = c.panoramaEvent ? &showPanorama : nullptr;
    Reach(c.poi);
    EXPECT_EQ(log.Lines(engine::LogLevel::Error), c.errors) << c.name;
    EXPECT_EQ(raised, c.raised) << c.name;
  }
}

}  // namespace
}  // namespace promenade
