/*
 * Turns one blend value in [0, 1] into a pair of neighbouring face sets and a mix between them,
 * and reports inconsistent panoramas when they are read. SetAbsoluteBlend() stores the blend and
 * the two indices together; PrimaryFaces(), SecondaryFaces() and RelativeBlend() read them back.
 * Loading fills the blend but not the indices, so SetAbsoluteBlend() has to run before the pair
 * matches a loaded blend.
 */
#include "src/data/Panorama.h"

#include "engine/reflect/Reflect.h"
#include "src/data/EnumNames.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace promenade {

bool Panorama::CubeFaces::IsComplete() const { return front && right && back && left && top && bottom; }

const Panorama::CubeFaces& Panorama::FacesAt(int index) const {
  // Checked while still signed, since a negative index cast to size_t would become a huge one.
  // With no face sets, index 0 throws too.
  if (index < 0 || index >= FacesCount())
    throw std::out_of_range("Face set " + std::to_string(index) + " is out of range (0-" +
                            std::to_string(FacesCount() - 1) + ")");
  return faces[static_cast<std::size_t>(index)];
}

const Panorama::CubeFaces& Panorama::PrimaryFaces() const { return FacesAt(_primaryFacesIndex); }
const Panorama::CubeFaces& Panorama::SecondaryFaces() const { return FacesAt(_secondaryFacesIndex); }

float Panorama::RelativeBlend() const {
  // Sets sit at positions 0 to count - 1. With three sets, blend 0.75 is position 1.5; less
  // primary index 1, that leaves 0.5.
  float span = static_cast<float>(FacesCount()) - 1.0f;
  return _blend * span - static_cast<float>(_primaryFacesIndex);
}

// In 32-bit float throughout, so the pair at an inner set position is (k, k)
// exactly where the float product lands on k.
bool Panorama::SetAbsoluteBlend(float blend) {
  const int n = FacesCount();
  // NaN would make the indices undefined; it reads as the start.
  _blend = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
  const float position = (static_cast<float>(n) - 1.0f) * _blend;
  // Capped at n - 2 so that a set follows the primary: with three sets, blend 1 is position 2 but
  // gives the pair (1, 2) and a relative blend of 1. The max keeps the clamp's bounds in order
  // when there are fewer than two sets.
  const int primary = std::clamp(static_cast<int>(std::floor(position)), 0, std::max(n - 2, 0));
  // At least 1, so blend 0 pairs sets 0 and 1. With three sets, 0.75 gives (1, 2), while 0.5 lands
  // exactly on set 1 and gives (1, 1).
  const int secondary = std::min(std::max(static_cast<int>(std::ceil(position)), 1), n);
  // The blend has already been stored, so false means only that the same two sets stay in use;
  // their mix may still have moved.
  if (primary == _primaryFacesIndex && secondary == _secondaryFacesIndex) return false;
  _primaryFacesIndex = primary;
  _secondaryFacesIndex = secondary;
  return true;
}

namespace {

// A tour's mistakes that reading alone does not see: a blend that cannot
// happen, a face set without the picture its kind shows.
void CheckPanorama(const Panorama& panorama, engine::reflect::ReadContext& context) {
  if (panorama.canBlend && panorama.kind != Panorama::Kind::CUBE_FACES)
    context.Report("a panorama of kind " + MemberName(panorama.kind) +
                   " cannot blend: only CUBE_FACES panoramas (six cube faces) blend; set canBlend to false");
  // For this kind HasView() tests panoID instead of the face count, so having no face sets is
  // fine.
  if (panorama.kind == Panorama::Kind::STREET_LEVEL && !panorama.HasView())
    context.Report("a panorama of kind STREET_LEVEL needs its \"panoID\"");
  if (!panorama.showsPicture()) return;
  for (std::size_t i = 0; i < panorama.faces.size(); ++i)
    if (!panorama.faces[i].picture)
      context.Report("face set " + std::to_string(i) + " of a panorama of kind " +
                     MemberName(panorama.kind) + " needs its \"picture\"");
}

}  // namespace

}  // namespace promenade

using promenade::Panorama;
using CubeFaces = promenade::Panorama::CubeFaces;
REFLECT_RECORD(CubeFaces)
    .field("front", &CubeFaces::front)
    .field("right", &CubeFaces::right)
    .field("back", &CubeFaces::back)
    .field("left", &CubeFaces::left)
    .field("top", &CubeFaces::top)
    .field("bottom", &CubeFaces::bottom)
    .field("picture", &CubeFaces::picture)
    .field("hotspots", &CubeFaces::hotspots)
    .field("_localizedLabel", &CubeFaces::_localizedLabel);
REFLECT_CLASS_NAMED(Panorama::Link, "Panorama.Link")
    .field("pan", &Panorama::Link::pan)
    .field("panorama", &Panorama::Link::panorama)
    .field("title", &Panorama::Link::title)
    .field("beforeTransitionPrefab", &Panorama::Link::beforeTransitionPrefab)
    .field("afterTransitionPrefab", &Panorama::Link::afterTransitionPrefab);
REFLECT_ENUM(Panorama::Kind, CUBE_FACES, CUBEMAP, CUBE_STRIP, EQUIRECTANGULAR, CYLINDRICAL, STREET_LEVEL);
REFLECT_ENUM(Panorama::CubeLayout, HORIZONTAL_CROSS, VERTICAL_CROSS, YOUTUBE, CUSTOM);
// The face indices are run time only: every load starts them at 0.
REFLECT_CLASS(Panorama, promenade::DataObject)
    .field("faces", &Panorama::faces)
    .field("links", &Panorama::links)
    .field("canBlend", &Panorama::canBlend)
    .field("_blend", &Panorama::_blend)
    .field("kind", &Panorama::kind)
    .field("cubeLayout", &Panorama::cubeLayout)
    .field("panoID", &Panorama::panoID)
    .check(promenade::CheckPanorama)
    .method("SetAbsoluteBlend", &Panorama::SetAbsoluteBlend);
