#pragma once
// What every element list offers without knowing its element type.
namespace tavrel::elements {

class InteractiveElement;

class IInteractiveElementList {
 public:
  virtual ~IInteractiveElementList() = default;
  virtual int Count() const = 0;
  virtual InteractiveElement* GetItemAt(int index) const = 0;
};

}  // namespace tavrel::elements
