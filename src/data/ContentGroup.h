#pragma once
// An ordered list of contents (the display order) and the kind of material
// it mainly holds.
#include <vector>

#include "engine/core/Ref.h"
#include "src/data/Content.h"
#include "src/data/DataObject.h"

namespace promenade {

class ContentGroup : public DataObject {
 public:
  using List = std::vector<engine::Ref<Content>>;

  ContentGroup() = default;

  // Throws std::out_of_range outside 0 to Size() - 1.
  const engine::Ref<Content>& operator[](int index) const;
  int Size() const { return static_cast<int>(_contentList.size()); }
  int CountType(Content::ContentType type) const;

  List::const_iterator begin() const { return _contentList.begin(); }
  List::const_iterator end() const { return _contentList.end(); }

  List _contentList;
  Content::ContentType mainContentType = Content::ContentType::POI;
};

}  // namespace promenade
