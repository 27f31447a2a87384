// Pictures and sounds of a tour reached through {"$file": ...}: the engine's
// Texture2D, Sprite and AudioClip, made when the tour names them (header
// only) and loaded when first needed; and the web's picture decoder.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/net/WebRequest.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/support/AudioTone.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::AudioClip;
using engine::Image;
using engine::Sprite;
using engine::Texture2D;
using promenade::testing::TourFolder;

// Has one reference for each kind of medium, plus one to their common base. The type of the
// reference decides what the store makes of a file, so the same picture can become a texture or a
// sprite.
class MediaHolder : public engine::Object {
 public:
  engine::Ref<Texture2D> picture;
  engine::Ref<Sprite> photo;
  engine::Ref<AudioClip> guide;
  engine::Ref<engine::Media> any;
};

}  // namespace

// The name here is what "$class" gives in the asset file, and the field names are its JSON keys;
// Holder below depends on both.
REFLECT_CLASS_NAMED(MediaHolder, "TestMediaHolder")
    .field("picture", &MediaHolder::picture)
    .field("photo", &MediaHolder::photo)
    .field("guide", &MediaHolder::guide)
    .field("any", &MediaHolder::any);

namespace {

// width x height pixels of one colour.
Image Plain(int width, int height, std::uint8_t red) {
  Image image(width, height, 3);
  // Steps by the three bytes of a pixel and sets just the first, the red one.
  for (std::size_t i = 0; i < image.pixels.size(); i += 3) image.pixels[i] = red;
  return image;
}

void WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  // Binary mode matters on Windows, where text mode would change newline bytes inside the picture.
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class TourMediaTest : public promenade::testing::WorldTest {
 protected:
  // Lays out the tour on disk before any test opens it: a PNG of 3 x 2, a JPEG of 16 x 8, and half
  // a second of sound at 8000 samples a second.
  void SetUp() override {
    tour.Write("tour.json", "{}");
    std::filesystem::create_directories(tour.path() / "media");
    engine::WritePng(tour.path() / "media/face.png", Plain(3, 2, 200));
    WriteBytes(tour.path() / "media/photo.jpg", engine::EncodeJpeg(Plain(16, 8, 255)));
    promenade::testing::WriteTone(tour.path() / "media/guide.wav", {.seconds = 0.5f, .frequency = 8000},
                                  SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  }

  // The tour's one data asset, with these fields, read by a store of its own.
  MediaHolder* Holder(const std::string& fields, engine::AssetStore& reader) {
    // Written before Open, which reads the assets. Each call replaces the file, so a tour has one
    // holder at a time, found again by its id "m".
    tour.Write("assets/media.json", R"({"$class": "TestMediaHolder", "$id": "m", )" + fields + "}");
    // Problems are not written to the log, but they can still be read from the store, which is
    // where the tests look for them.
    reader.SetLogProblems(false);
    EXPECT_TRUE(reader.Open(tour.path()));
    return reader.Find<MediaHolder>("m");
  }
  // Uses the world's own store; the form above takes another one for tests that need it fresh.
  MediaHolder* Holder(const std::string& fields) { return Holder(fields, store); }

  TourFolder tour;
  engine::AssetStore& store = engine::AssetStore::Of(world);
};

TEST_F(TourMediaTest, PicturesAndSoundsLoadLazilyWithTheirSizeKnownAtOnce) {
  MediaHolder* holder = Holder(R"("picture": {"$file": "media/face.png"}, "photo": {"$file": "media/photo.jpg"},
                                  "guide": {"$file": "media/guide.wav"}, "any": {"$file": "media/face.png"})");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(store.problems(), engine::Problems{});

  Texture2D& picture = *holder->picture;
  EXPECT_EQ(picture.path(), "media/face.png");
  EXPECT_FALSE(picture.isLoaded());
  EXPECT_EQ(picture.width(), 3);
  EXPECT_EQ(picture.height(), 2);
  EXPECT_FALSE(picture.hasPixelsOnCpu()) << "the header gives the size; the pixels wait";
  // PNG loses nothing, so the red of 200 comes back to within rounding. Reading the pixel is also
  // what loads the picture.
  EXPECT_NEAR(picture.GetPixel(2, 1).r, 200 / 255.f, 1e-6);
  EXPECT_TRUE(picture.isLoaded());

  Sprite& photo = *holder->photo;
  EXPECT_FALSE(photo.isLoaded());
  EXPECT_EQ(photo.rect(), (engine::Rect{0, 0, 16, 8})) << "the whole picture";
  // The same pointer, not just an equal picture: the sprite and a direct request share one texture
  // for a file.
  EXPECT_EQ(photo.texture(), store.LoadMedia<Texture2D>("media/photo.jpg")) << "the store's texture of the file";
  EXPECT_TRUE(photo.Load());
  EXPECT_TRUE(photo.texture()->hasPixelsOnCpu());

  AudioClip& guide = *holder->guide;
  // The length is known from the file's header, before any sound is decoded.
  EXPECT_FLOAT_EQ(guide.length(), 0.5f);
  EXPECT_EQ(guide.frequency(), 8000);
  EXPECT_EQ(guide.loadState(), engine::AudioDataLoadState::Unloaded) << "decoded when first played";

  EXPECT_NE(dynamic_cast<Sprite*>(holder->any.get()), nullptr) << "a picture wanted as any medium is a sprite";
}

TEST_F(TourMediaTest, AReleasedPictureLoadsAgainFromItsFile) {
  MediaHolder* holder = Holder(R"("picture": {"$file": "media/face.png"}, "photo": {"$file": "media/face.png"})");
  ASSERT_NE(holder, nullptr);
  // Taken as the base class, so that loading and releasing go through the interface all media
  // share.
  engine::Media& picture = *holder->picture;
  ASSERT_TRUE(picture.Load());
  picture.Release();
  EXPECT_FALSE(picture.isLoaded());
  EXPECT_FALSE(holder->photo->isLoaded()) << "the sprite shares the released texture";
  // The file changes between the release and the next use. Reading 40 instead of 200 proves that
  // the pixels come from the file again and not from a copy kept somewhere.
  engine::WritePng(tour.path() / "media/face.png", Plain(3, 2, 40));
  EXPECT_NEAR(holder->picture->GetPixel(0, 0).r, 40 / 255.f, 1e-6) << "the file as it is now";
  // Reading a pixel through the texture reloaded it, and the sprite built on it counts as loaded
  // as well.
  EXPECT_TRUE(holder->photo->isLoaded());
}

TEST_F(TourMediaTest, MissingOrBrokenFilesAreTheStoresProblems) {
  tour.Write("media/broken.png", "not a picture");
  // Begins like a WAV file but holds no valid sound, so the failure comes from opening it and not
  // from its being absent.
  tour.Write("media/broken.wav", "RIFF not a sound");
  const struct {
    const char* field;
    const char* file;
    const char* message;
  } cases[] = {
      {"picture", "media/none.png", "missing file \"media/none.png\""},
      {"photo", "media/none.jpg", "missing file \"media/none.jpg\""},
      {"picture", "media/broken.png", "the file \"media/broken.png\" cannot be opened: "},
      {"guide", "media/broken.wav", "the file \"media/broken.wav\" cannot be opened: AudioClip : Cannot open"},
      {"guide", "media/none.ogg", "missing file \"media/none.ogg\""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.file);
    // A store for each case, so its list of problems starts empty and the count of one below
    // holds.
    engine::AssetStore reader(world);
    MediaHolder* holder = Holder("\"" + std::string(test.field) + "\": {\"$file\": \"" + test.file + "\"}", reader);
    ASSERT_NE(holder, nullptr);
    // The holder itself is still made; just the reference to the bad file stays empty.
    EXPECT_FALSE(holder->picture || holder->photo || holder->guide);
    ASSERT_EQ(reader.problems().size(), 1u);
    // Finding the text at position 0, with the search limited to that position, means that the
    // message starts with it. The rest may vary with the library that reports the error.
    EXPECT_EQ(reader.problems()[0].message.rfind(test.message, 0), 0u) << reader.problems()[0].message;
  }
}

TEST(WebTextureDecoderTest, IsTheRenderModulesAndGivesATexture2D) {
  // Setting a decoder returns the one before it, so reading the installed one takes a swap. It
  // goes back at once, as later code in the same process would otherwise find none.
  engine::TextureDecoder installed = engine::SetTextureDecoder(nullptr);
  engine::SetTextureDecoder(installed);
  ASSERT_TRUE(installed);
  const auto png = engine::EncodePng(Plain(5, 4, 10));
  auto texture = installed(png);
  // The decoder returns a more general type, and the cast shows that a Texture2D stands behind it.
  auto* decoded = dynamic_cast<Texture2D*>(texture.get());
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 5);
  EXPECT_EQ(decoded->height(), 4);
  const std::uint8_t garbage[] = {1, 2, 3};
  // Bytes that are no picture end in an exception, not in an empty result, so callers have to
  // catch it.
  EXPECT_THROW(installed(garbage), engine::ImageError);
}

}  // namespace
