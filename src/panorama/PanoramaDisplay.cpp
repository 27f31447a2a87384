/*
 * Shows the current panorama on one of several panorama objects, chosen by which renderer can draw
 * its kind. SetCurrentPanorama picks the object, starts the fade, reports the textures to the
 * budget, assigns them, rebuilds hotspots and arrows, then starts loading. If there is a cover, it
 * rises first, and the switch behind it waits in _heldReveals until Update finds the pictures
 * ready. _shownObject indexes _panoramaObjects for both the fade and the texture steps, so it must
 * be set before either. UpdateBlend works afterwards on the side materials kept in _materials.
 */
#include "src/panorama/PanoramaDisplay.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/TextureBudget.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITween.h"
#include "src/data/ContentGroup.h"
#include "src/data/ContentVariable.h"
#include "src/data/EnumNames.h"
#include "src/data/FloatVariable.h"
#include "src/interactive/DirectionInstance.h"
#include "src/interactive/DirectionManager.h"
#include "src/interactive/GoogleStreetView.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/interactive/HotSpotManager.h"
#include "src/panorama/ShowLinkedPanorama.h"
#include "src/ui/UIContentEntry.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "src/viewer/CubeUVPresets.h"
#include "src/viewer/CubemapPanoRenderer.h"
#include "src/viewer/CylindricalPanoRenderer.h"
#include "src/viewer/Pano.h"
#include "src/viewer/SingleTextureCubeFacesPanoRenderer.h"
#include "src/viewer/SphericalPanoRenderer.h"

namespace promenade {

namespace {

constexpr int kSides = 6;

// A face set's picture for each side of the renderer, in side order.
std::array<Texture2D*, kSides> Sides(const Panorama::CubeFaces& faces) {
  // The same index selects the renderer's side in HandOverTextures and the material in
  // SetSecondTextures, so both must keep to this order: 0 is top, 5 is bottom.
  return {faces.top.get(), faces.front.get(), faces.left.get(), faces.back.get(), faces.right.get(), faces.bottom.get()};
}

template <class T>
engine::Ref<T> FindOn(const engine::GameObject* object, const char* className,
                      const std::string& subject = "Tavrel GameObject") {
  // A null object and a missing component end alike: one logged error and an empty Ref, which
  // callers have to test before use.
  T* found = object ? object->GetComponent<T>() : nullptr;
  if (!found) engine::LogError("Panorama : " + subject + " doesn't have a " + className + " component");
  return found;
}

using tavrel::renderers::PanoRenderer;
using Kind = Panorama::Kind;

// The renderer class each kind needs, by the name tour files give it.
const char* RendererClassOf(Kind kind) {
  // CUBE_FACES leaves the switch and takes the last return. This name is used only in the error
  // message; Draws makes the actual choice, so the two must be changed together.
  switch (kind) {
    case Kind::CUBEMAP: return "CubemapPanoRenderer";
    case Kind::CUBE_STRIP: return "SingleTextureCubeFacesPanoRenderer";
    case Kind::EQUIRECTANGULAR: return "SphericalPanoRenderer";
    case Kind::CYLINDRICAL: return "CylindricalPanoRenderer";
    case Kind::STREET_LEVEL: return "SphericalPanoRenderer and GoogleStreetView";
    case Kind::CUBE_FACES: break;
  }
  return "CubeFacesPanoRenderer";
}

bool Draws(const PanoRenderer& renderer, Kind kind) {
  switch (kind) {
    case Kind::CUBEMAP: return dynamic_cast<const tavrel::renderers::CubemapPanoRenderer*>(&renderer);
    case Kind::CUBE_STRIP: return dynamic_cast<const tavrel::renderers::SingleTextureCubeFacesPanoRenderer*>(&renderer);
    case Kind::EQUIRECTANGULAR: return dynamic_cast<const tavrel::renderers::SphericalPanoRenderer*>(&renderer);
    case Kind::CYLINDRICAL: return dynamic_cast<const tavrel::renderers::CylindricalPanoRenderer*>(&renderer);
    // This kind needs two components on the same object: the sphere renderer to draw and the
    // plug-in to fetch. A sphere renderer alone is not enough.
    case Kind::STREET_LEVEL:
      return dynamic_cast<const tavrel::renderers::SphericalPanoRenderer*>(&renderer) &&
             renderer.GetComponent<tavrel::plugins::GoogleStreetView>();
    case Kind::CUBE_FACES: break;
  }
  return dynamic_cast<const tavrel::renderers::CubeFacesPanoRenderer*>(&renderer);
}

std::optional<tavrel::CubeUV> PresetOf(Panorama::CubeLayout layout) {
  switch (layout) {
    case Panorama::CubeLayout::HORIZONTAL_CROSS: return tavrel::CubeUVPresets::horizontalCrossPreset();
    case Panorama::CubeLayout::VERTICAL_CROSS: return tavrel::CubeUVPresets::verticalCrossPreset();
    case Panorama::CubeLayout::YOUTUBE: return tavrel::CubeUVPresets::youtubePreset();
    case Panorama::CubeLayout::CUSTOM: break;
  }
  return std::nullopt;  // the renderer's own rectangles
}

// The view goes with the panorama from one panorama object to the next.
void CarryView(const tavrel::Pano& from, tavrel::Pano& to) {
  to.SetFov(from.fov());
  to.SetLocalPan(from.localPan());
  to.SetTilt(from.tilt());
}

}  // namespace

void PanoramaDisplay::Awake() { FetchPanoComponents(); }

void PanoramaDisplay::Update() {
  // Picture states are examined only while a reveal is waiting, so an ordinary frame ends here.
  if (_heldReveals.empty()) return;
  if (!PicturesReady()) {
    // A picture released meanwhile (the budget made room) loads again.
    StartLoadingPictures();
    return;
  }
  // The list is emptied before the calls run, so a reveal added by one of them waits for a later
  // frame instead of changing the list being walked.
  for (auto& reveal : std::exchange(_heldReveals, {})) reveal();
}

void PanoramaDisplay::FetchPanoComponents() {
  _pano = FindOn<tavrel::Pano>(_tavrelGameObject.get(), "Pano");
  _panoRenderer = FindOn<tavrel::renderers::CubeFacesPanoRenderer>(_tavrelGameObject.get(), "CubeFacesPanoRenderer");
  _hotSpotsManager = FindOn<tavrel::hotspots::HotSpotManager>(_tavrelGameObject.get(), "HotSpotManager");
  // The main object may carry a renderer of another kind, so its list entry takes whichever
  // PanoRenderer it has, while _panoRenderer accepts only the six-face one.
  PanoRenderer* any = _tavrelGameObject ? _tavrelGameObject->GetComponent<PanoRenderer>() : nullptr;
  // The main object must be entry 0, since ObjectFor returns 0 for CUBE_FACES. The others are
  // appended after it.
  _panoramaObjects = {{_tavrelGameObject, _pano, any, _hotSpotsManager}};
  FetchOtherPanoramaObjects();
  if (_panoRenderer) UseBlendMaterialByDefault();
  // Every panorama object stays hidden from its first mesh until a POI
  // needs it.
  for (const PanoramaObject& shown : _panoramaObjects)
    if (shown.renderer)
      shown.renderer->OnStart.Add([panorama = shown.object] {
        if (panorama) panorama->SetActive(false);
      });
}

void PanoramaDisplay::FetchOtherPanoramaObjects() {
  for (const engine::Ref<engine::GameObject>& object : _otherTavrelGameObjects) {
    // Empty slots are left out, so positions shift: with an empty slot followed by X in the
    // scene's list, X becomes entry 1 of _panoramaObjects, not 2.
    if (!object) continue;
    const std::string subject = "Tavrel GameObject \"" + object->name() + "\"";
    // An object lacking a component is still listed, with that Ref empty; ObjectFor passes over
    // entries that have no renderer.
    _panoramaObjects.push_back({object, FindOn<tavrel::Pano>(object.get(), "Pano", subject),
                                FindOn<PanoRenderer>(object.get(), "PanoRenderer", subject),
                                FindOn<tavrel::hotspots::HotSpotManager>(object.get(), "HotSpotManager", subject)});
  }
}

int PanoramaDisplay::ObjectFor(Kind kind) const {
  // Six cube faces always go to the main panorama object, whatever else it carries.
  if (kind == Kind::CUBE_FACES) return 0;
  // The first match wins, so the main object is preferred and the others follow in their listed
  // order. The caller must handle -1, which means that no object can draw this kind.
  for (std::size_t i = 0; i < _panoramaObjects.size(); ++i)
    if (const PanoRenderer* renderer = _panoramaObjects[i].renderer.get(); renderer && Draws(*renderer, kind))
      return static_cast<int>(i);
  return -1;
}

// The side materials must read a second texture and a blend; a tour that
// gives the renderer its own default material decides for itself.
void PanoramaDisplay::UseBlendMaterialByDefault() {
  if (_panoRenderer->defaultMaterial()) return;
  engine::Shader* blend = engine::ShaderLibrary::Of(world()).Find("Promenade/PanoramaBlend");
  // Without the shader no material is set, and the renderer goes on without a default one.
  if (!blend) return;
  auto material = std::make_unique<engine::Material>(blend);
  material->SetName("Panorama Blend");
  // The world owns the material and the renderer receives only its address.
  _panoRenderer->SetDefaultMaterial(&world().Own(std::move(material)));
}

void PanoramaDisplay::SetCurrentPanorama() {
  // Without a variable there is no panorama, and the next steps fade everything out.
  _currentPanorama = _currentPOIVariable ? _currentPOIVariable->AttachedPanorama() : nullptr;
  ShowNetworkNotice(false);
  // Hiding switches the panorama objects off but leaves their textures, hotspots and arrows as
  // they were.
  if (!_currentPanorama || !_currentPanorama->HasView()) return Fade(false);
  const int shown = ObjectFor(_currentPanorama->kind);
  if (shown < 0) {
    engine::LogError(std::string("Panorama : no Tavrel GameObject has a ") + RendererClassOf(_currentPanorama->kind) +
                     " component for a panorama of kind " + MemberName(_currentPanorama->kind));
    return Fade(false);
  }
  // Set before Fade and SetPanoramaTextures, which both read it. The early returns above leave the
  // previous index in place.
  _shownObject = shown;
  Fade(true);
  // Comes before StartLoadingPictures, which ends by fitting the budget: by then the budget must
  // already know which panorama is shown.
  ReportShownToTextureBudget(*_currentPanorama);
  SetPanoramaTextures();
  CreateDirections();
  StartLoadingPictures();
}

std::vector<Texture2D*> PanoramaDisplay::DrawnPictures() const {
  std::vector<Texture2D*> pictures;
  // An empty list counts as ready in PicturesReady, so a panorama without face sets does not hold
  // up the reveal.
  if (!_currentPanorama || _currentPanorama->FacesCount() <= 0) return pictures;
  // A cubemap copies its faces when it is made, at once.
  if (_currentPanorama->kind == Kind::CUBEMAP) return pictures;
  const Panorama::CubeFaces& primary = _currentPanorama->PrimaryFaces();
  // The other kinds draw from one picture, so there is one to wait for. Six-face panoramas give 6
  // entries, or 12 when two sets blend; missing sides stay in the list as null.
  if (_currentPanorama->kind != Kind::CUBE_FACES) return {primary.picture.get()};
  for (Texture2D* side : Sides(primary)) pictures.push_back(side);
  // The same condition as in SetPanoramaTextures: if the two differed, the reveal would wait for
  // pictures not in use or miss some that are.
  if (_currentPanorama->canBlend && _currentPanorama->FacesCount() > 1)
    for (Texture2D* side : Sides(_currentPanorama->SecondaryFaces())) pictures.push_back(side);
  return pictures;
}

// The main textures first, so they are the first decoded.
void PanoramaDisplay::StartLoadingPictures() {
  // Update calls this on each frame while a reveal is held and pictures are not ready, so the same
  // picture can be requested many times.
  engine::TextureLoader& loader = engine::TextureLoader::Of(world());
  for (Texture2D* picture : DrawnPictures())
    if (picture) loader.Load(*picture);
  engine::TextureBudget::Of(world()).FitWithinBudget();
}

bool PanoramaDisplay::PicturesReady() const {
  const std::vector<Texture2D*> pictures = DrawnPictures();
  // A missing picture or a failed load counts as ready; otherwise one broken file would keep the
  // cover up for good. Pixels on the CPU are enough, even before the texture is resident.
  return std::all_of(pictures.begin(), pictures.end(), [](const Texture2D* picture) {
    return !picture || picture->isResident() || picture->hasPixelsOnCpu() ||
           picture->loadState() == Texture2D::LoadState::Failed;
  });
}

void PanoramaDisplay::RevealWhenReady(std::function<void()> reveal) {
  // Runs at once only if nothing is waiting. Otherwise a later reveal would overtake an earlier
  // one, and the older switch would land last and show the wrong object.
  if (_heldReveals.empty() && PicturesReady()) return reveal();
  _heldReveals.push_back(std::move(reveal));
}

void PanoramaDisplay::ShowLinkedPanorama(Panorama* panorama) {
  // Checked before any state changes, so a refused link leaves the present panorama as it was.
  if (!panorama || panorama->FacesCount() <= 0) {
    engine::LogError("Panorama : a linked panorama must have a face set");
    return;
  }
  // _currentPOIVariable is left alone, so the next SetCurrentPanorama goes back to the panorama
  // attached to the POI. No cover is raised and no reveal is held on this path.
  _currentPanorama = panorama;
  ReportShownToTextureBudget(*panorama);
  SetPanoramaTextures();
  CreateDirections();
  StartLoadingPictures();
}

// One arrow per link of the panorama shown, made from the arrow list's
// default template (else GlobalSettings').
void PanoramaDisplay::CreateDirections() {
  // Looked up when needed: only panoramas with links need an arrow list.
  if (!_directionsManager && _tavrelGameObject)
    _directionsManager = _tavrelGameObject->GetComponent<tavrel::directions::DirectionManager>();
  // Cleared before the links are looked at, so the previous panorama's arrows go even when the new
  // one has none.
  if (_directionsManager) _directionsManager->Clear();
  if (!_currentPanorama || _currentPanorama->links.empty()) return;
  if (!_directionsManager) {
    engine::LogError("Panorama : Tavrel GameObject doesn't have a DirectionManager component");
    return;
  }
  for (const Panorama::Link& link : _currentPanorama->links) {
    // Titled before it is listed, since the title names its instance.
    auto made = std::make_shared<tavrel::directions::Direction>(link.pan, nullptr, _directionsManager.get());
    if (!link.title.empty()) made->SetTitle(link.title);
    _directionsManager->Add(made);
    tavrel::directions::Direction& arrow = *made;
    // Without an instance there is no object to carry the transition, so this link is skipped and
    // the rest still get theirs.
    if (!arrow.instance()) continue;
    // The transition component sits on the arrow's own object. The click listener reaches it
    // through a Ref and tests that first, since the arrow may have been cleared.
    auto& action = arrow.instance()->gameObject().AddComponent<promenade::ShowLinkedPanorama>();
    action.display = this;
    action.panorama = link.panorama;
    action.beforeTransitionPrefab = link.beforeTransitionPrefab;
    action.afterTransitionPrefab = link.afterTransitionPrefab;
    arrow.OnClick.AddListener([ref = engine::Ref<promenade::ShowLinkedPanorama>(action)](
                                  tavrel::elements::InteractiveElement* clicked) {
      if (ref) ref->Invoke(clicked);
    });
  }
}

// Every face set counts, since the slider may reach any of them; the budget
// then frees the pictures of panoramas shown longest ago.
void PanoramaDisplay::ReportShownToTextureBudget(const Panorama& panorama) {
  // The sides of all sets go in first, then the single pictures, without nulls: two full six-face
  // sets with no single picture give 12 entries.
  std::vector<Texture2D*> textures;
  for (const Panorama::CubeFaces& faces : panorama.faces)
    for (Texture2D* side : Sides(faces))
      if (side) textures.push_back(side);
  for (const Panorama::CubeFaces& faces : panorama.faces)
    if (faces.picture) textures.push_back(faces.picture.get());
  // The panorama's address is the key, the same one PanoramaPrefetch uses, so a panorama
  // prefetched and then shown goes by one identity in the budget.
  engine::TextureBudget::Of(world()).Show(&panorama, textures);
}

void PanoramaDisplay::UpdateBlend() {
  if (!_currentPanorama) return;
  // Without a blend variable the value is 0.
  const float blend = _currentBlendVariable ? _currentBlendVariable->Value() : 0.0f;
  // A true result means the textures must be assigned again. That comes before the loop below
  // because HandOverTextures may replace _materials, and the fraction has to reach the new ones.
  if (_currentPanorama->SetAbsoluteBlend(blend)) SetPanoramaTextures();
  if (_materials.empty()) return;
  const float relative = _currentPanorama->RelativeBlend();
  for (const auto& material : _materials)
    if (material) material->SetFloat("_Blend", relative);
}

void PanoramaDisplay::SetPanoramaTextures() {
  // Must come before the next test, which also matches this kind and would treat it as a panorama
  // with pictures of its own.
  if (_currentPanorama && _currentPanorama->kind == Kind::STREET_LEVEL)
    return ShowStreetLevel(_panoramaObjects[_shownObject]);
  if (_currentPanorama && _currentPanorama->kind != Kind::CUBE_FACES)
    return ShowOtherKind(_panoramaObjects[_shownObject], _currentPanorama->PrimaryFaces());
  if (!_currentPanorama || !_panoRenderer || !_hotSpotsManager) return;
  const Panorama::CubeFaces& primary = _currentPanorama->PrimaryFaces();
  // A single face set has no second one, whatever canBlend says.
  const bool blends = _currentPanorama->canBlend && _currentPanorama->FacesCount() > 1;
  // A null secondary is how the later steps learn that nothing blends.
  const Panorama::CubeFaces* secondary = blends ? &_currentPanorama->SecondaryFaces() : nullptr;
  HandOverTextures(primary, secondary);
  // Hotspots are rebuilt from nothing, so repeated calls do not pile them up. While two sets
  // blend, the hotspots of both are present.
  _hotSpotsManager->Clear();
  CreateHotSpots(*_hotSpotsManager, primary);
  if (secondary) CreateHotSpots(*_hotSpotsManager, *secondary);
}

// One face set alone: these kinds do not blend.
void PanoramaDisplay::ShowOtherKind(const PanoramaObject& shown, const Panorama::CubeFaces& faces) {
  if (!shown.renderer || !shown.hotSpots) return;
  if (auto* cube = dynamic_cast<tavrel::renderers::CubemapPanoRenderer*>(shown.renderer.get())) {
    // The old cubemap is held until the renderer has the new one, so the renderer is not left
    // pointing at a destroyed object. If MakeCubemap refuses the faces, the renderer is given null
    // and the old cubemap still goes.
    engine::Ref<engine::Cubemap> previous = _cubemap;
    _cubemap = MakeCubemap(faces);
    cube->SetCubemap(_cubemap.get());
    if (previous && previous != _cubemap) world().Destroy(*previous);
  } else if (auto* single = dynamic_cast<tavrel::renderers::ISingleTexturePanoRenderer*>(shown.renderer.get())) {
    single->SetTexture(faces.picture.get());
    // The single-texture branch also serves spheres and cylinders; for them this cast gives null
    // and the cube layout is ignored.
    auto* strip = dynamic_cast<tavrel::renderers::SingleTextureCubeFacesPanoRenderer*>(single);
    if (const std::optional<tavrel::CubeUV> preset = PresetOf(_currentPanorama->cubeLayout); strip && preset)
      strip->SetCubeUV(&*preset);
  }
  shown.hotSpots->Clear();
  CreateHotSpots(*shown.hotSpots, faces);
}

// The plug-in loads the place's panorama and places its neighbours' arrows;
// while it cannot reach the service, the notice says the place needs the
// network.
void PanoramaDisplay::ShowStreetLevel(const PanoramaObject& shown) {
  auto* streetView = shown.object ? shown.object->GetComponent<tavrel::plugins::GoogleStreetView>() : nullptr;
  if (!streetView) return;
  if (shown.hotSpots) shown.hotSpots->Clear();
  // The insert succeeds only the first time a plug-in is met, so later visits do not add the two
  // listeners again.
  if (_streetViewsHeard.insert(streetView->instanceId()).second) {
    engine::Ref<PanoramaDisplay> self(this);
    streetView->OnLoaded.Add([self] {
      if (self) self->ShowNetworkNotice(false);
    });
    streetView->OnLoadFailed.Add([self](const std::string&) {
      if (self) self->ShowNetworkNotice(true);
    });
  }
  // The load type and the id must both be in place before Load is called.
  streetView->loadType = tavrel::plugins::GoogleStreetView::LoadType::id;
  streetView->panoID = _currentPanorama->panoID;
  streetView->Load();
}

void PanoramaDisplay::ShowNetworkNotice(bool shown) {
  if (!_networkNotice) return;
  // Only the alpha changes; the notice's object stays active.
  _networkNotice->SetAlpha(shown ? 1.0f : 0.0f);
}

// GL's cube faces are the six pictures seen from the centre, as the face
// sets hold them; the pictures are copied, so their own pixels may go.
engine::Cubemap* PanoramaDisplay::MakeCubemap(const Panorama::CubeFaces& faces) {
  const std::pair<engine::CubemapFace, Texture2D*> sides[] = {
      {engine::CubemapFace::PositiveX, faces.right.get()},  {engine::CubemapFace::NegativeX, faces.left.get()},
      {engine::CubemapFace::PositiveY, faces.top.get()},    {engine::CubemapFace::NegativeY, faces.bottom.get()},
      {engine::CubemapFace::PositiveZ, faces.front.get()},  {engine::CubemapFace::NegativeZ, faces.back.get()}};
  // The front picture sets the size the others must match. If it is missing, size is 0 and the
  // loop refuses at its first side. A front of 1024 with a right side of 512 is refused as well.
  const int size = faces.front ? faces.front->width() : 0;
  for (const auto& [face, picture] : sides)
    if (!picture || picture->width() != size || picture->height() != size || size <= 0) {
      engine::LogError("Panorama : the six faces of a CUBEMAP panorama must be square pictures of one size");
      return nullptr;
    }
  // Created only after all six pictures have passed, so a refusal leaves no half-filled cubemap in
  // the world.
  auto& cubemap = world().Own(std::make_unique<engine::Cubemap>(size));
  for (const auto& [face, picture] : sides) {
    // Four-channel images are handed over as they are; other channel counts go through GetPixels.
    if (picture->image().channels == 4) {
      cubemap.SetFaceImage(face, picture->image());
    } else {
      cubemap.SetPixels(picture->GetPixels(), face);
    }
    // Released only after its face has been copied, and only if it can be loaded again; the pixels
    // of other pictures would be lost.
    if (picture->isReloadable()) picture->Release();
  }
  cubemap.Apply();
  return &cubemap;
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
  // Looked up again for each blended pair, and _materials is replaced only here. The unblended
  // branch above relies on that, as it works on the materials left from the last pair.
  engine::GameObject* mesh = _panoRenderer->meshGameObject();
  _meshRenderer = mesh ? mesh->GetComponent<engine::MeshRenderer>() : nullptr;
  // The main textures are already assigned at this point; without a mesh renderer just the second
  // set is left out.
  if (!_meshRenderer) return;
  _materials = _meshRenderer->sharedMaterials();
  SetSecondTextures(*secondary);
}

void PanoramaDisplay::SetSecondTextures(const Panorama::CubeFaces& faces) {
  const auto textures = Sides(faces);
  // Guards against a mesh with fewer materials than sides: with 4 materials, sides 0 to 3 get a
  // second texture. Materials beyond the sixth are not touched.
  const int count = std::min(kSides, static_cast<int>(_materials.size()));
  for (int side = 0; side < count; ++side)
    if (_materials[side]) _materials[side]->SetTexture("_SecondTex", textures[side]);
}

void PanoramaDisplay::CreateHotSpots(tavrel::hotspots::HotSpotManager& manager, const Panorama::CubeFaces& cubeFaces) {
  for (const engine::Ref<Content>& hotspot : cubeFaces.hotspots) {
    if (!hotspot) continue;
    // The group's main content type decides the template, so a hotspot without a group cannot be
    // made. It is logged and the remaining ones continue.
    const auto* group = dynamic_cast<const ContentGroup*>(hotspot->AttachedAsset().get());
    if (!group) {
      engine::LogError("PanoramaDisplay : Hotspot (" + hotspot->id + ") doesn't have a ContentGroup as its attached asset");
      continue;
    }
    // The tooltip is wired when the instance is made, on joining the list.
    auto created = std::make_shared<tavrel::hotspots::HotSpot>(hotspot->location.x, hotspot->location.y,
                                                               TemplateFor(*group), &manager);
    created->SetTooltip(hotspot->Title().value_or(""));
    created->tooltipPrefab = _hotSpotTooltipPrefab;
    manager.Add(created);
    tavrel::hotspots::HotSpot& made = *created;
    constexpr bool includeInactive = true;
    // Inactive children are searched too, so a template may keep its entry on a hidden part.
    UIContentEntry* entry =
        made.instance() ? made.instance()->gameObject().GetComponentInChildren<UIContentEntry>(includeInactive) : nullptr;
    // The hotspot is already in the manager's list here and stays there; it only lacks the link to
    // its content.
    if (!entry) {
      engine::LogError("PanoramaDisplay : Hotspot prefabs must provide a UIContentEntry component");
      continue;
    }
    // UpdateTooltips depends on this link to find the content again.
    entry->attachedContent = hotspot;
  }
}

// Reads the titles again from the content linked in CreateHotSpots and changes the tooltips in
// place, without rebuilding anything. Hotspots without a linked entry keep the tooltip they have.
void PanoramaDisplay::UpdateTooltips() {
  // The main manager is normally also in entry 0 of _panoramaObjects, so the search below keeps it
  // from being visited twice. Null managers may get in and are skipped in the loop.
  std::vector<tavrel::hotspots::HotSpotManager*> managers{_hotSpotsManager.get()};
  for (const PanoramaObject& other : _panoramaObjects)
    if (std::find(managers.begin(), managers.end(), other.hotSpots.get()) == managers.end())
      managers.push_back(other.hotSpots.get());
  for (tavrel::hotspots::HotSpotManager* manager : managers) {
    if (!manager) continue;
    for (const auto& hotspot : *manager) {
      const UIContentEntry* entry =
          hotspot->instance() ? hotspot->instance()->gameObject().GetComponentInChildren<UIContentEntry>(true) : nullptr;
      if (entry && entry->attachedContent) hotspot->SetTooltip(entry->attachedContent->Title().value_or(""));
    }
  }
}

engine::GameObject* PanoramaDisplay::TemplateFor(const ContentGroup& group) const {
  // Content that is neither audio nor video uses the image template.
  switch (group.mainContentType) {
    case Content::ContentType::AUDIO: return _hotSpotAudioPrefab.get();
    case Content::ContentType::VIDEO: return _hotSpotVideoPrefab.get();
    default: return _hotSpotImagePrefab.get();
  }
}

void PanoramaDisplay::Fade(bool state) {
  // Hiding hides every panorama object; showing shows the one the panorama
  // needs, taking over the view of the one shown before.
  std::vector<PanoramaObject> others;
  // With three objects and _shownObject at 1, showing puts 0 and 2 in this list, while hiding puts
  // in all three.
  for (std::size_t i = 0; i < _panoramaObjects.size(); ++i)
    if (!state || static_cast<int>(i) != _shownObject) others.push_back(_panoramaObjects[i]);
  std::optional<PanoramaObject> shown;
  // If the object list is still empty, the main object is shown on its own, with no view to carry
  // over.
  if (state) shown = _panoramaObjects.empty() ? PanoramaObject{_tavrelGameObject, {}, {}, {}} : _panoramaObjects[_shownObject];
  // Works on copies, because it may run much later, behind the cover, when another call may have
  // changed _shownObject.
  auto show = [others, shown] {
    const tavrel::Pano* before = nullptr;
    for (const PanoramaObject& other : others) {
      // The active state must be read before the next line clears it. If several objects are
      // active, the last one with a Pano supplies the view.
      if (other.object && other.object->activeSelf() && other.pano) before = other.pano.get();
      if (other.object) other.object->SetActive(false);
    }
    if (!shown || !shown->object) return;
    shown->object->SetActive(true);
    // When the same object stays in view and the others are already off, before is null and the
    // visitor's view is left as it is.
    if (before && shown->pano) CarryView(*before, *shown->pano);
  };
  // Without a cover there is nothing to hide the switch behind.
  if (!faderImage) return show();
  // Half the time raises the cover and half lowers it: a duration of 1 gives 0.5 s each way.
  // Waiting for pictures adds to that.
  const float half = fadeDuration * 0.5f;
  // The switch happens while the cover is fully up, and only then does it fade. The cover may be
  // gone by that time, so it is tested after the switch.
  auto reveal = [show, fader = faderImage, half] {
    show();
    if (fader) engine::ui::UITween::Alpha(*fader, 0, half);
  };
  // If the display is gone when the cover is up, reveal still runs, since it holds its own copies;
  // otherwise the cover would stay on screen.
  engine::ui::UITween::Alpha(*faderImage, 1, half).OnComplete([self = engine::Ref<PanoramaDisplay>(this), state, reveal] {
    // Hiding has nothing to wait for.
    if (!state || !self) return reveal();
    self->RevealWhenReady(reveal);
  });
}

void PanoramaDisplay::SetFadeDuration(float seconds) {
  fadeDuration = std::clamp(seconds, kMinFadeDuration, kMaxFadeDuration);
}

}  // namespace promenade

using promenade::PanoramaDisplay;
// fadeDuration is set through SetFadeDuration, so a value given by reflection is clamped like one
// given in code.
REFLECT_CLASS(PanoramaDisplay, engine::Component)
    .field("_tavrelGameObject", &PanoramaDisplay::_tavrelGameObject)
    .field("_hotSpotAudioPrefab", &PanoramaDisplay::_hotSpotAudioPrefab)
    .field("_hotSpotImagePrefab", &PanoramaDisplay::_hotSpotImagePrefab)
    .field("_hotSpotVideoPrefab", &PanoramaDisplay::_hotSpotVideoPrefab)
    .field("_hotSpotTooltipPrefab", &PanoramaDisplay::_hotSpotTooltipPrefab)
    .field("_currentPOIVariable", &PanoramaDisplay::_currentPOIVariable)
    .field("_currentBlendVariable", &PanoramaDisplay::_currentBlendVariable)
    .field("faderImage", &PanoramaDisplay::faderImage)
    .field("_otherTavrelGameObjects", &PanoramaDisplay::_otherTavrelGameObjects)
    .field("_networkNotice", &PanoramaDisplay::_networkNotice)
    .property("fadeDuration", [](const PanoramaDisplay& display) { return display.fadeDuration; },
              &PanoramaDisplay::SetFadeDuration)
    // What start-up and the panorama shown fill in, for dumps and scenarios.
    .field("_pano", &PanoramaDisplay::_pano)
    .field("_panoRenderer", &PanoramaDisplay::_panoRenderer)
    .field("_hotSpotsManager", &PanoramaDisplay::_hotSpotsManager)
    .field("_directionsManager", &PanoramaDisplay::_directionsManager)
    .field("_currentPanorama", &PanoramaDisplay::_currentPanorama)
    .field("_meshRenderer", &PanoramaDisplay::_meshRenderer)
    .field("_materials", &PanoramaDisplay::_materials)
    .method("SetCurrentPanorama", &PanoramaDisplay::SetCurrentPanorama)
    .method("UpdateBlend", &PanoramaDisplay::UpdateBlend)
    .method("UpdateTooltips", &PanoramaDisplay::UpdateTooltips)
    .method("ShowLinkedPanorama", &PanoramaDisplay::ShowLinkedPanorama);
