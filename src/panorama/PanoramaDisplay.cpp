#include "src/panorama/PanoramaDisplay.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/TextureBudget.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITween.h"
#include "src/data/ContentGroup.h"
#include "src/data/ContentVariable.h"
#include "src/data/FloatVariable.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/interactive/HotSpotManager.h"
#include "src/ui/UIContentEntry.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "src/viewer/Pano.h"

namespace promenade {

namespace {

constexpr int kSides = 6;

// A face set's picture for each side of the renderer, in side order.
std::array<Texture2D*, kSides> Sides(const Panorama::CubeFaces& faces) {
  return {faces.top.get(), faces.front.get(), faces.left.get(), faces.back.get(), faces.right.get(), faces.bottom.get()};
}

template <class T>
engine::Ref<T> FindOn(const engine::GameObject* object, const char* className) {
  T* found = object ? object->GetComponent<T>() : nullptr;
  if (!found) engine::LogError(std::string("Panorama : Tavrel GameObject doesn't have a ") + className + " component");
  return found;
}

}  // namespace

void PanoramaDisplay::Awake() { FetchPanoComponents(); }

void PanoramaDisplay::FetchPanoComponents() {
  _pano = FindOn<tavrel::Pano>(_tavrelGameObject.get(), "Pano");
  _panoRenderer = FindOn<tavrel::renderers::CubeFacesPanoRenderer>(_tavrelGameObject.get(), "CubeFacesPanoRenderer");
  _hotSpotsManager = FindOn<tavrel::hotspots::HotSpotManager>(_tavrelGameObject.get(), "HotSpotManager");
  if (!_panoRenderer) return;
  UseBlendMaterialByDefault();
  // The panorama object stays hidden from its first mesh until a POI is chosen.
  _panoRenderer->OnStart.Add([panorama = _tavrelGameObject] {
    if (panorama) panorama->SetActive(false);
  });
}

// The side materials must read a second texture and a blend; a tour that
// gives the renderer its own default material decides for itself.
void PanoramaDisplay::UseBlendMaterialByDefault() {
  if (_panoRenderer->defaultMaterial()) return;
  engine::Shader* blend = engine::ShaderLibrary::Of(world()).Find("Promenade/PanoramaBlend");
  if (!blend) return;
  auto material = std::make_unique<engine::Material>(blend);
  material->SetName("Panorama Blend");
  _panoRenderer->SetDefaultMaterial(&world().Own(std::move(material)));
}

void PanoramaDisplay::SetCurrentPanorama() {
  _currentPanorama = _currentPOIVariable ? _currentPOIVariable->AttachedPanorama() : nullptr;
  if (!_currentPanorama || _currentPanorama->FacesCount() <= 0) return Fade(false);
  Fade(true);
  ReportShownToTextureBudget(*_currentPanorama);
  SetPanoramaTextures();
}

// Every face set counts, since the slider may reach any of them; the budget
// then frees the pictures of panoramas shown longest ago.
void PanoramaDisplay::ReportShownToTextureBudget(const Panorama& panorama) {
  std::vector<Texture2D*> textures;
  for (const Panorama::CubeFaces& faces : panorama.faces)
    for (Texture2D* side : Sides(faces))
      if (side) textures.push_back(side);
  engine::TextureBudget::Of(world()).Show(&panorama, textures);
}

void PanoramaDisplay::UpdateBlend() {
  if (!_currentPanorama) return;
  const float blend = _currentBlendVariable ? _currentBlendVariable->Value() : 0.0f;
  if (_currentPanorama->SetAbsoluteBlend(blend)) SetPanoramaTextures();
  if (_materials.empty()) return;
  const float relative = _currentPanorama->RelativeBlend();
  for (const auto& material : _materials)
    if (material) material->SetFloat("_Blend", relative);
}

void PanoramaDisplay::SetPanoramaTextures() {
  if (!_currentPanorama || !_panoRenderer || !_hotSpotsManager) return;
  const Panorama::CubeFaces& primary = _currentPanorama->PrimaryFaces();
  // A single face set has no second one, whatever canBlend says.
  const bool blends = _currentPanorama->canBlend && _currentPanorama->FacesCount() > 1;
  const Panorama::CubeFaces* secondary = blends ? &_currentPanorama->SecondaryFaces() : nullptr;
  HandOverTextures(primary, secondary);
  _hotSpotsManager->Clear();
  CreateHotSpots(primary);
  if (secondary) CreateHotSpots(*secondary);
}

void PanoramaDisplay::HandOverTextures(const Panorama::CubeFaces& primary, const Panorama::CubeFaces* secondary) {
  const auto mainTextures = Sides(primary);
  for (int side = 0; side < kSides; ++side) _panoRenderer->SetSide(side, mainTextures[side]);
  if (!secondary) {
    // The side materials are kept from the last blendable panorama, and with
    // them its second textures and blend: a single set shown after it would
    // be mixed with the previous place. It becomes its own second set, unblended.
    SetSecondTextures(primary);
    for (const auto& material : _materials)
      if (material) material->SetFloat("_Blend", 0);
    return;
  }
  engine::GameObject* mesh = _panoRenderer->meshGameObject();
  _meshRenderer = mesh ? mesh->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!_meshRenderer) return;
  _materials = _meshRenderer->sharedMaterials();
  SetSecondTextures(*secondary);
}

void PanoramaDisplay::SetSecondTextures(const Panorama::CubeFaces& faces) {
  const auto textures = Sides(faces);
  const int count = std::min(kSides, static_cast<int>(_materials.size()));
  for (int side = 0; side < count; ++side)
    if (_materials[side]) _materials[side]->SetTexture("_SecondTex", textures[side]);
}

void PanoramaDisplay::CreateHotSpots(const Panorama::CubeFaces& cubeFaces) {
  for (const engine::Ref<Content>& hotspot : cubeFaces.hotspots) {
    if (!hotspot) continue;
    const auto* group = dynamic_cast<const ContentGroup*>(hotspot->AttachedAsset().get());
    if (!group) {
      engine::LogError("PanoramaDisplay : Hotspot (" + hotspot->id + ") doesn't have a ContentGroup as its attached asset");
      continue;
    }
    tavrel::hotspots::HotSpot& made =
        _hotSpotsManager->Create(hotspot->location.x, hotspot->location.y, TemplateFor(*group));
    constexpr bool includeInactive = true;
    UIContentEntry* entry =
        made.instance() ? made.instance()->gameObject().GetComponentInChildren<UIContentEntry>(includeInactive) : nullptr;
    if (!entry) {
      engine::LogError("PanoramaDisplay : Hotspot prefabs must provide a UIContentEntry component");
      continue;
    }
    entry->attachedContent = hotspot;
  }
}

engine::GameObject* PanoramaDisplay::TemplateFor(const ContentGroup& group) const {
  switch (group.mainContentType) {
    case Content::ContentType::AUDIO: return _hotSpotAudioPrefab.get();
    case Content::ContentType::VIDEO: return _hotSpotVideoPrefab.get();
    default: return _hotSpotImagePrefab.get();
  }
}

void PanoramaDisplay::Fade(bool state) {
  auto show = [panorama = _tavrelGameObject, state] {
    if (panorama) panorama->SetActive(state);
  };
  // Without a cover there is nothing to hide the switch behind.
  if (!faderImage) return show();
  const float half = fadeDuration * 0.5f;
  engine::ui::UITween::Alpha(*faderImage, 1, half).OnComplete([show, fader = faderImage, half] {
    show();
    if (fader) engine::ui::UITween::Alpha(*fader, 0, half);
  });
}

void PanoramaDisplay::SetFadeDuration(float seconds) {
  fadeDuration = std::clamp(seconds, kMinFadeDuration, kMaxFadeDuration);
}

}  // namespace promenade

using promenade::PanoramaDisplay;
REFLECT_CLASS(PanoramaDisplay, engine::Component)
    .field("_tavrelGameObject", &PanoramaDisplay::_tavrelGameObject)
    .field("_hotSpotAudioPrefab", &PanoramaDisplay::_hotSpotAudioPrefab)
    .field("_hotSpotImagePrefab", &PanoramaDisplay::_hotSpotImagePrefab)
    .field("_hotSpotVideoPrefab", &PanoramaDisplay::_hotSpotVideoPrefab)
    .field("_currentPOIVariable", &PanoramaDisplay::_currentPOIVariable)
    .field("_currentBlendVariable", &PanoramaDisplay::_currentBlendVariable)
    .field("faderImage", &PanoramaDisplay::faderImage)
    .property("fadeDuration", [](const PanoramaDisplay& display) { return display.fadeDuration; },
              &PanoramaDisplay::SetFadeDuration)
    // What start-up and the panorama shown fill in, for dumps and scenarios.
    .field("_pano", &PanoramaDisplay::_pano)
    .field("_panoRenderer", &PanoramaDisplay::_panoRenderer)
    .field("_hotSpotsManager", &PanoramaDisplay::_hotSpotsManager)
    .field("_currentPanorama", &PanoramaDisplay::_currentPanorama)
    .field("_meshRenderer", &PanoramaDisplay::_meshRenderer)
    .field("_materials", &PanoramaDisplay::_materials)
    .method("SetCurrentPanorama", &PanoramaDisplay::SetCurrentPanorama)
    .method("UpdateBlend", &PanoramaDisplay::UpdateBlend);
