#pragma once
// Scales elements of the scene's first viewpoint from one scale to another:
// the clicked one, all of them, or all of the clicked one's kind. Each
// element keeps its start and end scales in its named values
// ("__fromScale__", "__toScale__"), so a later transition that starts from
// the original scale starts where an earlier one left it. With the defaults
// it shrinks every element to nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "src/interactive/transitions/TimeBasedTransition.h"

namespace tavrel::transitions {

class ScaleInteractiveElements : public TimeBasedTransition {
 public:
  enum class ElementType : std::int32_t { activeElement = 0, allElements = 1, allSameTypeElements = 2 };

  static constexpr const char* kFromScale = "__fromScale__";
  static constexpr const char* kToScale = "__toScale__";

  ElementType elementType = ElementType::allElements;
  engine::Vector3 fromScale{1, 1, 1};
  bool fromScaleIsOriginal = true;
  engine::Vector3 toScale{0, 0, 0};
  bool toScaleIsOriginal = false;

  void Dispose() override;
  void Init() override;
  void Process() override;

 private:
  REFLECTED(ScaleInteractiveElements);

  void Collect(const Pano& pano);
  template <class List>
  void AddAll(const List* list);

  std::vector<engine::Ref<elements::InteractiveElement>> elements;
};

}  // namespace tavrel::transitions
