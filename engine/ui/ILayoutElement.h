#pragma once
// The layout interfaces. An element reports minimum, preferred and flexible
// sizes (a negative value: no opinion); a controller sizes and places
// rectangles. Layout runs per canvas in four passes: horizontal sizes bottom
// up, horizontal placement top down, then the same vertically, so that a
// height (a wrapped text's) can depend on a width just decided.
namespace engine::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // Among the elements of one object, the highest priority with an opinion wins.
  virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller that sizes its own rectangle; it runs before the controllers
// that place the children on the same object.
class ILayoutSelfController : public ILayoutController {};

}  // namespace engine::ui
