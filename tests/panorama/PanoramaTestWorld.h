#pragma once
// A panorama object (viewpoint, cube-faces renderer, hotspot list) driven by
// a PanoramaDisplay with a fader, one hotspot template per main kind, and
// builders for POIs, hotspot contents and face sets of small pictures.
// Assets live as long as the test.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "src/data/Content.h"
#include "src/data/ContentGroup.h"
#include "src/data/ContentVariable.h"
#include "src/data/FloatVariable.h"
#include "src/data/Localization.h"
#include "src/data/Panorama.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/interactive/HotSpotManager.h"
#include "src/panorama/PanoramaDisplay.h"
#include "src/ui/UIContentEntry.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class PanoramaTestWorld : public WorldTest {
 protected:
  using Type = Content::ContentType;

  PanoramaTestWorld() {
    localization._availableLanguages = {Localization::Language::FRENCH};
    engine::AssetStore::Of(world).AddRunTime(localization);
  }

  // Builds the scene as a tour lays it out and runs its first frame.
  void Start(bool withComponents = true) {
    panorama = &world.CreateGameObject("Panorama");
    if (withComponents) {
      panorama->AddComponent<tavrel::renderers::CubeFacesPanoRenderer>();
      panorama->AddComponent<tavrel::hotspots::HotSpotManager>();
    }
    templates = &world.CreateGameObject("Templates", nullptr, false);
    fader = &world.CreateGameObject("Fader").AddComponent<engine::ui::CanvasGroup>();
    fader->SetAlpha(0);
    engine::GameObject& object = world.CreateGameObject("Display", nullptr, false);
    display = &object.AddComponent<PanoramaDisplay>();
    display->_tavrelGameObject = panorama;
    for (engine::GameObject* other : otherPanoramas) display->_otherTavrelGameObjects.emplace_back(other);
    display->_hotSpotImagePrefab = &Template("Image");
    display->_hotSpotAudioPrefab = &Template("Audio");
    display->_hotSpotVideoPrefab = &Template("Video");
    display->_currentPOIVariable = &currentPOI;
    display->_currentBlendVariable = &blend;
    display->faderImage = fader;
    display->fadeDuration = kFade;
    object.SetActive(true);
    Step();
  }

  // A hotspot template: something a pointer can hit, a content entry, and a
  // child named after its kind so a test can tell the templates apart.
  engine::GameObject& Template(const std::string& kind, bool withEntry = true) {
    engine::GameObject& made = world.CreateGameObject("HotSpot " + kind, &templates->transform());
    made.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.1f});
    if (withEntry) made.AddComponent<UIContentEntry>();
    world.CreateGameObject(kind, &made.transform());
    return made;
  }

  // Six 2 x 2 pictures named "<name>-<face>".
  Panorama::CubeFaces FaceSet(const std::string& name, std::vector<Content*> hotspots = {}) {
    Panorama::CubeFaces faces;
    engine::Ref<Texture2D>* slots[] = {&faces.top, &faces.front, &faces.left, &faces.back, &faces.right, &faces.bottom};
    const char* names[] = {"top", "front", "left", "back", "right", "bottom"};
    for (int i = 0; i < 6; ++i) {
      auto& texture = *textures.emplace_back(std::make_unique<Texture2D>(2, 2));
      texture.SetName(name + "-" + names[i]);
      *slots[i] = &texture;
    }
    for (Content* hotspot : hotspots) faces.hotspots.emplace_back(hotspot);
    return faces;
  }

  Panorama& MakePanorama(std::vector<Panorama::CubeFaces> sets, bool canBlend) {
    Panorama& made = panoramas.emplace_back();
    made.faces = std::move(sets);
    made.canBlend = canBlend;
    return made;
  }

  Content& MakeContent(const std::string& id, Type type, engine::Object* asset = nullptr) {
    Content& content = contents.emplace_back();
    content.id = id;
    content.type = type;
    content._localizedTitle.SetDefault(id);
    if (asset) content._localizedAsset.SetDefault(asset);
    return content;
  }
  // A hotspot content at (pan, tilt) whose group mainly holds the kind.
  Content& MakeHotspot(const std::string& id, float pan, float tilt, Type kind = Type::IMAGE) {
    ContentGroup& group = groups.emplace_back();
    group.mainContentType = kind;
    Content& content = MakeContent(id, Type::HOTSPOT, &group);
    content.location = {pan, tilt};
    return content;
  }
  Content& MakePOI(const std::string& id, Panorama* panorama) { return MakeContent(id, Type::POI, panorama); }

  void Choose(Content& poi) {
    currentPOI.SetValue(&poi);
    display->SetCurrentPanorama();
  }
  void MoveBlend(float value) {
    blend.SetValue(value);
    display->UpdateBlend();
  }

  // The content bound to each hotspot shown, in list order ("-" unbound).
  std::vector<std::string> BoundHotspots() const {
    std::vector<std::string> bound;
    for (const auto& hotspot : *display->hotSpotsManager()) {
      const UIContentEntry* entry =
          hotspot->instance() ? hotspot->instance()->gameObject().GetComponentInChildren<UIContentEntry>(true) : nullptr;
      bound.push_back(entry && entry->attachedContent ? entry->attachedContent->id : "-");
    }
    return bound;
  }
  // The names of the main textures of the six sides, in side order.
  std::vector<std::string> MainTextures() const { return Names(display->panoRenderer()->textures()); }
  std::vector<std::string> SecondTextures() const {
    std::vector<engine::Ref<Texture2D>> second;
    for (const auto& material : display->panoRenderer()->materials)
      second.emplace_back(dynamic_cast<Texture2D*>(material->GetTexture("_SecondTex")));
    return Names(second);
  }
  std::vector<float> Blends() const {
    std::vector<float> values;
    for (const auto& material : display->panoRenderer()->materials) values.push_back(material->GetFloat("_Blend"));
    return values;
  }
  static std::vector<std::string> Names(const std::vector<engine::Ref<Texture2D>>& list) {
    std::vector<std::string> names;
    for (const auto& texture : list) names.push_back(texture ? texture->name() : "none");
    return names;
  }
  static std::vector<std::string> Faces(const std::string& set) {
    std::vector<std::string> names;
    for (const char* face : {"top", "front", "left", "back", "right", "bottom"}) names.push_back(set + "-" + face);
    return names;
  }

  static constexpr float kFade = 0.5f;

  Localization localization;
  engine::GameObject* panorama = nullptr;
  std::vector<engine::GameObject*> otherPanoramas;  // made before Start, for the other kinds
  engine::GameObject* templates = nullptr;
  engine::ui::CanvasGroup* fader = nullptr;
  PanoramaDisplay* display = nullptr;
  ContentVariable currentPOI;
  FloatVariable blend;
  std::vector<std::unique_ptr<Texture2D>> textures;
  std::deque<Panorama> panoramas;
  std::deque<ContentGroup> groups;
  std::deque<Content> contents;
};

}  // namespace promenade::testing
