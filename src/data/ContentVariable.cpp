/*
 * Reads the held content on behalf of responses, which reach these accessors by name through the
 * getters registered at the end. The index, title and text accessors go through HeldContent, which
 * logs when nothing is held. The asset accessors share GetAttachedAsset, which lets the content
 * choose the asset for the current audience and then checks its exact type. No accessor changes
 * the variable or its content.
 */
#include "src/data/ContentVariable.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "src/data/ContentGroup.h"
#include "src/data/Panorama.h"
#include "src/data/QuizGame.h"
#include "src/data/TypeNames.h"

namespace promenade {

// The pointer is borrowed from the held reference, so callers use it at once and don't store it.
const Content* ContentVariable::HeldContent() const {
  if (const Content* content = _value.get()) return content;
  engine::LogError("ContentVariable : " + name() + " holds no content");
  return nullptr;
}

// A result of 0 can also be the index of a real content; only the logged error tells the two
// apart.
int ContentVariable::ContentIndex() const {
  const Content* content = HeldContent();
  return content ? content->index : 0;
}

Content::Text ContentVariable::ContentTitle() const {
  const Content* content = HeldContent();
  return content ? content->Title() : std::nullopt;
}

Content::Text ContentVariable::ContentAdultText() const {
  const Content* content = HeldContent();
  return content ? content->AdultText() : std::nullopt;
}

Content::Text ContentVariable::ContentChildrenText() const {
  const Content* content = HeldContent();
  return content ? content->ChildrenText() : std::nullopt;
}

// Defined here and not in the header because typeid and the cast need the complete asset types,
// which the header only declares. The accessors below are its only users.
template <class T>
engine::Ref<T> ContentVariable::GetAttachedAsset() const {
  // Reads _value directly and not through HeldContent, so that an empty variable stays silent
  // here.
  const Content* content = _value.get();
  if (!content) return {};
  Content::Asset asset = content->CurrentAudienceAsset();
  // The dynamic type must equal T exactly: an object of a class derived from T is refused too.
  // That equality is what makes the static_cast valid. With a Sprite attached, AttachedSprite
  // returns it while AttachedVideo logs an error and gives none.
  if (engine::Object* attached = asset.get(); attached && typeid(*attached) == typeid(T))
    return engine::Ref<T>(static_cast<T*>(attached));
  // Reached for a null asset as well as for one of another type, so the message covers both.
  ReportWrongAsset(*content, typeid(T));
  return {};
}

void ContentVariable::ReportWrongAsset(const Content& content, const std::type_info& expected) const {
  engine::LogError("ContentVariable : Asset attached to " + content.id + " isn't of type " + TypeNameOf(expected));
}

engine::Ref<Panorama> ContentVariable::AttachedPanorama() const { return GetAttachedAsset<Panorama>(); }
engine::Ref<ContentGroup> ContentVariable::AttachedContentGroup() const { return GetAttachedAsset<ContentGroup>(); }
engine::Ref<Sprite> ContentVariable::AttachedSprite() const { return GetAttachedAsset<Sprite>(); }
engine::Ref<AudioClip> ContentVariable::AttachedAudio() const { return GetAttachedAsset<AudioClip>(); }
engine::Ref<VideoClip> ContentVariable::AttachedVideo() const { return GetAttachedAsset<VideoClip>(); }
engine::Ref<QuizGame> ContentVariable::AttachedGame() const { return GetAttachedAsset<QuizGame>(); }

// Gives the text of an attached TextAsset, not the content's own adult or children's text.
std::optional<std::string> ContentVariable::AttachedText() const {
  engine::Ref<TextAsset> text = GetAttachedAsset<TextAsset>();
  if (!text) return std::nullopt;
  return text->text();
}

}  // namespace promenade

using promenade::ContentVariable;
using ContentVariableBase = promenade::Variable<engine::Ref<promenade::Content>>;
REFLECT_CLASS_NAMED(ContentVariableBase, "Variable<Content>", promenade::DataObject)
    .field("_value", &ContentVariableBase::_value)
    .field("_onValueChanged", &ContentVariableBase::_onValueChanged)
    .method("SetValue", &ContentVariableBase::SetValue);
// Read by responses: a call's "arg" may be {"$get": "AttachedVideo", "$of": <this variable>}.
REFLECT_CLASS(ContentVariable, ContentVariableBase)
    .getter("ContentIndex", &ContentVariable::ContentIndex)
    .getter("ContentTitle", &ContentVariable::ContentTitle)
    .getter("ContentAdultText", &ContentVariable::ContentAdultText)
    .getter("ContentChildrenText", &ContentVariable::ContentChildrenText)
    .getter("AttachedPanorama", &ContentVariable::AttachedPanorama)
    .getter("AttachedContentGroup", &ContentVariable::AttachedContentGroup)
    .getter("AttachedText", &ContentVariable::AttachedText)
    .getter("AttachedSprite", &ContentVariable::AttachedSprite)
    .getter("AttachedAudio", &ContentVariable::AttachedAudio)
    .getter("AttachedVideo", &ContentVariable::AttachedVideo)
    .getter("AttachedGame", &ContentVariable::AttachedGame);
