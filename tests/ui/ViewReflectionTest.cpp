// Tour files name the views' fields and the methods their responses call by
// these names; a name missing from the registry would leave a tour unable to
// configure or reach it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/Registry.h"

namespace {

// The names that one class must offer. The lists are a minimum: names that the registry holds
// beyond them do not fail the test.
struct Registered {
  std::string name;
  std::vector<std::string> fields;
  std::vector<std::string> methods;
};

TEST(ViewReflection, EveryViewFieldAndMethodGoesByItsName) {
  // Some rows ask a class for names that the UIView row has too, such as transitionType and Show
  // on UIDialog. They check that a lookup by the view's own class name finds them as well. An
  // empty list checks nothing; it does not say that the class has no methods. Renaming a listed
  // member means changing its row here and the tour files that use the old name.
  const std::vector<Registered> classes = {
      {"UIView", {"_onBeforeShow", "_onAfterHide", "transitionType", "transitionDuration", "slideDirection", "enabled"},
       {"Show", "Hide", "Toggle"}},
      {"UIDialog", {"transitionType"}, {"Show"}},
      {"UIMain", {"_startView"}, {"ShowUniqueView", "ShowView", "HideView", "ToggleView", "HideAllActiveViews"}},
      {"UIContentEntry", {"attachedContent", "_variableToSet", "_onClick", "_ifSeen"}, {}},
      {"UIMultiContentView",
       {"_currentContentGroupVariable", "_textEntryPrefab", "_audioEntryPrefab", "_videoEntryPrefab", "_gameEntryPrefab",
        "_readSection", "_listenSection", "_watchSection", "_playSection", "transitionType"},
       {"Populate", "Show"}},
      {"UIHotspotView", {"_currentHotspotVariable", "_title", "_text", "_galleryButton"}, {"UpdateContent", "ChangeFontSize"}},
      {"UILexiconView", {"_lexicon", "_scrollRect", "_lexiconEntryPrefab"}, {"Populate"}},
      {"UINotificationView",
       {"showPanoramaEvent", "showFullscreenSpriteEvent", "closestPOIVariable", "_closestPOI", "_bindings",
        "transitionType"},
       {"ShowAppropriateView", "Show"}},
      {"ResponseHolder", {"response"}, {"Invoke"}},
      {"POIUnlock", {"_poiUnseenSprite", "_onFinished", "_finished", "_bindings"}, {"Unlock", "Reset"}},
      {"POIUnlockBinding", {"key", "value"}, {}},
  };
  for (const Registered& expected : classes) {
    const engine::reflect::ClassInfo* info = engine::reflect::Registry::Instance().Find(expected.name);
    // A missing class ends the test, because `info` is read just below. Missing fields and methods
    // are only noted, so one run names all of those in the classes it reaches.
    ASSERT_NE(info, nullptr) << expected.name;
    for (const std::string& field : expected.fields) EXPECT_NE(info->FindField(field), nullptr) << expected.name << "." << field;
    for (const std::string& method : expected.methods)
      EXPECT_NE(info->FindMethod(method), nullptr) << expected.name << "." << method;
  }
}

}  // namespace
