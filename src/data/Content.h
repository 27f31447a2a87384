#pragma once
// One unit of tour material: a point of interest, a hotspot, a text, an
// image, an audio commentary, a video or a game, with a title and texts for
// adults and children per language, and an attached asset per language
// (optionally another one for children). The current audience and the set
// of contents seen are app-wide, kept per World.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/data/DataObject.h"
#include "src/data/Localized.h"

namespace promenade {

class Content : public DataObject {
 public:
  enum class ContentType : std::int32_t { POI = 0, HOTSPOT = 1, TEXT = 2, IMAGE = 3, AUDIO = 4, VIDEO = 5, GAME = 6, UNKNOWN = 7 };
  enum class Audience : std::int32_t { ADULT = 0, CHILD = 1 };
  using Text = std::optional<std::string>;
  using Asset = engine::Ref<engine::Object>;

  Content() = default;

  // The app-wide audience; setting it raises nothing.
  static Audience CurrentAudience();
  static void SetCurrentAudience(Audience audience);

  Text Title() const { return _localizedTitle.CurrentTranslation(); }
  void SetTitle(Text title) { _localizedTitle.SetCurrentTranslation(std::move(title)); }
  Text AdultText() const { return _localizedAdultText.CurrentTranslation(); }
  void SetAdultText(Text text) { _localizedAdultText.SetCurrentTranslation(std::move(text)); }
  Text ChildrenText() const { return _localizedChildrenText.CurrentTranslation(); }
  void SetChildrenText(Text text) { _localizedChildrenText.SetCurrentTranslation(std::move(text)); }
  Asset AttachedAsset() const { return _localizedAsset.CurrentTranslation(); }
  void SetAttachedAsset(Asset asset) { _localizedAsset.SetCurrentTranslation(std::move(asset)); }
  Asset AttachedChildrenAsset() const { return _localizedChildrenAsset.CurrentTranslation(); }
  void SetAttachedChildrenAsset(Asset asset) { _localizedChildrenAsset.SetCurrentTranslation(std::move(asset)); }

  // The children's text for a child audience, even when it is empty or none.
  Text CurrentAudienceText() const;
  // The children's asset for a child audience when there is a live one,
  // otherwise the attached asset.
  Asset CurrentAudienceAsset() const;

  static void SetContentSeen(const Content& content);
  static bool IsContentSeen(const Content& content);
  static void ResetSeenContent();

  // Authoring: normalises the five translated fields to the tour's languages.
  void UpdateAvailableLanguages();

  bool locked = false;
  std::int32_t index = 0;
  std::string id;
  ContentType type = ContentType::POI;
  Localized<std::string> _localizedTitle;
  Localized<std::string> _localizedAdultText;
  Localized<std::string> _localizedChildrenText;
  Localized<Asset> _localizedAsset;
  Localized<Asset> _localizedChildrenAsset;
  std::string credits;
  engine::Vector2 location{0, 0};  // a hotspot's pan (x) and tilt (y), in degrees; a POI's: the view it opens on
  // Where a POI is on the map: x longitude, y latitude, in degrees. Its
  // marker, its proximity spot and the map's first view come from it.
  engine::Vector2 coordinates{0, 0};
  // A game's: the POI that playing it opens (for a child, the lock gate keeps
  // that place closed until then); none for a game that opens no place.
  engine::Ref<Content> unlocks;
};

}  // namespace promenade
