#pragma once
// Puts the current POI's panorama on screen: fades through a full-screen
// cover, gives the primary face set to the cube-faces renderer and the
// secondary one to the side materials as their second texture, and places
// one hotspot per hotspot content of both sets. The blend variable moves the
// shader blend, and re-assigns both sets when it crosses into another pair.
// A panorama's links become direction arrows (on the panorama object's
// DirectionManager); a click on one shows the linked panorama in place,
// between the link's transitions.
// Editor-configured responses call SetCurrentPanorama and UpdateBlend.
//
// Choosing a POI starts decoding (and uploading) the pictures it draws at
// once, while the cover fades in. When they are not all there by the time
// the cover is opaque, the cover holds until they are, so no blank or
// partly loaded face is ever seen; a picture that fails to load does not
// hold it.
//
// A panorama of another kind (a cubemap, a cube strip, an equirectangular or
// a cylindrical picture) is shown by the first panorama object, of
// _tavrelGameObject and then _otherTavrelGameObjects, whose renderer draws
// that kind; only that object is shown, with the view of the one before. A
// street-level panorama goes to an object with a spherical renderer and a
// GoogleStreetView plug-in, which loads it and places its neighbours'
// arrows.
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"
#include "src/data/Panorama.h"

namespace engine {
class Cubemap;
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
class PanoRenderer;
}
namespace hotspots {
class HotSpotManager;
}
namespace directions {
class DirectionManager;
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
  // Shows another panorama of the same place on the panorama object at once
  // (a link's arrow calls it once its before transition has covered the view).
  void ShowLinkedPanorama(Panorama* panorama);

  // The hotspots' tooltips in the current language (after a change of it).
  void UpdateTooltips();

  // Within [kMinFadeDuration, kMaxFadeDuration].
  void SetFadeDuration(float seconds);

  tavrel::Pano* pano() const { return _pano.get(); }
  tavrel::renderers::CubeFacesPanoRenderer* panoRenderer() const { return _panoRenderer.get(); }
  tavrel::hotspots::HotSpotManager* hotSpotsManager() const { return _hotSpotsManager.get(); }
  Panorama* currentPanorama() const { return _currentPanorama.get(); }
  const std::vector<engine::Ref<engine::Material>>& materials() const { return _materials; }
  // Every picture the current panorama draws now is decoded (on the GPU, or
  // waiting on the CPU for the draw that uploads it) or has failed.
  bool PicturesReady() const;

  engine::Ref<engine::GameObject> _tavrelGameObject;
  engine::Ref<engine::GameObject> _hotSpotAudioPrefab;
  engine::Ref<engine::GameObject> _hotSpotImagePrefab;  // also for groups of other kinds
  engine::Ref<engine::GameObject> _hotSpotVideoPrefab;
  // The label each hotspot shows its content's title in while the pointer
  // rests on it (a finger holds it); none: no tooltips.
  engine::Ref<engine::GameObject> _hotSpotTooltipPrefab;
  engine::Ref<ContentVariable> _currentPOIVariable;
  engine::Ref<FloatVariable> _currentBlendVariable;
  engine::Ref<engine::ui::CanvasGroup> faderImage;
  float fadeDuration = 1;  // seconds: half to cover, half to uncover
  // Panorama objects for the other kinds, each with a Pano, one renderer and
  // a HotSpotManager, hidden like _tavrelGameObject until they are needed.
  std::vector<engine::Ref<engine::GameObject>> _otherTavrelGameObjects;
  // Shown while a street-level place cannot be loaded (the service cannot
  // be reached): "this place needs the network". Optional.
  engine::Ref<engine::ui::CanvasGroup> _networkNotice;

 protected:
  void Awake() override;
  void Update() override;

 private:
  REFLECTED(PanoramaDisplay);

  // A panorama object with the parts the display drives on it.
  struct PanoramaObject {
    engine::Ref<engine::GameObject> object;
    engine::Ref<tavrel::Pano> pano;
    engine::Ref<tavrel::renderers::PanoRenderer> renderer;
    engine::Ref<tavrel::hotspots::HotSpotManager> hotSpots;
  };

  void FetchPanoComponents();
  void FetchOtherPanoramaObjects();
  void UseBlendMaterialByDefault();
  void SetPanoramaTextures();
  // A face set of a panorama of another kind than six cube faces.
  void ShowOtherKind(const PanoramaObject& shown, const Panorama::CubeFaces& faces);
  engine::Cubemap* MakeCubemap(const Panorama::CubeFaces& faces);
  void ShowStreetLevel(const PanoramaObject& shown);
  void ShowNetworkNotice(bool shown);
  // The panorama object whose renderer draws this kind; -1 when none does.
  int ObjectFor(Panorama::Kind kind) const;
  void ReportShownToTextureBudget(const Panorama& panorama);
  // Every texture a face set change hands to the renderer and its materials
  // passes here; secondary none leaves the second textures alone.
  void HandOverTextures(const Panorama::CubeFaces& primary, const Panorama::CubeFaces* secondary);
  void SetSecondTextures(const Panorama::CubeFaces& faces);
  void CreateHotSpots(tavrel::hotspots::HotSpotManager& manager, const Panorama::CubeFaces& cubeFaces);
  void CreateDirections();
  engine::GameObject* TemplateFor(const ContentGroup& group) const;
  void Fade(bool state);
  // The pictures the current panorama draws now: both face sets shown, or
  // the one picture of the kinds that show one.
  std::vector<Texture2D*> DrawnPictures() const;
  void StartLoadingPictures();
  // Runs the reveal once the pictures are ready: now, or in a later frame.
  void RevealWhenReady(std::function<void()> reveal);

  engine::Ref<tavrel::Pano> _pano;
  engine::Ref<tavrel::renderers::CubeFacesPanoRenderer> _panoRenderer;
  engine::Ref<tavrel::hotspots::HotSpotManager> _hotSpotsManager;
  engine::Ref<tavrel::directions::DirectionManager> _directionsManager;  // needed by panoramas with links only
  engine::Ref<Panorama> _currentPanorama;
  engine::Ref<engine::MeshRenderer> _meshRenderer;
  std::vector<engine::Ref<engine::Material>> _materials;
  std::vector<PanoramaObject> _panoramaObjects;  // _tavrelGameObject's first
  int _shownObject = 0;                          // of _panoramaObjects
  engine::Ref<engine::Cubemap> _cubemap;         // made from a CUBEMAP panorama's faces
  std::set<std::uint64_t> _streetViewsHeard;     // street-level plug-ins whose loads it follows
  std::vector<std::function<void()>> _heldReveals;  // fades waiting behind the opaque cover, in order
};

}  // namespace promenade
