#pragma once
// A variable holding one content (the current POI, hotspot, audio content,
// game, the closest POI), with read-only accessors of what it holds.
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "src/data/Content.h"
#include "src/data/Media.h"
#include "src/data/Variable.h"

namespace promenade {

class ContentGroup;
class Panorama;
class QuizGame;

class ContentVariable : public Variable<engine::Ref<Content>> {
 public:
  ContentVariable() = default;

  // These read the held content; with none they log an error naming the
  // variable and give 0 or none.
  int ContentIndex() const;
  Content::Text ContentTitle() const;
  Content::Text ContentAdultText() const;
  Content::Text ContentChildrenText() const;

  // The held content's asset for the current audience, read as one kind; none
  // (silently) when nothing is held, none with an error when the asset is
  // missing or of another kind.
  engine::Ref<Panorama> AttachedPanorama() const;
  engine::Ref<ContentGroup> AttachedContentGroup() const;
  std::optional<std::string> AttachedText() const;
  engine::Ref<Sprite> AttachedSprite() const;
  engine::Ref<AudioClip> AttachedAudio() const;
  engine::Ref<VideoClip> AttachedVideo() const;
  engine::Ref<QuizGame> AttachedGame() const;

 private:
  const Content* HeldContent() const;
  template <class T>
  engine::Ref<T> GetAttachedAsset() const;
  void ReportWrongAsset(const Content& content, const std::type_info& expected) const;
};

}  // namespace promenade
