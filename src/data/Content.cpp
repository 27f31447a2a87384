#include "src/data/Content.h"

#include <array>
#include <unordered_set>
#include <utility>

#include "engine/scene/World.h"

namespace promenade {

namespace {

struct ContentState {
  Content::Audience currentAudience = Content::Audience::ADULT;
  std::unordered_set<std::uint64_t> seen;  // by identity: instance ids are never reused
};

ContentState& State() { return engine::World::Current().State<ContentState>(); }

constexpr std::array<std::string_view, 8> kTypeNames = {"POI", "HOTSPOT", "TEXT", "IMAGE", "AUDIO", "VIDEO", "GAME", "UNKNOWN"};

}  // namespace

Content::Audience Content::CurrentAudience() { return State().currentAudience; }
void Content::SetCurrentAudience(Audience audience) { State().currentAudience = audience; }

Content::Text Content::CurrentAudienceText() const {
  return CurrentAudience() == Audience::CHILD ? ChildrenText() : AdultText();
}

Content::Asset Content::CurrentAudienceAsset() const {
  if (CurrentAudience() == Audience::CHILD)
    if (Asset children = AttachedChildrenAsset()) return children;
  return AttachedAsset();
}

void Content::SetContentSeen(const Content& content) { State().seen.insert(content.instanceId()); }
bool Content::IsContentSeen(const Content& content) { return State().seen.contains(content.instanceId()); }
void Content::ResetSeenContent() { State().seen.clear(); }

void Content::UpdateAvailableLanguages() {
  _localizedTitle.UpdateAvailableLanguages();
  _localizedAdultText.UpdateAvailableLanguages();
  _localizedChildrenText.UpdateAvailableLanguages();
  _localizedAsset.UpdateAvailableLanguages();
  _localizedChildrenAsset.UpdateAvailableLanguages();
}

std::string_view Content::NameOf(ContentType type) {
  auto at = static_cast<std::size_t>(type);
  return at < kTypeNames.size() ? kTypeNames[at] : "UNKNOWN";
}

}  // namespace promenade
