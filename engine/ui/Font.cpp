/*
 * Loads a font file once and serves it to two libraries: HarfBuzz measures and shapes text,
 * FreeType draws the glyphs. Both read face 0 of the same bytes, so the glyph indices that Shape
 * returns can be passed to RenderGlyph. Sized HarfBuzz fonts are made on demand and cached by
 * FontAt. Each World also has a default font, which is either set when a tour opens or loaded from
 * the bundled file at first use.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/assets/AssetStore.h"
#include "engine/assets/OpenedHooks.h"
#include "engine/core/BundledAssets.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

namespace engine::ui {

namespace {

// Both libraries are given sizes in 64ths of a pixel: 12.5 becomes 800. Results are divided by 64
// to get back.
int ToFixed(float size) { return static_cast<int>(std::lround(size * 64)); }

std::vector<char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Font : can not read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One Font per World, owned by the World's state: the bundled one, made at
// its first use, unless the tour's look names a font of its own.
struct DefaultFont {
  std::unique_ptr<Font> font;
};

// Read when the tour opens, before any scene, so every text is laid out with it.
const bool readsTheLooksFont = RegisterOpenedHook([](AssetStore& store) {
  const TourInfo& tour = store.tour();
  if (tour.font.empty()) return;
  try {
    // Filling the slot here makes Default return this font. If the constructor throws, nothing has
    // been assigned, so Default still falls back to the bundled font.
    store.world().State<DefaultFont>().font = std::make_unique<Font>(tour.font.string());
  } catch (const std::runtime_error&) {
    store.ReportInTourFile("/look/font", "the look's font \"" + tour.look.at("font").get<std::string>() +
                                             "\" can not be read as a font file");
  }
});

}  // namespace

struct Font::Faces {
  std::vector<char> bytes;  // shared by FreeType and HarfBuzz, kept for their lifetime
  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  hb_blob_t* blob = nullptr;
  hb_face_t* hbFace = nullptr;

  // The face goes before the library that owns it. The bytes outlive all of these handles, because
  // members are destroyed only after the destructor's body has run.
  ~Faces() {
    if (hbFace) hb_face_destroy(hbFace);
    if (blob) hb_blob_destroy(blob);
    if (ftFace) FT_Done_Face(ftFace);
    if (library) FT_Done_FreeType(library);
  }
};

void Font::HbFontDeleter::operator()(hb_font_t* font) const { hb_font_destroy(font); }

// If a step below throws, the already built _faces is destroyed and releases whatever was opened
// so far; its null checks cover the handles not yet made.
Font::Font(const std::string& path) : Object(path), _faces(std::make_unique<Faces>()) {
  Faces& f = *_faces;
  f.bytes = ReadFile(path);
  if (FT_Init_FreeType(&f.library) != 0) throw std::runtime_error("Font : FreeType did not start");
  if (FT_New_Memory_Face(f.library, reinterpret_cast<const FT_Byte*>(f.bytes.data()),
                         static_cast<FT_Long>(f.bytes.size()), 0, &f.ftFace) != 0)
    throw std::runtime_error("Font : " + path + " is not a font file");
  // Read-only mode without a destroy callback means HarfBuzz uses the bytes in place, so the
  // vector must not be changed or resized afterwards.
  f.blob = hb_blob_create(f.bytes.data(), static_cast<unsigned>(f.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                          nullptr);
  f.hbFace = hb_face_create(f.blob, 0);
}

Font::~Font() {
  _sized.clear();  // the sized fonts refer to the face
}

Font& Font::Default(World& world) {
  std::unique_ptr<Font>& font = world.State<DefaultFont>().font;
  if (!font) font = std::make_unique<Font>(DefaultFontPath());
  return *font;
}

std::vector<std::string> Font::DefaultFontCandidates() {
  // The bundled folder is the installed one when it exists, else the source tree's.
  return {(BundledAssetsFolder() / "fonts" / "DejaVuSans.ttf").string()};
}

std::optional<std::string> Font::FindDefaultFont() {
  for (const std::string& candidate : DefaultFontCandidates()) {
    std::error_code error;
    // The error_code overload does not throw on a file system error; such a candidate simply
    // counts as not found.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

// When no candidate exists, the last path is still returned, so that the Font constructor throws
// an error naming it.
std::string Font::DefaultFontPath() { return FindDefaultFont().value_or(DefaultFontCandidates().back()); }

// Sizes that round to the same 64th share one entry: 16 and 16.001 both map to 1024. The returned
// pointer belongs to the cache and must not be destroyed by the caller.
hb_font_t* Font::FontAt(float size) const {
  int fixed = ToFixed(size);
  auto& slot = _sized[fixed];
  if (!slot) {
    slot.reset(hb_font_create(_faces->hbFace));
    hb_ot_font_set_funcs(slot.get());
    // Scaling by the fixed size makes HarfBuzz report advances, offsets and extents in 64ths of a
    // pixel.
    hb_font_set_scale(slot.get(), fixed, fixed);
  }
  return slot.get();
}

bool Font::HasCharacter(char32_t character) const {
  hb_codepoint_t glyph = 0;
  // Whether a glyph exists does not depend on the size, so any cached size would do.
  return hb_font_get_nominal_glyph(FontAt(16), character, &glyph);
}

std::optional<float> Font::GetCharacterAdvance(char32_t character, float size) const {
  hb_font_t* font = FontAt(size);
  hb_codepoint_t glyph = 0;
  // A missing character gives no value, which keeps it distinct from a glyph whose advance is
  // zero.
  if (!hb_font_get_nominal_glyph(font, character, &glyph)) return std::nullopt;
  return hb_font_get_glyph_h_advance(font, glyph) / 64.0f;
}

Font::Metrics Font::GetMetrics(float size) const {
  hb_font_extents_t extents{};
  hb_font_get_h_extents(FontAt(size), &extents);
  float ascender = extents.ascender / 64.0f;
  float descender = extents.descender / 64.0f;
  // The descender is normally negative, so subtracting it adds to the height: 15 - (-4) + 1 makes
  // a line of 20.
  return {ascender, descender, ascender - descender + extents.line_gap / 64.0f};
}

std::vector<Font::ShapedGlyph> Font::Shape(std::string_view utf8, float size) const {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  // Clusters become byte offsets into the UTF-8 text, which lets a caller trace each glyph back to
  // its characters.
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
  // Direction and script are guessed from the text itself, for the whole run at once.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(FontAt(size), buffer, nullptr, 0);
  unsigned count = 0;
  // After shaping, codepoint holds a glyph index, not a character. Both arrays belong to the
  // buffer, so their values are copied before it is destroyed.
  hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  std::vector<ShapedGlyph> glyphs;
  glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i)
    glyphs.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance / 64.0f,
                      Vector2(positions[i].x_offset / 64.0f, positions[i].y_offset / 64.0f)});
  hb_buffer_destroy(buffer);
  return glyphs;
}

Font::GlyphBitmap Font::RenderGlyph(std::uint32_t glyph, float pixelSize) const {
  FT_Face face = _faces->ftFace;
  GlyphBitmap bitmap;
  // The FreeType face is shared by all sizes, so the size is set on every call. At 72 dpi a point
  // equals a pixel, and the zero width means the same as the height. A failure here or in loading
  // returns the bitmap without coverage.
  if (FT_Set_Char_Size(face, 0, ToFixed(pixelSize), 72, 72) != 0) return bitmap;
  // Unhinted, so the picture matches the unhinted advances the layout uses.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) return bitmap;
  // This refers to the face's own glyph slot, which the next load overwrites, hence the copy.
  const FT_Bitmap& source = face->glyph->bitmap;
  bitmap.width = static_cast<int>(source.width);
  bitmap.height = static_cast<int>(source.rows);
  bitmap.left = face->glyph->bitmap_left;
  bitmap.top = face->glyph->bitmap_top;
  bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
  // Source rows are pitch bytes apart and may be padded, while the copy is packed at exactly width
  // bytes a row.
  for (int row = 0; row < bitmap.height; ++row)
    for (int column = 0; column < bitmap.width; ++column)
      bitmap.coverage[static_cast<std::size_t>(row * bitmap.width + column)] =
          source.buffer[row * source.pitch + column];
  return bitmap;
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::Font);
