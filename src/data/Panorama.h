#pragma once
// A point of interest's panorama: one or more sets of six cube faces of the
// same view, each with its hotspots, and a blend position that cross-fades
// between two consecutive sets.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/data/Content.h"
#include "src/data/DataObject.h"
#include "src/data/Localized.h"
#include "src/data/Media.h"

namespace promenade {

class Panorama : public DataObject {
 public:
  struct CubeFaces {
    engine::Ref<Texture2D> front, right, back, left, top, bottom;
    std::vector<engine::Ref<Content>> hotspots;  // HOTSPOT contents of this face set
    // What the set shows ("Jour", "Nuit"), for the blend slider's ends; may be none.
    Localized<std::string> _localizedLabel;

    // All six faces are set.
    bool IsComplete() const;
  };

  Panorama() = default;

  int FacesCount() const { return static_cast<int>(faces.size()); }
  // Throw std::out_of_range when the index lies outside the face sets (the
  // secondary one of a single face set does).
  const CubeFaces& PrimaryFaces() const;
  const CubeFaces& SecondaryFaces() const;
  // Where the view lies between the primary set (0) and the secondary one (1).
  float RelativeBlend() const;
  // Stores the blend clamped into [0, 1] and picks the pair of face sets
  // around it; true when the pair changed.
  bool SetAbsoluteBlend(float blend);

  float blend() const { return _blend; }
  int primaryFacesIndex() const { return _primaryFacesIndex; }
  int secondaryFacesIndex() const { return _secondaryFacesIndex; }

  std::vector<CubeFaces> faces;
  bool canBlend = false;
  float _blend = 0;

 private:
  REFLECTED(Panorama);
  const CubeFaces& FacesAt(int index) const;

  std::int32_t _primaryFacesIndex = 0;  // run time only
  std::int32_t _secondaryFacesIndex = 0;
};

}  // namespace promenade
