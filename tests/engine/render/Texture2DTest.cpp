/*
 * Exercises textures from creation and pixel access through loading, failure, release and scaling
 * to a size limit. Pictures are encoded into temporary files, opened as textures by their header,
 * and decoded either on the spot or by the world's loader. With the loader the order matters: a
 * load queues the work, waiting finishes the decoding, and the next step of the world hands the
 * result to the texture or callback. Error and warning texts are compared with the log that the
 * fixture captures.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureLoader.h"
#include "tests/support/ColorMatcher.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Color;
using engine::LogLevel;
using engine::Texture2D;
using engine::TextureFormat;
using promenade::testing::LooksLike;
namespace fs = std::filesystem;

class Texture2DTest : public promenade::testing::WorldTest {
 protected:
  // A 4 x 2 RGB picture, (x * 60, y * 200, 7) at (x, y) from the bottom-left.
  fs::path WritePicture(const std::string& name) {
    engine::Image picture(4, 2, 3);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        // Three bytes per pixel, so x = 2 starts at byte 6 of its row. The largest values, 3 * 60
        // = 180 and 1 * 200 = 200, fit a byte without wrapping.
        std::uint8_t* p = picture.Row(y) + x * 3;
        p[0] = static_cast<std::uint8_t>(x * 60), p[1] = static_cast<std::uint8_t>(y * 200), p[2] = 7;
      }
    return Write(name, engine::EncodePng(picture));
  }
  fs::path Write(const std::string& name, const promenade::testing::Bytes& bytes) {
    fs::path path = fs::path(testing::TempDir()) / ("texture-" + name);
    promenade::testing::WriteFile(path, bytes);
    // Remembered so that TearDown can delete the file; a file written past this helper would stay
    // behind.
    written.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const auto& path : written) fs::remove(path);
  }
  // Must follow the same formula as WritePicture. At (3, 1) it gives 180 / 255, 200 / 255 and 7 /
  // 255, with alpha 1 because the picture has no alpha channel.
  static Color Expected(int x, int y) { return {x * 60 / 255.0f, y * 200 / 255.0f, 7 / 255.0f, 1}; }

  std::vector<fs::path> written;
};

TEST_F(Texture2DTest, PixelsAndBlocksRunRowByRowFromTheBottomLeft) {
  for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
    SCOPED_TRACE(format == TextureFormat::RGB24 ? "RGB" : "RGBA");
    Texture2D texture(3, 2, format);
    EXPECT_TRUE(texture.isCreatedAtRunTime());
    // Fills the 2 x 2 block whose lower left corner is (1, 0). In a texture 3 wide, pixel (x, y)
    // has index y * 3 + x, so the four colours land at 1, 2, 4 and 5.
    texture.SetPixels(1, 0, 2, 2, std::vector<Color>{Color::red(), Color::green(), Color::blue(), {1, 1, 1, 0.5f}});
    texture.SetPixel(0, 1, {0.2f, 0.4f, 0.6f, 0.8f});
    const std::vector<Color> all = texture.GetPixels();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_THAT(all[1], LooksLike(Color::red()));    // (1, 0)
    EXPECT_THAT(all[2], LooksLike(Color::green()));  // (2, 0)
    EXPECT_THAT(all[4], LooksLike(Color::blue()));   // (1, 1)
    EXPECT_THAT(texture.GetPixel(0, 1), LooksLike(Color{0.2f, 0.4f, 0.6f, 1}));
    // RGB has no alpha: it reads as opaque.
    EXPECT_NEAR(texture.GetPixel(2, 1).a, format == TextureFormat::RGB24 ? 1.0f : 0.5f, 0.01f);
    // Nothing wrote to (0, 0), so with an alpha channel it still reads as transparent.
    EXPECT_NEAR(texture.GetPixel(0, 0).a, format == TextureFormat::RGB24 ? 1.0f : 0.0f, 0.01f);
  }
}

TEST_F(Texture2DTest, AccessOutsideTheTextureIsRefused) {
  Texture2D texture(4, 4);
  EXPECT_THROW(texture.GetPixel(4, 0), std::out_of_range);
  EXPECT_THROW(texture.GetPixel(0, -1), std::out_of_range);
  // The start is inside, but columns 2 to 4 are asked for and the last one is 3.
  EXPECT_THROW(texture.GetPixels(2, 2, 3, 1), std::out_of_range);
  // A 2 x 2 block needs four colours; three are refused instead of filling part of the block.
  EXPECT_THROW(texture.SetPixels(0, 0, 2, 2, std::vector<Color>(3)), std::invalid_argument);
  EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
  EXPECT_THROW(Texture2D(100000, 100000), std::invalid_argument);
}

TEST_F(Texture2DTest, FileTextureReadsOnlyItsHeaderUntilItsPixelsAreNeeded) {
  Texture2D texture(WritePicture("lazy.png"));
  EXPECT_FALSE(texture.isCreatedAtRunTime());
  EXPECT_EQ(texture.name(), "texture-lazy");
  EXPECT_EQ(texture.width(), 4);
  EXPECT_EQ(texture.height(), 2);
  EXPECT_EQ(texture.format(), TextureFormat::RGBA32);
  EXPECT_EQ(texture.loadState(), Texture2D::LoadState::NotLoaded);
  EXPECT_FALSE(texture.hasPixelsOnCpu());
  // Asking for a pixel decodes the file on the spot, with no call to Load before it.
  EXPECT_THAT(texture.GetPixel(3, 1), LooksLike(Expected(3, 1)));
  EXPECT_TRUE(texture.isLoaded());
}

TEST_F(Texture2DTest, FilesThatCannotBeReadAreLoggedAndLeaveTheTextureFailed) {
  auto jpeg = engine::EncodeJpeg(engine::Image(16, 16, 3));
  // The first three bytes stay, so the file is still recognised as a JPEG. The error then comes
  // from decoding, not from the check of the file type.
  std::fill(jpeg.begin() + 3, jpeg.end(), 0x5A);
  auto png = engine::EncodePng(engine::Image(16, 16, 3));
  const struct {
    fs::path file;
    std::string error;
  } cases[] = {
      {Write("corrupt.jpg", jpeg), "corrupt JPEG: "},
      {Write("truncated.png", promenade::testing::Cut(png, png.size() - 20)), "corrupt PNG: "},
      {Write("huge.png", promenade::testing::HandMadePng(100000, 100000, {{0, 0, 0}})), "the picture claims 100000x100000"},
      {fs::path(testing::TempDir()) / "missing.png", "cannot open "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    log.Clear();
    Texture2D texture(c.file);
    EXPECT_FALSE(texture.Load());
    EXPECT_EQ(texture.loadState(), Texture2D::LoadState::Failed);
    // Compares just the beginning, since what follows the prefix is detail of the particular
    // failure.
    EXPECT_EQ(texture.loadError().substr(0, c.error.size()), c.error);
    // Comparing the whole list also proves that a failure is logged once, though both the
    // constructor and Load may have met it.
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"Texture2D : cannot load \"" + c.file.string() + "\": " + texture.loadError()});
  }
}

TEST_F(Texture2DTest, DecodedPixelsArriveInTheAsyncPhaseOfALaterFrame) {
  Texture2D texture(WritePicture("async.png"));
  auto& loader = engine::TextureLoader::Of(world);
  loader.Load(texture);
  EXPECT_EQ(texture.loadState(), Texture2D::LoadState::Loading);
  loader.WaitIdle();
  EXPECT_FALSE(texture.hasPixelsOnCpu());  // decoded, not yet handed over
  // A job counts as pending until its result is handed over, not just until it is decoded.
  EXPECT_EQ(loader.pending(), 1);
  Step();
  EXPECT_EQ(loader.pending(), 0);
  EXPECT_TRUE(texture.isLoaded());
  EXPECT_TRUE(texture.hasPixelsOnCpu());  // no GPU here, so the pixels stay
  EXPECT_THAT(texture.GetPixel(1, 1), LooksLike(Expected(1, 1)));
}

TEST_F(Texture2DTest, ADecodeOverTakenByAReleaseIsDropped) {
  Texture2D texture(WritePicture("released.png"));
  auto& loader = engine::TextureLoader::Of(world);
  loader.Load(texture);
  // The release comes while the job is still with the loader. The result that Step would deliver
  // is stale by then, and applying it would bring back pixels that were just given up.
  texture.Release();
  loader.WaitIdle();
  Step();
  EXPECT_EQ(texture.loadState(), Texture2D::LoadState::NotLoaded);
  EXPECT_FALSE(texture.hasPixelsOnCpu());
}

TEST_F(Texture2DTest, AsyncFailureIsLoggedWhenItArrives) {
  // These four bytes are half of the eight-byte PNG signature, so the file is not recognised as a
  // picture at all.
  fs::path file = Write("broken.png", {0x89, 'P', 'N', 'G'});
  Texture2D texture(file);
  auto& loader = engine::TextureLoader::Of(world);
  loader.Load(texture);
  loader.WaitIdle();
  // The failure is already known to the loader here, but the log stays empty until the result is
  // handed over in Step.
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
  Step();
  EXPECT_EQ(texture.loadState(), Texture2D::LoadState::Failed);
  EXPECT_EQ(log.Lines(LogLevel::Error),
            std::vector<std::string>{"Texture2D : cannot load \"" + file.string() + "\": not a PNG or JPEG picture"});
}

TEST_F(Texture2DTest, DecodedBytesReachTheirCallbackOnTheMainThread) {
  auto& loader = engine::TextureLoader::Of(world);
  // The callbacks hold a reference to this list, so it has to outlive both jobs; the Step below
  // runs them before it goes out of scope.
  std::vector<std::string> results;
  loader.Decode(engine::EncodePng(engine::Image(3, 5, 4)), [&](engine::DecodeResult& result) {
    results.push_back(std::to_string(result.image.width) + "x" + std::to_string(result.image.height));
  });
  loader.Decode({1, 2, 3}, [&](engine::DecodeResult& result) { results.push_back(result.error); });
  loader.WaitIdle();
  EXPECT_TRUE(results.empty());
  Step();
  // The two jobs may finish in either order, so the results are sorted before they are compared.
  // The digit of "3x5" sorts before the letter of the error.
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<std::string>{"3x5", "not a PNG or JPEG picture"}));
}

TEST_F(Texture2DTest, SpriteCoversARectangleOrTheWholePicture) {
  Texture2D texture(200, 100);
  engine::Sprite part(&texture, {50, 25, 100, 50});
  // The pixel rectangle is divided by the texture's size: 50 / 200, 25 / 100, 100 / 200 and 50 /
  // 100.
  EXPECT_EQ(part.textureRect(), (engine::Rect{0.25f, 0.25f, 0.5f, 0.5f}));
  // Starting at 150, a width of 100 would end at 250, past the texture's 200.
  EXPECT_THROW(engine::Sprite(&texture, {150, 0, 100, 50}), std::out_of_range);

  engine::Sprite whole(WritePicture("sprite.png"));
  EXPECT_EQ(whole.rect(), (engine::Rect{0, 0, 4, 2}));
  // The size came from the file's header, so asking for the rectangle decoded nothing.
  EXPECT_FALSE(whole.texture()->isLoaded());
}

// Under a GPU texture limit (lowered here as an older phone's 4096 would be)
// a large equirectangular JPEG decodes scaled and shrinks the rest of the
// way, with one warning naming both sizes; even a picture larger than the
// decoder takes whole still shows.
class LargePictureTest : public Texture2DTest {
 protected:
  void TearDown() override {
    // The limit is set by a static call and does not belong to the world, so it is put back after
    // each test; otherwise a lowered limit would reach the tests that run next.
    engine::GraphicsDevice::SetTextureSizeLimit(0);
    Texture2DTest::TearDown();
  }
  // Red on the left half, blue on the right.
  fs::path WriteHalves(const std::string& name, int width, int height) {
    engine::Image picture(width, height, 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.Row(y)[x * 3 + (x < width / 2 ? 0 : 2)] = 230;
    return Write(name, engine::EncodeJpeg(picture));
  }
};

TEST_F(LargePictureTest, AWidePictureIsDecodedScaledToTheTextureLimitWithAWarning) {
  // The longer side is brought to the limit and the other follows in proportion: for 600, the
  // height is 1024 * 600 / 2048 = 300. The limit of 4096 is above both sides, so that picture
  // keeps its size.
  const struct {
    int limit, width, height;
  } cases[] = {{512, 512, 256}, {600, 600, 300}, {4096, 2048, 1024}};
  const fs::path path = WriteHalves("wide.jpg", 2048, 1024);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit);
    log.Clear();
    engine::GraphicsDevice::SetTextureSizeLimit(c.limit);
    Texture2D texture(path);
    ASSERT_TRUE(texture.Load());
    EXPECT_EQ(texture.width(), c.width);
    EXPECT_EQ(texture.height(), c.height);
    // Samples the middle of each half, far from the border where JPEG compression and scaling mix
    // red with blue.
    EXPECT_THAT(texture.GetPixel(c.width / 4, c.height / 2), LooksLike(Color(230 / 255.0f, 0, 0, 1)));
    EXPECT_THAT(texture.GetPixel(c.width * 3 / 4, c.height / 2), LooksLike(Color(0, 0, 230 / 255.0f, 1)));
    if (c.width == 2048) {
      // A picture within the limit must not bring the warning, so the log has to be empty.
      EXPECT_TRUE(log.entries().empty());
    } else {
      EXPECT_EQ(log.Lines(LogLevel::Warning),
                std::vector<std::string>{"Texture2D : \"texture-wide\" is 2048x1024, more than the GPU's largest "
                                         "texture side " + std::to_string(c.limit) + "; scaled down to " +
                                         std::to_string(c.width) + "x" + std::to_string(c.height)});
    }
  }
}

TEST_F(LargePictureTest, APictureBeyondTheDecodersCapStillShowsScaledDown) {
  // A small JPEG whose frame header claims 32768 x 16384 pixels, four times
  // the pixels the decoder takes whole; its missing data decodes grey.
  promenade::testing::Bytes bytes = engine::EncodeJpeg(engine::Image(16, 16, 3));
  // Looks for the marker FF C0, which starts the frame header of a baseline JPEG. Two bytes of
  // length and one of precision follow it, then the height and the width, high byte first. The
  // bound i + 8 keeps the last byte patched inside the data.
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = 0x40, bytes[i + 6] = 0x00;  // height 16384
      bytes[i + 7] = 0x80, bytes[i + 8] = 0x00;  // width 32768
      break;
    }
  const fs::path path = Write("huge.jpg", bytes);
  engine::GraphicsDevice::SetTextureSizeLimit(4096);
  Texture2D texture(path);
  ASSERT_TRUE(texture.Load()) << texture.loadError();
  // The claimed 32768 is eight times the limit, so both sides shrink by eight: 32768 / 8 = 4096
  // and 16384 / 8 = 2048.
  EXPECT_EQ(texture.width(), 4096);
  EXPECT_EQ(texture.height(), 2048);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Texture2D : \"texture-huge\" is 32768x16384, more than the GPU's "
                                              "largest texture side 4096; scaled down to 4096x2048"));
}

}  // namespace
