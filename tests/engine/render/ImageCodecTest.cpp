/*
 * Encodes small made-up pictures, decodes them again and compares pixels, sizes and error texts.
 * Pictures in memory hold their bottom row first and decode to four channels, which decides the
 * byte order the tests expect. Damaged input is made by cutting or overwriting good files, or by a
 * header that claims a huge size, and DecodeError turns the resulting exception into text that a
 * table can hold.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/ImageCodec.h"
#include "tests/support/ImageFiles.h"

namespace {

using engine::Image;
using engine::ImageError;
using promenade::testing::Bytes;
using promenade::testing::HandMadePng;

// The bytes run through 0 to 250 in steps of 7 and repeat only after 251 bytes, so swapped rows or
// channels show up as a mismatch. Byte 36, for example, is 252 % 251 = 1.
Image Gradient(int width, int height, int channels) {
  Image image(width, height, channels);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
  return image;
}

// Only ImageError is caught, so any other exception type fails the test that called this.
std::string DecodeError(const Bytes& bytes) {
  try {
    engine::DecodeImage(bytes);
  } catch (const ImageError& error) {
    return error.what();
  }
  return "(decoded)";
}

// A JPEG whose frame header claims another size.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
  Bytes jpeg = engine::EncodeJpeg(Gradient(16, 16, 3));
  // The bound is i + 8 because that is the last byte written after a match.
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of frame: length, precision, height, width
      // JPEG stores sizes high byte first: 40000 is 0x9C40, written as 0x9C, 0x40.
      jpeg[i + 5] = height >> 8, jpeg[i + 6] = height & 0xFF;
      jpeg[i + 7] = width >> 8, jpeg[i + 8] = width & 0xFF;
      break;
    }
  return jpeg;
}

TEST(ImageCodec, PngRowsAreStoredBottomUpAndRoundTrip) {
  // Top row red, bottom row blue, as a file stores them.
  Bytes file = HandMadePng(1, 2, {{255, 0, 0}, {0, 0, 255}});
  Image decoded = engine::DecodeImage(file);
  ASSERT_EQ(decoded.width, 1);
  ASSERT_EQ(decoded.height, 2);
  // Pictures decode to RGBA, opaque where the file has no alpha.
  EXPECT_EQ(decoded.pixels, (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));

  Image rgba = Gradient(5, 3, 4);
  EXPECT_EQ(engine::DecodeImage(engine::EncodePng(rgba)).pixels, rgba.pixels);
  Image rgb = Gradient(5, 3, 3);
  Image back = engine::DecodeImage(engine::EncodePng(rgb));
  // The decoded picture has four bytes a pixel and the source three, so the colours are compared
  // pixel by pixel, over 5 * 3 = 15 pixels.
  for (std::size_t pixel = 0; pixel < 15; ++pixel)
    EXPECT_EQ(std::memcmp(&back.pixels[pixel * 4], &rgb.pixels[pixel * 3], 3), 0) << "pixel " << pixel;
}

TEST(ImageCodec, JpegDecodesToRgbOfTheEncodedPicture) {
  Image original(32, 16, 3);
  // Row 0 is the bottom, so y < 8 paints the lower half red. The checks read rows 2 and 13, away
  // from the colour edge, and allow 8 steps of loss.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) std::memcpy(original.Row(y) + x * 3, y < 8 ? "\xF0\x20\x20" : "\x20\x20\xF0", 3);
  Bytes jpeg = engine::EncodeJpeg(original, 95);
  engine::ImageInfo info = engine::ReadImageInfo(jpeg);
  EXPECT_EQ(info.format, engine::ImageFileFormat::Jpeg);
  EXPECT_EQ(info.width, 32);
  EXPECT_EQ(info.height, 16);
  Image decoded = engine::DecodeImage(jpeg);
  ASSERT_EQ(decoded.channels, 4);
  EXPECT_EQ(decoded.Row(0)[3], 255);
  EXPECT_NEAR(decoded.Row(2)[0], 0xF0, 8);   // a bottom row stays red
  EXPECT_NEAR(decoded.Row(13)[2], 0xF0, 8);  // a top row stays blue
}

// A page may hold a picture's header alone while its bytes are on their way.
TEST(ImageCodec, TheHeaderLengthIsWhatReadingTheSizeNeeds) {
  const Image picture = Gradient(40, 24, 3);
  for (const Bytes& file : {engine::EncodePng(picture), engine::EncodeJpeg(picture, 90)}) {
    // The length must be exact: that many bytes give the same format and size as the whole file,
    // and one byte fewer gives 0, the answer for "not enough yet". An unknown format gives 0 as
    // well.
    const std::size_t length = engine::ImageHeaderLength(file);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, file.size());
    const engine::ImageInfo info = engine::ReadImageInfo(std::span(file).first(length));
    EXPECT_EQ(info.format, engine::ReadImageInfo(file).format);
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 24);
    EXPECT_EQ(engine::ImageHeaderLength(std::span(file).first(length - 1)), 0u) << "cut short";
  }
  EXPECT_EQ(engine::ImageHeaderLength(Bytes{'G', 'I', 'F', '8', '9', 'a'}), 0u);
}

TEST(ImageCodec, BadPicturesGiveClearErrors) {
  Bytes png = engine::EncodePng(Gradient(64, 64, 3));
  Bytes corruptJpeg = engine::EncodeJpeg(Gradient(64, 64, 3));
  // The first three bytes stay, so the data is still recognised as JPEG and fails as a corrupt
  // one, not as an unknown format.
  std::fill(corruptJpeg.begin() + 3, corruptJpeg.end(), 0x5A);
  // Both size claims exceed the limit of 32768 a side. 40000 still fits the 16 bits a JPEG header
  // has for a side, while 100000 needs the wider fields of PNG.
  const struct {
    const char* what;
    Bytes bytes;
    std::string error;
  } cases[] = {
      {"corrupt JPEG", corruptJpeg, "corrupt JPEG: "},
      {"truncated PNG", promenade::testing::Cut(png, png.size() / 2), "corrupt PNG: "},
      {"PNG claiming 100000x100000", HandMadePng(100000, 100000, {{1, 2, 3}}),
       "the picture claims 100000x100000 pixels, more than the 32768 a side and 134217728 in all that can be decoded"},
      {"JPEG claiming 40000x40000", JpegClaiming(40000, 40000),
       "the picture claims 40000x40000 pixels, more than the 32768 a side and 134217728 in all that can be decoded"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG picture"},
      {"nothing", Bytes{}, "not a PNG or JPEG picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the start is compared, because the corrupt cases carry further detail after the colon.
    EXPECT_EQ(DecodeError(c.bytes).substr(0, c.error.size()), c.error);
  }
}

TEST(ImageCodec, JpegCutShortDecodesWithAWarning) {
  Bytes jpeg = engine::EncodeJpeg(Gradient(64, 64, 3));
  std::string warning;
  // Unlike a PNG cut in half, which throws, a JPEG keeps its full size and reports the damage
  // through the second argument.
  Image image = engine::DecodeImage(promenade::testing::Cut(jpeg, jpeg.size() / 2), &warning);
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(warning.rfind("damaged JPEG: ", 0), 0u) << warning;
}

TEST(ImageCodec, MissingFileIsAClearError) {
  EXPECT_THROW(
      {
        try {
          engine::LoadImageFile("/nonexistent/face.jpg");
        } catch (const ImageError& error) {
          // The text is checked inside and the exception thrown on, so that EXPECT_THROW still
          // sees its type.
          EXPECT_STREQ(error.what(), "cannot open \"/nonexistent/face.jpg\"");
          throw;
        }
      },
      ImageError);
}

}  // namespace
