#pragma once
// A point of interest's panorama: one or more face sets of the same view,
// each with its hotspots, and a blend position that cross-fades between two
// consecutive sets. A face set holds six cube faces, or one picture for the
// kinds shown from one texture (a cube strip or cross, an equirectangular or
// a cylindrical picture); only six cube faces blend.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/reflect/Access.h"
#include "src/data/Content.h"
#include "src/data/DataObject.h"
#include "src/data/Localized.h"
#include "src/data/Media.h"

namespace promenade {

class Panorama : public DataObject {
 public:
  // How the face sets' pictures make the view, and so which renderer shows it.
  enum class Kind {
    CUBE_FACES = 0,       // six faces, drawn by the cube-faces renderer; blends
    CUBEMAP = 1,          // six faces, drawn as one cubemap
    CUBE_STRIP = 2,       // picture: the six faces packed by cubeLayout
    EQUIRECTANGULAR = 3,  // picture: 360 x 180 degrees, twice as wide as high
    CYLINDRICAL = 4,      // picture: 360 degrees around a cylinder
    STREET_LEVEL = 5,     // no faces: the panorama panoID of the online street-level service
  };
  // Where a CUBE_STRIP picture holds its faces: a preset, or CUSTOM for the
  // rectangles set on the renderer in the scene.
  enum class CubeLayout { HORIZONTAL_CROSS = 0, VERTICAL_CROSS = 1, YOUTUBE = 2, CUSTOM = 3 };

  struct CubeFaces {
    engine::Ref<Texture2D> front, right, back, left, top, bottom;
    engine::Ref<Texture2D> picture;  // the one picture of the kinds that show one
    std::vector<engine::Ref<Content>> hotspots;  // HOTSPOT contents of this face set
    // What the set shows ("Jour", "Nuit"), for the blend slider's ends; may be none.
    Localized<std::string> _localizedLabel;

    // All six faces are set.
    bool IsComplete() const;
  };

  // Another view of the same place (the next room, further down the
  // street), reached by a direction arrow pointing at pan; the transitions,
  // when set, cover the move (else GlobalSettings' defaults do).
  struct Link {
    float pan = 0;
    engine::Ref<Panorama> panorama;
    std::string title;  // the arrow's name; empty: "Direction <n>"
    engine::Ref<engine::GameObject> beforeTransitionPrefab;
    engine::Ref<engine::GameObject> afterTransitionPrefab;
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

  // The kinds that show a face set's picture rather than its six faces.
  bool showsPicture() const { return kind != Kind::CUBE_FACES && kind != Kind::CUBEMAP && kind != Kind::STREET_LEVEL; }
  // Something to show: a face set, or a street-level panorama to load.
  bool HasView() const { return kind == Kind::STREET_LEVEL ? !panoID.empty() : FacesCount() > 0; }
  // Offers the blend: only six cube faces blend.
  bool blends() const { return canBlend && kind == Kind::CUBE_FACES; }

  float blend() const { return _blend; }
  int primaryFacesIndex() const { return _primaryFacesIndex; }
  int secondaryFacesIndex() const { return _secondaryFacesIndex; }

  std::vector<CubeFaces> faces;
  std::vector<Link> links;
  bool canBlend = false;
  Kind kind = Kind::CUBE_FACES;
  CubeLayout cubeLayout = CubeLayout::HORIZONTAL_CROSS;
  float _blend = 0;
  // A STREET_LEVEL panorama: the service's identifier of the panorama.
  std::string panoID;

 private:
  REFLECTED(Panorama);
  const CubeFaces& FacesAt(int index) const;

  std::int32_t _primaryFacesIndex = 0;  // run time only
  std::int32_t _secondaryFacesIndex = 0;
};

}  // namespace promenade
