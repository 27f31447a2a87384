#pragma once
// A World whose asset store knows a localization asset offering French and
// English.
#include "engine/assets/AssetStore.h"
#include "src/data/Localization.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class DataTest : public WorldTest {
 protected:
  using Language = Localization::Language;

  DataTest() {
    localization._availableLanguages = {Language::FRENCH, Language::ENGLISH};
    engine::AssetStore::Of(world).AddRunTime(localization);
  }

  Localization localization;
};

}  // namespace promenade::testing
