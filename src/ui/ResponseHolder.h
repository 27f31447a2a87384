#pragma once
// A scene component that holds one response without argument, so scene data
// can keep "what to do for this key" as an object of its own: the
// notification view keeps one per POI and runs it when the POI is reached.
#include "engine/events/Response.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"

namespace promenade {

class ResponseHolder : public engine::Component {
 public:
  void Invoke() { response.Invoke(); }

  engine::Response<> response;

 private:
  REFLECTED(ResponseHolder);
};

}  // namespace promenade
