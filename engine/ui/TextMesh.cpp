/*
 * Turns a string into a mesh of glyph quads and keeps that mesh current. The inputs of the last
 * build are kept in _drawn; mesh() compares them with the present ones and calls Build only when
 * they differ. LateUpdate asks for the mesh each frame, so setters and reflected fields just store
 * values and need no change notice. Mesh and material are owned by the World and destroyed with
 * the component.
 */
#include "engine/ui/TextMesh.h"

#include <memory>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/World.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIRenderer.h"

namespace engine::ui {

Font& TextMesh::font() const { return _font ? *_font : Font::Default(world()); }

// A later enable finds _mesh set and keeps the same mesh and material. A filter or renderer
// already on the object is reused and pointed at them.
void TextMesh::OnEnable() {
  if (!_mesh) {
    _mesh = &world().Own(std::make_unique<Mesh>());
    _mesh->SetName("Text mesh");
    _material = &world().Own(std::make_unique<Material>(ShaderLibrary::Of(world()).Find(UIRenderer::kShaderName)));
  }
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter) filter = &gameObject().AddComponent<MeshFilter>();
  filter->SetMesh(_mesh);
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = &gameObject().AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(_material);
}

void TextMesh::LateUpdate() {
  if (_mesh) mesh();
}

void TextMesh::OnDestroy() {
  if (_mesh) world().Destroy(*_mesh);
  if (_material) world().Destroy(*_material);
}

// The atlas generation is compared too, because a restart caused by other text moves this text's
// glyphs as well. Colour is left out: mesh() hands it to the material, so a new tint rebuilds
// nothing.
TextMesh::Drawn TextMesh::Wanted() const {
  return {_text, font().instanceId(), fontSize, characterSize, anchor, lineSpacing, GlyphAtlas::Of(world()).generation()};
}

Mesh& TextMesh::mesh() {
  if (!_mesh) _mesh = &world().Own(std::make_unique<Mesh>());
  // Building may start the atlas afresh, which moves the glyphs just placed.
  for (int attempt = 0; attempt < 2 && !(_drawn == Wanted()); ++attempt) Build(*_mesh);
  if (_material) {
    _material->SetMainTexture(&GlyphAtlas::Of(world()).texture());
    _material->SetColor(color);
  }
  return *_mesh;
}

void TextMesh::Build(Mesh& mesh) {
  Drawn wanted = Wanted();
  // At least 1, since unit divides by it.
  const float pixelSize = static_cast<float>(std::max(fontSize, 1));
  TextSettings settings{pixelSize, anchor, false, false, lineSpacing, false};
  // An empty area at the origin: the alignment puts the anchor there.
  TextLayout layout = LayOutText(font(), _text, settings, Rect());
  GlyphAtlas& atlas = GlyphAtlas::Of(world());
  // Turns atlas pixels into scene units: with characterSize 0.1 and fontSize 48, a glyph 24 pixels
  // high comes out 0.05 high.
  const float unit = characterSize / pixelSize;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
  for (const TextLayout::Glyph& glyph : layout.glyphs) {
    const GlyphAtlas::Entry& entry = atlas.Get(font(), glyph.glyph, pixelSize);
    if (entry.size.x <= 0 || entry.size.y <= 0) continue;
    const Vector2 topLeft = glyph.origin + entry.bearing;
    const Vector2 min(topLeft.x, topLeft.y - entry.size.y), max(topLeft.x + entry.size.x, topLeft.y);
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {Vector3(min.x, min.y, 0) * unit, Vector3(min.x, max.y, 0) * unit,
                                     Vector3(max.x, max.y, 0) * unit, Vector3(max.x, min.y, 0) * unit});
    uv.insert(uv.end(), {{entry.uv.x, entry.uv.y}, {entry.uv.x, entry.uv.yMax()}, {entry.uv.xMax(), entry.uv.yMax()},
                         {entry.uv.xMax(), entry.uv.y}});
    // Indices continue from the vertices already placed: the second quad has first = 4 and adds 4,
    // 5, 6 and 4, 6, 7.
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  mesh.Clear();
  mesh.SetVertices(std::move(vertices));
  mesh.SetUV(std::move(uv));
  mesh.SetTriangles(std::move(triangles), 0);
  // Holds the generation read before any glyph was placed. If the atlas has moved on since, the -1
  // below makes the comparison in mesh() fail, so the text is built again.
  _drawn = wanted;
  // Glyphs got after a fresh start of the atlas are fine; those before are not.
  if (atlas.generation() != wanted.atlasGeneration) _drawn.atlasGeneration = -1;
}

}  // namespace engine::ui

using engine::ui::TextMesh;
REFLECT_CLASS(TextMesh, engine::Component)
    .property("text", &TextMesh::text, &TextMesh::SetText)
    .field("font", &TextMesh::_font)
    .field("fontSize", &TextMesh::fontSize)
    .field("characterSize", &TextMesh::characterSize)
    .field("anchor", &TextMesh::anchor)
    .field("lineSpacing", &TextMesh::lineSpacing)
    .field("color", &TextMesh::color)
    .method("SetText", &TextMesh::SetText);
