/*
 * Picks the text or asset that suits the audience and remembers which contents were seen. The
 * static calls go through State() and so act on the World current at that moment, while the
 * translated fields belong to each content. CurrentAudienceText and CurrentAudienceAsset look the
 * audience up on every call, so a caller that keeps a result must ask again after
 * SetCurrentAudience.
 */
#include "src/data/Content.h"

#include <unordered_set>
#include <utility>

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

namespace promenade {

namespace {

struct ContentState {
  Content::Audience currentAudience = Content::Audience::ADULT;
  std::unordered_set<std::uint64_t> seen;  // by identity: instance ids are never reused
};

// Looked up afresh on each call; keeping the reference would tie a caller to one World after
// another becomes current.
ContentState& State() { return engine::World::Current().State<ContentState>(); }

}  // namespace

Content::Audience Content::CurrentAudience() { return State().currentAudience; }
void Content::SetCurrentAudience(Audience audience) { State().currentAudience = audience; }

Content::Text Content::CurrentAudienceText() const {
  return CurrentAudience() == Audience::CHILD ? ChildrenText() : AdultText();
}

Content::Asset Content::CurrentAudienceAsset() const {
  // An adult never gets the children's asset. For a child, a null one falls through to the
  // attached asset, unlike the text above, which has no such fallback.
  if (CurrentAudience() == Audience::CHILD)
    if (Asset children = AttachedChildrenAsset()) return children;
  return AttachedAsset();
}

// A set, so marking the same content twice changes nothing. Only the id is kept, which neither
// owns the content nor keeps it alive.
void Content::SetContentSeen(const Content& content) { State().seen.insert(content.instanceId()); }
bool Content::IsContentSeen(const Content& content) { return State().seen.contains(content.instanceId()); }
void Content::ResetSeenContent() { State().seen.clear(); }

// A translated field added to the class must be added here as well, or its languages stay as they
// were.
void Content::UpdateAvailableLanguages() {
  _localizedTitle.UpdateAvailableLanguages();
  _localizedAdultText.UpdateAvailableLanguages();
  _localizedChildrenText.UpdateAvailableLanguages();
  _localizedAsset.UpdateAvailableLanguages();
  _localizedChildrenAsset.UpdateAvailableLanguages();
}

}  // namespace promenade

using promenade::Content;
REFLECT_ENUM(promenade::Content::ContentType, POI, HOTSPOT, TEXT, IMAGE, AUDIO, VIDEO, GAME, UNKNOWN);
REFLECT_ENUM(promenade::Content::Audience, ADULT, CHILD);
// Responses call methods on a target object, so the static operations are wrapped in lambdas that
// take a Content and ignore it or pass it on.
REFLECT_CLASS(Content, promenade::DataObject)
    .field("locked", &Content::locked)
    .field("index", &Content::index)
    .field("id", &Content::id)
    .field("type", &Content::type)
    .field("_localizedTitle", &Content::_localizedTitle)
    .field("_localizedAdultText", &Content::_localizedAdultText)
    .field("_localizedChildrenText", &Content::_localizedChildrenText)
    .field("_localizedAsset", &Content::_localizedAsset)
    .field("_localizedChildrenAsset", &Content::_localizedChildrenAsset)
    .field("credits", &Content::credits)
    .field("location", &Content::location)
    .field("coordinates", &Content::coordinates)
    .field("unlocks", &Content::unlocks)
    .method("SetTitle", &Content::SetTitle)
    .method("SetAdultText", &Content::SetAdultText)
    .method("SetChildrenText", &Content::SetChildrenText)
    .method("SetAttachedAsset", &Content::SetAttachedAsset)
    .method("SetAttachedChildrenAsset", &Content::SetAttachedChildrenAsset)
    // App-wide operations, reachable from a response that targets any content.
    .method("SetCurrentAudience", +[](Content&, Content::Audience audience) { Content::SetCurrentAudience(audience); })
    .method("SetContentSeen", +[](Content& content) { Content::SetContentSeen(content); })
    .method("ResetSeenContent", +[](Content&) { Content::ResetSeenContent(); });
