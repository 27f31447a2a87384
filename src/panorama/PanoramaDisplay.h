#pragma once
// Puts the current POI's panorama on screen: fades through a full-screen
// cover, gives the primary face set to the cube-faces renderer and the
// secondary one to the side materials as their second texture, and places
// one hotspot per hotspot content of both sets. The blend variable moves the
// shader blend, and re-assigns both sets when it crosses into another pair.
// Editor-configured responses call SetCurrentPanorama and UpdateBlend.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"
#include "src/data/Panorama.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
namespace ui {
class CanvasGroup;
}
}  // namespace engine

namespace tavrel {
class Pano;
namespace renderers {
class CubeFacesPanoRenderer;
}
namespace hotspots {
class HotSpotManager;
}
}  // namespace tavrel

namespace promenade {

class ContentGroup;
class ContentVariable;
class FloatVariable;

class PanoramaDisplay : public engine::Component {
 public:
  static constexpr float kMinFadeDuration = 0.05f;
  static constexpr float kMaxFadeDuration = 5.0f;

  // Shows the panorama of the current POI, or hides the panorama object
  // (through a fade) when that POI has none.
  void SetCurrentPanorama();
  // Applies the blend variable to the panorama shown; nothing before one is.
  void UpdateBlend();

  // Within [kMinFadeDuration, kMaxFadeDuration].
  void SetFadeDuration(float seconds);

  tavrel::Pano* pano() const { return _pano.get(); }
  tavrel::renderers::CubeFacesPanoRenderer* panoRenderer() const { return _panoRenderer.get(); }
  tavrel::hotspots::HotSpotManager* hotSpotsManager() const { return _hotSpotsManager.get(); }
  Panorama* currentPanorama() const { return _currentPanorama.get(); }
  const std::vector<engine::Ref<engine::Material>>& materials() const { return _materials; }

  engine::Ref<engine::GameObject> _tavrelGameObject;
  engine::Ref<engine::GameObject> _hotSpotAudioPrefab;
  engine::Ref<engine::GameObject> _hotSpotImagePrefab;  // also for groups of other kinds
  engine::Ref<engine::GameObject> _hotSpotVideoPrefab;
  engine::Ref<ContentVariable> _currentPOIVariable;
  engine::Ref<FloatVariable> _currentBlendVariable;
  engine::Ref<engine::ui::CanvasGroup> faderImage;
  float fadeDuration = 1;  // seconds: half to cover, half to uncover

 protected:
  void Awake() override;

 private:
  REFLECTED(PanoramaDisplay);

  void FetchPanoComponents();
  void UseBlendMaterialByDefault();
  void SetPanoramaTextures();
  void ReportShownToTextureBudget(const Panorama& panorama);
  // Every texture a face set change hands to the renderer and its materials
  // passes here; secondary none leaves the second textures alone.
  void HandOverTextures(const Panorama::CubeFaces& primary, const Panorama::CubeFaces* secondary);
  void SetSecondTextures(const Panorama::CubeFaces& faces);
  void CreateHotSpots(const Panorama::CubeFaces& cubeFaces);
  engine::GameObject* TemplateFor(const ContentGroup& group) const;
  void Fade(bool state);

  engine::Ref<tavrel::Pano> _pano;
  engine::Ref<tavrel::renderers::CubeFacesPanoRenderer> _panoRenderer;
  engine::Ref<tavrel::hotspots::HotSpotManager> _hotSpotsManager;
  engine::Ref<Panorama> _currentPanorama;
  engine::Ref<engine::MeshRenderer> _meshRenderer;
  std::vector<engine::Ref<engine::Material>> _materials;
};

}  // namespace promenade
