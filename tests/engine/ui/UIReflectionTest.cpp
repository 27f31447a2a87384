// UI components read from tour data by their field names.
#include <gtest/gtest.h>

#include "engine/assets/SceneBuilder.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/reflect/NamedContext.h"
#include "tests/support/UITest.h"

namespace {

using engine::Json;
using engine::Vector2;

// Reads JSON into live components through their registered type information. Whatever goes wrong
// is added to one list for the whole test, so a single comparison with an empty list covers all
// the reads before it.
class UIReflectionTest : public promenade::testing::UITest {
 protected:
  // References are {"$ref": name} among the given objects.
  template <class T>
  T& Read(T& component, const char* json, std::vector<engine::Object*> objects = {}) {
    // The lookup goes by the static type T, so callers must pass the component as its concrete
    // class, not as a base.
    const auto* info = engine::reflect::Registry::Instance().Of<T>();
    // Throwing ends the test with a reason, where going on would use a null pointer.
    if (!info) throw std::logic_error("not registered");
    promenade::testing::NamedContext context(problems, std::move(objects));
    info->ReadFields(component, Json::parse(json), context);
    // The context lives only as long as this call, so it has to be finished here, after the fields
    // are read and before the caller uses the component.
    context.Finish();
    return component;
  }
  engine::Problems problems;
};

TEST_F(UIReflectionTest, ComponentsReadTheirFieldsAndPropertiesFromTourData) {
  auto& rect = Rect("Panel", {0, 0}, {10, 10});
  Read(rect, R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20], "anchoredPosition": [0, 5],
                 "localRotation": [0, 0, 90]})");
  // With the anchors on opposite corners, sizeDelta is added to the parent's size: the canvas is
  // 800 x 600, so -20 each way leaves 780 x 580.
  EXPECT_EQ(rect.rect().size(), Vector2(780, 580));
  EXPECT_NEAR(rect.localEulerAngles().z, 90, 1e-3);

  auto& label = rect.gameObject().AddComponent<engine::ui::Text>();
  // Some of these land in plain members, such as alignment, and others are read back through
  // accessors, such as text(); the JSON names both kinds alike.
  Read(label, R"({"text": "Château", "fontSize": 24, "alignment": "MiddleCenter", "color": [1, 0, 0, 1],
                  "horizontalOverflow": "Overflow", "raycastTarget": false})");
  EXPECT_EQ(label.text(), "Château");
  EXPECT_EQ(label.fontSize(), 24);
  EXPECT_EQ(label.alignment, engine::ui::TextAnchor::MiddleCenter);
  EXPECT_EQ(label.color(), engine::Color::red());
  EXPECT_FALSE(label.raycastTarget);

  auto& slider = Rect("Slider", {0, 0}, {10, 10}).gameObject().AddComponent<engine::ui::Slider>();
  // 15 lies outside the default range, whose maximum is 1, so the value must not be held to the
  // range the slider had before this read.
  Read(slider, R"({"minValue": 10, "maxValue": 20, "value": 15, "direction": "BottomToTop", "interactable": false})");
  EXPECT_FLOAT_EQ(slider.value(), 15);
  EXPECT_EQ(slider.direction(), engine::ui::Slider::Direction::BottomToTop);
  EXPECT_FALSE(slider.interactable());

  auto& group = rect.gameObject().AddComponent<engine::ui::CanvasGroup>();
  Read(group, R"({"alpha": 0.25, "blocksRaycasts": false})");
  EXPECT_FLOAT_EQ(group.alpha(), 0.25f);
  EXPECT_FALSE(group.blocksRaycasts());

  auto& column = rect.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
  // The padding is a nested object that names just two of its sides.
  Read(column, R"({"spacing": 8, "padding": {"left": 4, "top": 2}, "childAlignment": "UpperCenter"})");
  EXPECT_FLOAT_EQ(column.spacing, 8);
  EXPECT_FLOAT_EQ(column.padding.left, 4);
  EXPECT_EQ(column.childAlignment, engine::ui::TextAnchor::UpperCenter);
  EXPECT_EQ(problems, engine::Problems{});
}

TEST_F(UIReflectionTest, ResponsesOfControlsCallWhatTheTourNames) {
  auto& ring = Graphic("Ring", {100, 100}, {40, 40});
  // The "$ref" values below look for these names among the objects handed to Read.
  ring.SetName("ring");
  auto& group = ring.gameObject().AddComponent<engine::ui::CanvasGroup>();
  group.SetName("group");
  auto& slider = Rect("Slider", {0, 0}, {10, 10}).gameObject().AddComponent<engine::ui::Slider>();
  // Without an "arg" the method gets the slider's own new value.
  Read(slider, R"({"onValueChanged": [{"target": {"$ref": "ring"}, "method": "SetFillAmount"}]})", {&ring});
  auto& button = Graphic("Hide", {50, 50}, {20, 20}).gameObject().AddComponent<engine::ui::Button>();
  // With an "arg" the method gets that fixed value, here 0.5, whenever the button is clicked.
  Read(button, R"({"onClick": [{"target": {"$ref": "group"}, "method": "SetAlpha", "arg": 0.5}]})", {&group});
  // Stops here on a failed read, since the actions below would then fail for a less obvious
  // reason.
  ASSERT_EQ(problems, engine::Problems{});

  slider.SetValue(0.25f);
  EXPECT_FLOAT_EQ(ring.fillAmount(), 0.25f);
  // The middle of the button. The ring covers 80 to 120 both ways, so it is not in the way of the
  // click.
  Click({50, 50});
  EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
}

TEST_F(UIReflectionTest, AUITreeBuiltFromSceneDataLaysOutAndTakesClicks) {
  promenade::testing::NamedContext context(problems, {});
  engine::SceneBuilder builder(world, context);
  // The tree is built below the canvas rectangle, so the menu's corner anchors stretch it over the
  // full 800 x 600.
  engine::GameObject* menu = builder.Build(Json::parse(R"({
    "name": "Menu",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"$class": "Image", "color": [1, 1, 1, 0.5]}, {"$class": "VerticalLayoutGroup",
                    "padding": {"top": 10}, "childForceExpandHeight": false}],
    "children": [{"name": "Visit", "rect": {"sizeDelta": [0, 40]},
                  "components": [{"$class": "Image"}, {"$class": "LayoutElement", "preferredHeight": 40},
                                 {"$class": "Button"}]}]
  })"), canvasRect);
  // The order matters: build, finish the context, then activate, so that components wake up with
  // their data complete.
  context.Finish();
  builder.Activate();
  ASSERT_EQ(problems, engine::Problems{});
  ASSERT_NE(menu, nullptr);
  auto* visit = menu->transform().Find("Visit")->GetComponent<engine::ui::Button>();
  ASSERT_NE(visit, nullptr);
  int clicks = 0;
  visit->onClick.AddListener([&] { ++clicks; });
  // y grows upwards from the bottom: 600 less the padding of 10 and half of the 40 pixel row is
  // 570, the middle of the button.
  Click({400, 600 - 10 - 20});  // the first row of the column, below the padding
  EXPECT_EQ(clicks, 1);
  // The row's own sizeDelta asks for a width of 0, so the 800 comes from the layout group. The
  // height stays at the preferred 40 because childForceExpandHeight is off.
  EXPECT_EQ(dynamic_cast<engine::ui::RectTransform&>(visit->transform()).rect().size(), Vector2(800, 40));
}

TEST_F(UIReflectionTest, AValueOfTheWrongKindIsReportedAtItsPath) {
  auto& slider = Rect("Slider", {0, 0}, {10, 10}).gameObject().AddComponent<engine::ui::Slider>();
  Read(slider, R"({"direction": "Sideways", "maxValue": "high"})");
  // Reading goes on after a bad value, so both are reported. The entries are indexed below, which
  // is why the count is asserted.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].path, "/direction");
  EXPECT_EQ(problems[1].path, "/maxValue");
  EXPECT_FLOAT_EQ(slider.maxValue(), 1) << "a bad value leaves the field as it was";
}

}  // namespace
