#pragma once
// A test that opens one of the fixture tours (tests/fixtures/tours/<name>) in
// its fresh World and reaches its assets by id.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/assets/AssetStore.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class FixtureTourTest : public WorldTest {
 protected:
  // Opens the tour and expects it to load without a problem.
  void OpenFixture(const char* name) {
    ASSERT_TRUE(store.Open(TourFolder::Fixture(name)));
    ASSERT_EQ(store.problems(), engine::Problems{});
  }
  template <class T>
  T& Asset(const char* id) {
    T* asset = store.Find<T>(id);
    if (!asset) throw std::logic_error(std::string("no asset ") + id);
    return *asset;
  }

  engine::AssetStore& store = engine::AssetStore::Of(world);
};

}  // namespace promenade::testing
