#pragma once
// A UI World for the views: an overlay canvas, the pointer-event system, a
// localization asset offering French and English, and builders for views,
// contents and entry templates. Contents and groups live as long as the test.
#include <deque>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/data/Content.h"
#include "src/data/ContentGroup.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"
#include "src/data/Localization.h"
#include "src/ui/UIContentEntry.h"
#include "src/ui/UIView.h"
#include "tests/support/UITest.h"

namespace promenade::testing {

class ViewTest : public UITest {
 protected:
  using Type = Content::ContentType;
  using Language = Localization::Language;

  ViewTest() {
    localization._availableLanguages = {Language::FRENCH, Language::ENGLISH};
    engine::AssetStore::Of(world).AddRunTime(localization);
    templates = &world.CreateGameObject("Templates", nullptr, false);
  }

  // A view filling the canvas, laid out hidden as a scene lays out a FADE
  // view: its fading group at alpha 0, neither interactable nor blocking rays.
  template <class View>
  View& HiddenView(const std::string& name) {
    engine::GameObject& object = Stretched(name, *canvasRect).gameObject();
    auto& group = object.AddComponent<engine::ui::CanvasGroup>();
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    return object.AddComponent<View>();
  }

  Content& MakeContent(const std::string& id, Type type, const std::string& title = "") {
    Content& content = contents.emplace_back();
    content.id = id;
    content.type = type;
    content._localizedTitle.SetDefault(title.empty() ? id : title);
    return content;
  }
  ContentGroup& MakeGroup(const std::vector<Content*>& members) {
    ContentGroup& group = groups.emplace_back();
    for (Content* content : members) group._contentList.emplace_back(content);
    return group;
  }

  // An entry template, kept under an inactive root: a clickable picture with
  // its UIContentEntry on the root, a title label below it and a check mark,
  // off until the entry's content is seen.
  engine::GameObject& EntryTemplate(const std::string& name) {
    engine::GameObject& root = Rect(name, {0, 0}, {300, 40}, &templates->transform()).gameObject();
    root.AddComponent<engine::ui::Image>();
    auto& entry = root.AddComponent<UIContentEntry>();
    Rect("Title", {150, 20}, {260, 40}, &root.transform()).gameObject().AddComponent<engine::ui::Text>();
    engine::GameObject& check = Rect("Check", {290, 20}, {20, 20}, &root.transform()).gameObject();
    check.SetActive(false);
    entry._ifSeen.AddPersistentCall(check, "SetActive", true);
    return root;
  }
  static std::string TitleOf(const engine::GameObject& entry) {
    return entry.GetComponentInChildren<engine::ui::Text>(true)->text();
  }
  static Content* ContentOf(const engine::GameObject& entry) {
    return entry.GetComponent<UIContentEntry>()->attachedContent.get();
  }
  static bool IsChecked(const engine::GameObject& entry) {
    return entry.transform().Find("Check")->gameObject().activeSelf();
  }

  // The event, with a listener that adds the name to `raised` each time it runs.
  Event& Listened(Event& event, const std::string& name) {
    auto& listener = world.CreateGameObject(name, nullptr, false).AddComponent<EventListener>();
    listener.listenedEvent = &event;
    listener.response.AddListener([this, name] { raised.push_back(name); });
    listener.gameObject().SetActive(true);
    return event;
  }

  Localization localization;
  engine::GameObject* templates = nullptr;
  std::vector<std::string> raised;
  std::deque<Content> contents;
  std::deque<ContentGroup> groups;
};

}  // namespace promenade::testing
