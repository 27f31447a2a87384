#pragma once
// A variable holding the current content group of the content screens.
#include "engine/core/Ref.h"
#include "src/data/ContentGroup.h"
#include "src/data/Variable.h"

namespace promenade {

class ContentVariable;

class ContentGroupVariable : public Variable<engine::Ref<ContentGroup>> {
 public:
  ContentGroupVariable() = default;

  // Holds the group attached to the content another variable holds (the
  // current hotspot's group, which the gallery and the audio guide read), or
  // none when that content has no group; the change event is raised as by
  // SetValue. Responses have no other way to hand a group from a content on.
  void SetValueFromAttachedGroup(const ContentVariable* variable);
};

}  // namespace promenade
