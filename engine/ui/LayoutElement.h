#pragma once
// Overrides the sizes that an object's other components report to the layout
// (a negative value keeps theirs), or takes the object out of the layout.
#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;

  float minWidth() const override { return _minWidth; }
  void SetMinWidth(float width) { _minWidth = width; }
  float minHeight() const override { return _minHeight; }
  void SetMinHeight(float height) { _minHeight = height; }
  float preferredWidth() const override { return _preferredWidth; }
  void SetPreferredWidth(float width) { _preferredWidth = width; }
  float preferredHeight() const override { return _preferredHeight; }
  void SetPreferredHeight(float height) { _preferredHeight = height; }
  float flexibleWidth() const override { return _flexibleWidth; }
  void SetFlexibleWidth(float width) { _flexibleWidth = width; }
  float flexibleHeight() const override { return _flexibleHeight; }
  void SetFlexibleHeight(float height) { _flexibleHeight = height; }
  int layoutPriority() const override { return _layoutPriority; }
  void SetLayoutPriority(int priority) { _layoutPriority = priority; }

 private:
  float _minWidth = -1;
  float _minHeight = -1;
  float _preferredWidth = -1;
  float _preferredHeight = -1;
  float _flexibleWidth = -1;
  float _flexibleHeight = -1;
  int _layoutPriority = 1;
};

}  // namespace engine::ui
