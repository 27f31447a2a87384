#pragma once
// Positions set by code: tests and the scenario runner's "set the location".
#include <utility>

#include "engine/geo/LocationSource.h"

namespace engine::geo {

class ScriptedLocationSource : public LocationSource {
 public:
  // Reported at the next poll, in the order pushed.
  void Push(const GeoPosition& position) { _pending.push_back(position); }
  std::vector<GeoPosition> Poll(double) override { return std::exchange(_pending, {}); }

 private:
  std::vector<GeoPosition> _pending;
};

}  // namespace engine::geo
