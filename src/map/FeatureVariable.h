#pragma once
// A variable holding a map feature (owned by its layer), read by responses.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "src/data/Variable.h"
#include "src/map/Feature.h"

namespace promenade {

class FeatureVariable : public Variable<engine::Ref<Feature>> {
 public:
  FeatureVariable() = default;

  // The held feature's name; none, with an error, when it holds no feature.
  std::optional<std::string> FeatureName() const;
};

}  // namespace promenade
