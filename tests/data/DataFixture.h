#pragma once
// A World with a loaded localization asset offering French and English.
#include "src/data/LoadedAssets.h"
#include "src/data/Localization.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class DataTest : public WorldTest {
 protected:
  using Language = Localization::Language;

  DataTest() {
    localization._availableLanguages = {Language::FRENCH, Language::ENGLISH};
    LoadedAssets::Add(localization);
  }

  Localization localization;
};

}  // namespace promenade::testing
