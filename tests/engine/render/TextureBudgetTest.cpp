/*
 * Tests which panoramas keep their decoded pictures in memory and which are released. Panoramas
 * are handed to the budget as a key with a list of textures; showing one makes it the newest, and
 * older ones give up their pixels once a count or a byte limit is passed. Further tests cover
 * prefetching, pictures refused for their size, and the settings read from tour.json. The last
 * fixture draws through a renderer, to see that a released picture comes back from its file with
 * the same pixels.
 */
#include "engine/render/TextureBudget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureLoader.h"
#include "tests/support/ColorMatcher.h"
#include "tests/support/PanoramaCube.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Color;
using engine::Texture2D;
using engine::TextureBudget;
using promenade::testing::LooksLike;
namespace fs = std::filesystem;

// A face of this side has 16 pixels and takes 64 bytes decoded as RGBA; the sums in the tests
// below build on these two numbers.
constexpr int kSide = 4;

// The textures of a panorama; it is known by its first face, which no other
// panorama has.
struct Panorama {
  // The pointers do not own: the world holds the textures, so a copy or a temporary Panorama can
  // be passed about freely.
  std::vector<Texture2D*> faces;
  // Needs at least one face. Appending more faces later leaves the key as it is, which the tests
  // with shared and edited textures rely on.
  const void* key() const { return faces.front(); }
};

class TextureBudgetTest : public promenade::testing::WorldTest {
 protected:
  // Writes a picture of one colour and returns a texture for it that is not loaded yet. Two calls
  // with the same name would write the same file, so names differ within a test.
  Texture2D& FileTexture(const std::string& name, const Color& color = Color::green()) {
    engine::Image picture(kSide, kSide, 3);
    engine::WriteBlock(picture, 0, 0, kSide, kSide, std::vector<Color>(kSide * kSide, color));
    const fs::path path = folder / (name + ".png");
    engine::WritePng(path, picture);
    return world.Own(std::make_unique<Texture2D>(path));
  }
  // Loaded now, so that a release shows as pixels gone.
  Panorama LoadedPanorama(const std::string& name, int faces = 2) {
    Panorama panorama;
    for (int face = 0; face < faces; ++face) {
      Texture2D& texture = FileTexture(name + std::to_string(face));
      texture.Load();
      panorama.faces.push_back(&texture);
    }
    return panorama;
  }
  void Show(const Panorama& panorama) { budget.Show(panorama.key(), panorama.faces); }
  // Looks at the pixels on the CPU, which is enough here: without a GPU nothing moves them
  // elsewhere after loading.
  static bool Loaded(const Panorama& panorama) {
    for (Texture2D* face : panorama.faces)
      if (!face->hasPixelsOnCpu()) return false;
    return true;
  }
  // Missing pixels alone would not do, as a failed or refused texture has none either; the state
  // must be back at NotLoaded, from where the file can be read again.
  static bool Released(const Panorama& panorama) {
    for (Texture2D* face : panorama.faces)
      if (face->hasPixelsOnCpu() || face->loadState() != Texture2D::LoadState::NotLoaded) return false;
    return true;
  }

  promenade::testing::TempDir folder;
  TextureBudget& budget = TextureBudget::Of(world);
};

TEST_F(TextureBudgetTest, ThePanoramasShownLastStayAndOlderOnesAreReleased) {
  EXPECT_EQ(budget.residentPanoramas(), TextureBudget::kDefaultResidentPanoramas);
  EXPECT_EQ(TextureBudget::kDefaultResidentPanoramas, 2);
  // All four are loaded by the test before the budget hears of them, so a later loss of pixels can
  // be put down to Show.
  Panorama a = LoadedPanorama("a"), b = LoadedPanorama("b"), c = LoadedPanorama("c"), d = LoadedPanorama("d");
  Show(a);
  Show(b);
  EXPECT_TRUE(Loaded(a) && Loaded(b));
  Show(c);
  EXPECT_TRUE(Released(a));
  EXPECT_TRUE(Loaded(b) && Loaded(c));
  // Showing b again makes it the newest, so c goes first.
  Show(b);
  Show(d);
  EXPECT_TRUE(Released(c));
  EXPECT_TRUE(Loaded(b) && Loaded(d));
  // The list runs from the newest to the oldest, and holds b once although it was shown twice.
  EXPECT_EQ(budget.kept(), (std::vector<const void*>{d.key(), b.key()}));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(TextureBudgetTest, TheSettingSaysHowManyPanoramasStay) {
  const struct {
    int residentPanoramas;
    std::vector<bool> loadedAfterFourShown;  // the panoramas in the order shown
  } cases[] = {
      {1, {false, false, false, true}},
      {2, {false, false, true, true}},
      {3, {false, true, true, true}},
      {0, {true, true, true, true}},  // no limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("residentPanoramas " + std::to_string(c.residentPanoramas));
    // Each case gets a budget of its own instead of the world's, so it starts with no panoramas
    // kept from the case before.
    TextureBudget fresh;
    fresh.SetResidentPanoramas(c.residentPanoramas);
    std::vector<Panorama> shown;
    for (int i = 0; i < 4; ++i) {
      // The setting is part of the name, so that the cases do not overwrite each other's files.
      shown.push_back(LoadedPanorama("p" + std::to_string(c.residentPanoramas) + "-" + std::to_string(i)));
      fresh.Show(shown.back().key(), shown.back().faces);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Loaded(shown[i]), c.loadedAfterFourShown[i]) << "panorama " << i;
  }
}

TEST_F(TextureBudgetTest, LoweringTheSettingReleasesAtOnceAndANegativeOneIsRefused) {
  Panorama a = LoadedPanorama("a"), b = LoadedPanorama("b");
  Show(a);
  Show(b);
  budget.SetResidentPanoramas(1);
  EXPECT_TRUE(Released(a));
  EXPECT_TRUE(Loaded(b));
  // Caught by hand instead of with EXPECT_THROW, because the text of the message is checked too.
  try {
    budget.SetResidentPanoramas(-1);
    ADD_FAILURE() << "a negative count was taken";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "TextureBudget : the number of resident panoramas must be 0 (all) or more, not -1");
  }
  // The refused value left the earlier setting in place.
  EXPECT_EQ(budget.residentPanoramas(), 1);
}

TEST_F(TextureBudgetTest, ATextureSharedWithAKeptPanoramaStaysAndCountsOnce) {
  budget.SetResidentPanoramas(1);
  Texture2D& shared = FileTexture("shared");
  shared.Load();
  Panorama a = LoadedPanorama("a"), b = LoadedPanorama("b"), c = LoadedPanorama("c");
  a.faces.push_back(&shared);
  // With this, b lists the shared texture twice among its four entries.
  b.faces.insert(b.faces.end(), {&shared, &shared});  // in two of b's face sets
  Show(a);
  Show(b);
  // The limit of 1 lets a go, but just the two faces that b does not use as well.
  EXPECT_TRUE(a.faces[0]->loadState() == Texture2D::LoadState::NotLoaded && !a.faces[1]->hasPixelsOnCpu());
  EXPECT_TRUE(shared.hasPixelsOnCpu());
  const std::size_t face = kSide * kSide * 4;  // decoded as RGBA
  // The two faces of b and the shared one, counted once: 3 * 64 = 192 bytes. Counting list entries
  // would give 256.
  EXPECT_EQ(budget.residentBytes().cpu, 3 * face);
  EXPECT_EQ(budget.residentBytes().gpu, 0u);  // no GPU here
  Show(c);
  // Once b goes too, no kept panorama lists the shared texture, so it is released with b's own
  // faces.
  EXPECT_FALSE(shared.hasPixelsOnCpu());
  EXPECT_EQ(budget.residentBytes().total(), 2 * face);
}

// Pixels made or changed by code would be lost, so those textures stay.
TEST_F(TextureBudgetTest, OnlyTexturesTheirFileBringsBackAreReleased) {
  budget.SetResidentPanoramas(1);
  Panorama a = LoadedPanorama("a", 1), b = LoadedPanorama("b", 1);
  Texture2D& made = world.Own(std::make_unique<Texture2D>(kSide, kSide));
  made.SetPixel(0, 0, Color::red());
  Texture2D& edited = FileTexture("edited");
  // Changing one pixel first brings in the rest of the picture from the file, and from then on the
  // file no longer matches the texture.
  edited.SetPixel(1, 1, Color::blue());
  a.faces.insert(a.faces.end(), {&made, &edited});
  Show(a);
  Show(b);
  EXPECT_TRUE(a.faces[0]->loadState() == Texture2D::LoadState::NotLoaded);
  EXPECT_THAT(made.GetPixel(0, 0), LooksLike(Color::red()));
  EXPECT_TRUE(edited.hasPixelsOnCpu());
  EXPECT_THAT(edited.GetPixel(1, 1), LooksLike(Color::blue()));
  // A pixel that was not edited still has the file's colour, so the edit kept the whole picture
  // and not just its own pixel.
  EXPECT_THAT(edited.GetPixel(0, 0), LooksLike(Color::green()));
}

TEST_F(TextureBudgetTest, PicturesPastAPanoramasPixelCapAreRefusedWithTheReason) {
  // Room for two faces of 16 pixels. The third would bring the sum to 48, so the faces are taken
  // in order until the cap of 32 is reached.
  budget.SetMaxPanoramaPixels(2 * kSide * kSide);
  Panorama big = LoadedPanorama("big", 3);
  Show(big);
  EXPECT_TRUE(big.faces[0]->hasPixelsOnCpu() && big.faces[1]->hasPixelsOnCpu());
  Texture2D& third = *big.faces[2];
  EXPECT_TRUE(third.isRefused());
  // The face had been loaded before Show, so being refused also drops pixels that are already
  // there.
  EXPECT_FALSE(third.hasPixelsOnCpu());
  EXPECT_FALSE(third.Load()) << "a refused picture stays unloaded";
  const std::string reason = "the panorama's pictures decode to more than 32 pixels in all; this one is not shown";
  EXPECT_EQ(third.loadError(), reason);
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            std::vector<std::string>{"Texture2D : cannot load \"" + (folder / "big2.png").string() + "\": " + reason});
  // Two faces make exactly 32 pixels: reaching the cap is allowed, and the log gains no second
  // error.
  Show(LoadedPanorama("small"));
  EXPECT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u) << "a panorama within the cap loads whole";
}

TEST_F(TextureBudgetTest, AForgottenOrDestroyedPanoramaIsNoLongerTracked) {
  budget.SetResidentPanoramas(1);
  Panorama a = LoadedPanorama("a"), b = LoadedPanorama("b"), c = LoadedPanorama("c");
  Show(a);
  // Forgetting drops the entry without releasing the pixels. Had a still been tracked, showing b
  // under a limit of 1 would have released it.
  budget.Forget(a.key());
  Show(b);
  EXPECT_TRUE(Loaded(a));  // its owner frees it
  EXPECT_EQ(budget.kept(), std::vector<const void*>{b.key()});
  world.DestroyImmediate(*b.faces[1]);
  // One face of b is gone, so 64 bytes remain. The pointer in b.faces[1] dangles from here on and
  // is not used again.
  EXPECT_EQ(budget.residentBytes().cpu, std::size_t{kSide * kSide * 4});
  Show(c);  // releases b's face left, skips the destroyed one
  EXPECT_EQ(b.faces[0]->loadState(), Texture2D::LoadState::NotLoaded);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(TextureBudgetTest, OneByteBudgetBoundsShownPrefetchedAndDecodingPicturesAndTheOldestGoFirst) {
  constexpr std::size_t kPanoramaBytes = 2 * kSide * kSide * 4;  // two RGBA faces
  EXPECT_EQ(budget.budgetBytes(), TextureBudget::kDefaultBudgetBytes);
  budget.SetResidentPanoramas(0);  // only the bytes limit here
  // Room for three panoramas of 2 * 64 = 128 bytes, so 384 in all. Showing a and b takes 256 and
  // leaves space for one more.
  budget.SetBudgetBytes(3 * kPanoramaBytes);
  Panorama a = LoadedPanorama("a"), b = LoadedPanorama("b");
  Show(a);
  Show(b);

  // A prefetch takes the spare room only; nothing is decoded by the budget.
  Panorama ahead{{&FileTexture("ahead0"), &FileTexture("ahead1")}};
  // Enters the panorama as one fetched ahead; decoding it is left to the caller, who asks the
  // loader below.
  ASSERT_TRUE(budget.Prefetch(ahead.key(), ahead.faces));
  EXPECT_TRUE(budget.IsPrefetched(ahead.key()));
  EXPECT_EQ(budget.usedBytes(), 2 * kPanoramaBytes) << "not asked for yet, so not counted";
  // Pictures on their way count at their decoded size.
  for (Texture2D* face : ahead.faces) engine::TextureLoader::Of(world).Load(*face, engine::TextureLoader::Priority::Ahead);
  EXPECT_EQ(budget.usedBytes(), 3 * kPanoramaBytes);
  Panorama noRoom{{&FileTexture("none0"), &FileTexture("none1")}};
  // All 384 bytes are spoken for, and a prefetch is turned down instead of pushing out another
  // panorama.
  EXPECT_FALSE(budget.Prefetch(noRoom.key(), noRoom.faces));
  EXPECT_FALSE(budget.IsKept(noRoom.key()));
  // Waiting finishes the decoding, and Step hands over the pixels; without both, Loaded would
  // still be false.
  engine::TextureLoader::Of(world).WaitIdle();
  Step();
  EXPECT_TRUE(Loaded(ahead));

  // Room needed: the prefetched panorama goes first, then the oldest shown.
  Panorama c = LoadedPanorama("c"), d = LoadedPanorama("d");
  // With c the sum would be 4 * 128 = 512 against 384, so 128 bytes have to go, and the prefetched
  // panorama covers them.
  Show(c);
  EXPECT_TRUE(Released(ahead));
  EXPECT_TRUE(Loaded(a) && Loaded(b) && Loaded(c));
  Show(d);
  EXPECT_TRUE(Released(a));
  // After d the three places belong to the three shown last.
  EXPECT_EQ(budget.kept(), (std::vector<const void*>{d.key(), c.key(), b.key()}));

  // Arriving at a prefetched panorama keeps what was decoded ahead.
  budget.SetBudgetBytes(5 * kPanoramaBytes);
  Panorama next = LoadedPanorama("next");
  ASSERT_TRUE(budget.Prefetch(next.key(), next.faces));
  Show(next);
  EXPECT_TRUE(Loaded(next));
  // Showing it moves the panorama from the prefetched ones to the shown ones, so it is not counted
  // under both.
  EXPECT_FALSE(budget.IsPrefetched(next.key()));
  EXPECT_EQ(budget.kept().front(), next.key());

  // Lowering the budget releases at once, but never the panorama shown last.
  budget.SetBudgetBytes(1);
  EXPECT_EQ(budget.kept(), std::vector<const void*>{next.key()});
  EXPECT_TRUE(Loaded(next));
  // Unlike the number of panoramas, where 0 means no limit, a byte budget of 0 is refused.
  EXPECT_THROW(budget.SetBudgetBytes(0), std::invalid_argument);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(TextureBudgetTest, APanoramaLargerThanTheWholeBudgetIsCutAtWhatFits) {
  // This comes to 64 * 3 / 2 = 96 bytes. The first face takes 64 and the second would need 128.
  // The message gives the limit in pixels of four bytes: 96 / 4 = 24.
  budget.SetBudgetBytes(kSide * kSide * 4 * 3 / 2);  // a face and a half
  Panorama big{{&FileTexture("big0"), &FileTexture("big1")}};
  // Neither face is loaded at this point; the size read from the header is enough to refuse the
  // second one before any decoding.
  Show(big);
  EXPECT_FALSE(big.faces[0]->isRefused());
  EXPECT_TRUE(big.faces[1]->isRefused());
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            std::vector<std::string>{"Texture2D : cannot load \"" + big.faces[1]->file()->string() +
                                     "\": the panorama's pictures decode to more than 24 pixels in all; this one is not shown"});
}

TEST(TextureBudgetSetting, ComesFromTourJson) {
  const struct {
    const char* tourJson;
    int residentPanoramas;
    std::size_t problems;
    // Rows that leave this out expect the default. The setting is written in MiB and kept in
    // bytes, hence the shift by 20 in the row with 256.
    std::size_t budgetBytes = TextureBudget::kDefaultBudgetBytes;
  } cases[] = {
      {R"({"name": "t"})", TextureBudget::kDefaultResidentPanoramas, 0},
      {R"({"name": "t", "residentPanoramas": 5})", 5, 0},
      {R"({"name": "t", "residentPanoramas": 0})", 0, 0},
      {R"({"name": "t", "residentPanoramas": -1})", TextureBudget::kDefaultResidentPanoramas, 1},
      {R"({"name": "t", "residentPanoramas": 1.5})", TextureBudget::kDefaultResidentPanoramas, 1},
      {R"({"name": "t", "residentPanoramas": "3"})", TextureBudget::kDefaultResidentPanoramas, 1},
      {R"({"name": "t", "textureBudgetMiB": 256})", TextureBudget::kDefaultResidentPanoramas, 0, std::size_t{256} << 20},
      {R"({"name": "t", "textureBudgetMiB": 0})", TextureBudget::kDefaultResidentPanoramas, 1},
      {R"({"name": "t", "textureBudgetMiB": "64"})", TextureBudget::kDefaultResidentPanoramas, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tourJson);
    promenade::testing::TourFolder tour;
    tour.Write("tour.json", c.tourJson);
    engine::LogCapture log;
    // A new world for each case, so that a setting read from one tour cannot carry over to the
    // next.
    engine::World world;
    auto& store = engine::AssetStore::Of(world);
    // A bad setting does not stop the tour from opening: it is noted as a problem and the default
    // stays.
    ASSERT_TRUE(store.Open(tour.path()));
    EXPECT_EQ(TextureBudget::Of(world).residentPanoramas(), c.residentPanoramas);
    EXPECT_EQ(TextureBudget::Of(world).budgetBytes(), c.budgetBytes);
    EXPECT_EQ(store.problems().size(), c.problems);
  }
}

// A cube drawn with one file texture on every face, seen from its centre.
class TextureBudgetRenderTest : public promenade::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base SetUp ends just that function, so this one has to return by itself before
    // it makes anything; the material then stays null.
    if (IsSkipped()) return;
    material = &world.Own(std::make_unique<engine::Material>(engine::Shader::Find("Unlit/Texture")));
    engine::GameObject& cube = world.CreateGameObject("Cube");
    cube.AddComponent<engine::MeshFilter>().SetMesh(&world.Own(promenade::testing::PanoramaCube()));
    // The six slots share one material, so changing its main texture once changes all faces of the
    // cube.
    cube.AddComponent<engine::MeshRenderer>().SetSharedMaterials(std::vector<engine::Ref<engine::Material>>(6, *material));
    // From the centre of a cube, a field of view of 90 degrees takes in exactly one face, so the
    // picture read back shows the texture from edge to edge.
    world.CreateGameObject("Camera").AddComponent<engine::Camera>().SetFieldOfView(90);
  }
  // A picture of a different colour at every pixel.
  Texture2D& Picture(const std::string& name, int seed) {
    engine::Image picture(kSide, kSide, 3);
    // The cast keeps the low eight bits, so values wrap: with seed 10, byte 7 is 10 + 259 = 269,
    // stored as 13. A flipped or shifted picture would therefore show up in a comparison.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(seed + i * 37);
    const fs::path path = folder / (name + ".png");
    engine::WritePng(path, picture);
    return world.Own(std::make_unique<Texture2D>(path));
  }
  // Shows the panorama of one texture and draws until its picture is there.
  engine::Image ShowAndDraw(Texture2D& texture) {
    Texture2D* faces[] = {&texture};
    // Shown before it is drawn, so that the older panorama is released first. The texture's own
    // address serves as the key.
    TextureBudget::Of(world).Show(&texture, faces);
    material->SetMainTexture(&texture);
    Step();  // asks for the picture
    engine::TextureLoader::Of(world).WaitIdle();
    Step();  // it arrives, reaches the GPU and is drawn
    return renderer->ReadPixels(0, 0, kSize, kSize);
  }

  promenade::testing::TempDir folder;
  engine::Material* material = nullptr;
};

TEST_F(TextureBudgetRenderTest, AReleasedPanoramaLoadsAndDrawsTheSamePixelsWhenShownAgain) {
  TextureBudget::Of(world).SetResidentPanoramas(1);
  Texture2D& a = Picture("a", 10);
  Texture2D& b = Picture("b", 90);
  const engine::Image first = ShowAndDraw(a);
  EXPECT_TRUE(a.isResident());
  // The picture now sits on the GPU, at the same 64 bytes that the CPU copy takes in the tests
  // without one.
  EXPECT_EQ(TextureBudget::Of(world).residentBytes().gpu, std::size_t{kSide * kSide * 4});
  const engine::Image other = ShowAndDraw(b);
  EXPECT_FALSE(a.isResident());
  EXPECT_FALSE(a.hasPixelsOnCpu());
  // The two pictures must differ on screen, or the comparison of first and again below would prove
  // nothing.
  EXPECT_NE(other.pixels, first.pixels);
  const engine::Image again = ShowAndDraw(a);
  EXPECT_TRUE(a.isResident());
  EXPECT_FALSE(b.isResident());
  EXPECT_EQ(again.pixels, first.pixels);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(TextureBudgetRenderTest, APictureWhoseFileVanishedAfterTheReleaseIsLoggedAndNotDrawn) {
  TextureBudget::Of(world).SetResidentPanoramas(1);
  Texture2D& a = Picture("a", 10);
  Texture2D& b = Picture("b", 90);
  ShowAndDraw(a);
  ShowAndDraw(b);
  // By now a has been released because b was shown, so the next draw has to go back to the file.
  fs::remove(*a.file());
  ShowAndDraw(a);
  EXPECT_EQ(a.loadState(), Texture2D::LoadState::Failed);
  EXPECT_FALSE(a.isResident());
  // Several frames were drawn while the picture was missing, yet the log has one line: the failed
  // load is not tried again each frame.
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            std::vector<std::string>{"Texture2D : cannot load \"" + a.file()->string() + "\": " + a.loadError()});
  // The frames go on.
  Step();
  // One failed picture must not keep the loader or the budget from bringing back another.
  ShowAndDraw(b);
  EXPECT_TRUE(b.isResident());
}

}  // namespace
