/*
 * Pins down how the settings read their three environment variables when a World first asks, and
 * how values are escaped or filled into request text.
 */
#include "src/viewer/GoogleStreetViewSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using tavrel::GoogleStreetViewSettings;

TEST(GoogleStreetViewSettingsTest, TheEnvironmentOverridesTheDefaultsAndThereIsNoBuiltInKey) {
  EXPECT_EQ(GoogleStreetViewSettings().apiKey, "");
  ::setenv("PROMENADE_STREETVIEW_KEY", "ENV-KEY", 1);
  ::setenv("PROMENADE_STREETVIEW_TILE_HOST", "http://127.0.0.1:7", 1);
  ::setenv("PROMENADE_STREETVIEW_API_HOST", "", 1);
  engine::World world;
  const GoogleStreetViewSettings settings = GoogleStreetViewSettings::Of(world);
  ::unsetenv("PROMENADE_STREETVIEW_KEY");
  ::unsetenv("PROMENADE_STREETVIEW_TILE_HOST");
  ::unsetenv("PROMENADE_STREETVIEW_API_HOST");
  EXPECT_EQ(settings.apiKey, "ENV-KEY");
  EXPECT_EQ(settings.tileHost, "http://127.0.0.1:7");
  EXPECT_EQ(settings.apiHost, GoogleStreetViewSettings().apiHost) << "an empty variable is no setting";
  engine::World fresh;
  EXPECT_EQ(GoogleStreetViewSettings::Of(fresh).apiKey, "") << "read when a World first asks";
}

TEST(GoogleStreetViewSettingsTest, ValuesFromOutsideCannotChangeTheRequestTheyGoInto) {
  EXPECT_EQ(tavrel::PercentEncode("AF1Qip-x_y.z~"), "AF1Qip-x_y.z~");
  // The accented letter is two UTF-8 bytes and so becomes two escapes, %C3%A9; dots stay as they
  // are.
  EXPECT_EQ(tavrel::PercentEncode("a&key=b/../c!d é"), "a%26key%3Db%2F..%2Fc%21d%20%C3%A9");
  // Both {id} places are filled in one pass, so the {id} inside the value is not expanded again,
  // and {lang} stays for a later call.
  EXPECT_EQ(tavrel::Substitute("!1s{id}!2s{lang}!3s{id}", "id", "{id}x"), "!1s{id}x!2s{lang}!3s{id}x");
}

}  // namespace
