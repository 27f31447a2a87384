#pragma once
// Sits on a point marker's template: links the spawned marker to its point
// feature and lets the template's responses read the feature's properties
// (to fill a label, say).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/scene/Component.h"

namespace promenade {

class Point;

class MapMarker : public engine::Component {
 public:
  // The property converted to a 32-bit integer, in decimal; "0" when it
  // cannot be (the failure is logged).
  std::string GetStringPropertyValue(std::string_view key) const;
  // The property as text; none when it cannot be read (the failure is logged).
  std::optional<std::string> GetIntPropertyValue(std::string_view key) const;

  // Set when the marker is drawn or updated.
  engine::Ref<Point> pointFeature;
  engine::Response<> onAwake;
  engine::Response<> onDestroy;

 protected:
  void Start() override { onAwake.Invoke(); }
  void OnDestroy() override { onDestroy.Invoke(); }

 private:
  // The property converted to T; on any failure an exception report and T's default.
  template <class T>
  T GetPropertyValue(std::string_view key) const;
};

}  // namespace promenade
