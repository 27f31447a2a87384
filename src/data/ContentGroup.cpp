/*
 * Gives checked access to the ordered contents and counts them by type, leaving the list itself
 * unchanged.
 */
#include "src/data/ContentGroup.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace promenade {

const engine::Ref<Content>& ContentGroup::operator[](int index) const {
  // Tested before the cast, since a negative int would become a huge size_t. With three entries,
  // index 3 throws "Index 3 is out of range (0-2)".
  if (index < 0 || index >= Size())
    throw std::out_of_range("Index " + std::to_string(index) + " is out of range (0-" + std::to_string(Size() - 1) + ")");
  return _contentList[static_cast<std::size_t>(index)];
}

// Null entries match no type, so the counts over all types can add up to less than Size().
int ContentGroup::CountType(Content::ContentType type) const {
  return static_cast<int>(std::count_if(_contentList.begin(), _contentList.end(),
                                        [&](const engine::Ref<Content>& content) { return content && content->type == type; }));
}

}  // namespace promenade

using promenade::ContentGroup;
REFLECT_CLASS(ContentGroup, promenade::DataObject)
    .field("_contentList", &ContentGroup::_contentList)
    .field("mainContentType", &ContentGroup::mainContentType);
