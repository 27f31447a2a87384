#pragma once
// Text as a mesh in the scene (a label inside the panorama, say): the glyphs
// of the font's atlas as quads in the object's x-y plane, x to the right and
// y up, readable from a camera that looks along the object's forward axis.
// anchor is the point of the text block at the object's origin and aligns its
// lines. characterSize is the height of one em in scene units; fontSize the
// pixel size the glyphs are drawn at, which sets their sharpness only. The
// object gets a mesh filter and a mesh renderer with its own material (the
// shader "UI/Default", tinted by color); the mesh follows every change
// before the frame is drawn.
#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class TextMesh : public Component {
 public:
  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  // The font set, else the World's default font.
  Font& font() const;
  void SetFont(Font* font) { _font = font; }
  int fontSize = 48;
  float characterSize = 0.1f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  float lineSpacing = 1;
  Color color = Color::white();

  // The geometry as of now (made or brought up to date on the call).
  Mesh& mesh();
  Material* material() const { return _material.get(); }

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  REFLECTED(TextMesh);

  struct Drawn {
    std::string text;
    std::uint64_t font = 0;
    int fontSize = 0;
    float characterSize = 0;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float lineSpacing = 0;
    int atlasGeneration = -1;
    bool operator==(const Drawn&) const = default;
  };
  Drawn Wanted() const;
  void Build(Mesh& mesh);

  std::string _text;
  Ref<Font> _font;
  Ref<Mesh> _mesh;
  Ref<Material> _material;
  Drawn _drawn;
};

}  // namespace engine::ui
