/*
 * Gives a tour's writer live feedback while the tour runs. On each Update the pointer's screen
 * position is turned into a pan and tilt through the panorama in view, shown as a status, and
 * printed on a click; the L key instead sends the place under the pointer on a map to the location
 * services. Twice a second at most, the watched folder is asked for changes, which raise a flag
 * that the owner collects with TakeReload. CapturePlace and RestorePlace carry the visitor's state
 * from one World to another by asset ids, so it outlives the objects it was read from.
 */
#include "app/AuthorMode.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/geo/LocationService.h"
#include "engine/geo/LocationSettings.h"
#include "engine/geo/Map.h"
#include "engine/geo/ScriptedLocationSource.h"
#include "engine/assets/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "src/data/ContentVariable.h"
#include "src/viewer/Pano.h"

namespace promenade {

namespace {

// Radians times this give degrees; degrees divided by it give radians.
constexpr float kDegrees = 180.0f / 3.14159265358979f;
constexpr float kLookEvery = 0.5f;  // seconds between two looks at the tour's files

// A small negative angle such as -0.04 rounds to "-0.0", which is written "0.0" so that the sign
// doesn't flicker around zero.
std::string Tenths(float degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(degrees));
  return std::string_view(text) == "-0.0" ? "0.0" : text;
}

// The panorama in view, if it takes input.
tavrel::Pano* PanoInView(engine::World& world) {
  // The first match wins. A panorama that is enabled but not started yet is passed over.
  for (tavrel::Pano* pano : world.FindObjectsOfType<tavrel::Pano>())
    if (pano->isActiveAndEnabled() && pano->started()) return pano;
  return nullptr;
}

}  // namespace

// Needs a size above zero on both sides, since it divides by them; ShowPointer checks this first.
PanTilt PanTiltUnder(PanTilt view, float fov, engine::Vector2 size, engine::Vector2 point) {
  // The point's direction in the camera's frame (x right, y up, z ahead),
  // then raised by the view's tilt and turned by its pan.
  const float half = std::tan(fov / kDegrees / 2);
  // Both coordinates run from -1 to 1 across the screen before scaling. With a field of view of 90
  // degrees half is 1, so the middle of the right edge of a 1280x720 screen gives x = 1.78 and y =
  // 0.
  const float x = (2 * point.x / size.x - 1) * half * size.x / size.y;
  const float y = (2 * point.y / size.y - 1) * half;
  const float tilt = view.tilt / kDegrees;
  const float up = y * std::cos(tilt) + std::sin(tilt);
  const float ahead = std::cos(tilt) - y * std::sin(tilt);
  // atan2 keeps the right quadrant when ahead is negative, as for a point past the zenith in a
  // view tilted steeply up.
  float pan = view.pan + std::atan2(x, ahead) * kDegrees;
  // From a view at pan 150, the right edge above lies 60.6 degrees further, at 210.6; floor(390.6
  // / 360) is 1, so the result is -149.4.
  pan -= 360 * std::floor((pan + 180) / 360);  // within [-180, 180)
  return {pan, std::atan2(up, std::hypot(x, ahead)) * kDegrees};
}

// For pan 12.34 and tilt -5 this gives "location": [12.3, -5.0] and, on the next line, 12.3,-5.0.
std::string LocationText(PanTilt at) {
  const std::string pan = Tenths(at.pan), tilt = Tenths(at.tilt);
  return "\"location\": [" + pan + ", " + tilt + "]\n" + pan + "," + tilt + "\n";
}

void AuthorMode::Watch(const std::string& tourFolder) { _watcher.emplace(tourFolder); }

void AuthorMode::Update() {
  ShowPointer();
  if (engine::Input::Of(world()).GetKeyDown("L")) MoveVisitor();
  _sinceLook += world().deltaTime();
  if (_sinceLook >= kLookEvery) {
    // Restarts from zero instead of subtracting the interval, so one long frame leads to a single
    // look, not several in a row.
    _sinceLook = 0;
    ReportChangedFiles();
  }
}

void AuthorMode::ShowPointer() {
  tavrel::Pano* pano = PanoInView(world());
  const engine::Screen& screen = engine::Screen::Of(world());
  // The streams stay null until SetStreams is called, and the screen's sides are divisors in
  // PanTiltUnder.
  if (!pano || !_out || !_err || screen.width() <= 0 || screen.height() <= 0) return;
  const engine::Input& input = engine::Input::Of(world());
  const PanTilt at = PanTiltUnder({pano->localPan(), pano->tilt()}, pano->fov(),
                                  {static_cast<float>(screen.width()), static_cast<float>(screen.height())},
                                  input.mousePosition());
  const std::string status = "pan " + Tenths(at.pan) + ", tilt " + Tenths(at.tilt);
  // Written again only when the rounded text differs. The carriage return overwrites the line in
  // place, and the four trailing spaces blank the end of a former text up to four characters
  // longer.
  if (status != _shown) {
    *_err << "\r" << status << "    " << std::flush;
    _shown = status;
  }
  if (input.GetMouseButtonDown(0)) *_out << LocationText(at) << std::flush;
}

// Every location service then reports the place under the pointer, as if
// the visitor had walked there: no walk needed to test an arrival.
void AuthorMode::MoveVisitor() {
  const engine::Vector2 pointer = engine::Input::Of(world()).mousePosition();
  for (engine::geo::Map* map : world().FindObjectsOfType<engine::geo::Map>()) {
    if (!map->isActiveAndEnabled() || !map->viewport().Contains(pointer)) continue;
    const engine::geo::GeoPosition there = map->PositionAt(pointer);
    for (auto* service : world().FindObjectsOfType<engine::geo::LocationService>(true)) {
      // Changing the settings may give the service another source, hence the second cast below; a
      // service that still has no scripted source is skipped.
      if (!dynamic_cast<engine::geo::ScriptedLocationSource*>(service->source()))
        service->SetSettings({.source = engine::geo::LocationSettings::Source::Scripted});
      if (auto* scripted = dynamic_cast<engine::geo::ScriptedLocationSource*>(service->source())) scripted->Push(there);
    }
    if (_err) *_err << "\rthe visitor is at " << there.longitude << "," << there.latitude << "\n";
    // The first enabled map under the pointer decides, so overlapping maps don't push two
    // positions.
    return;
  }
}

void AuthorMode::ReportChangedFiles() {
  if (!_watcher || !_err) return;
  for (const std::string& file : _watcher->Changes()) {
    *_err << "\rchanged: " << file << "\n";
    // Several changed files raise the same flag, so they lead to one reload.
    _reload = true;
  }
}

Place CapturePlace(engine::World& world) {
  Place place;
  const engine::AssetStore& store = engine::AssetStore::Of(world);
  // A variable that holds nothing is left out, and RestorePlace then leaves it as the new World
  // set it.
  for (const ContentVariable* variable : store.FindAll<ContentVariable>())
    if (store.IsStored(*variable) && variable->Value()) place.contents.emplace_back(variable->name(), variable->Value()->name());
  if (tavrel::Pano* pano = PanoInView(world)) {
    place.look = PanTilt{pano->localPan(), pano->tilt()};
    place.fov = pano->fov();
  }
  if (Localization::Instance()) place.language = Localization::CurrentLanguage();
  place.audience = Content::CurrentAudience();
  return place;
}

void RestorePlace(engine::World& world, const Place& place) {
  const engine::AssetStore& store = engine::AssetStore::Of(world);
  // The edited tour may have dropped the language; then the new World keeps its own.
  if (engine::Ref<Localization> settings = Localization::Instance();
      settings && place.language && settings->_availableLanguages.contains(*place.language))
    settings->SetCurrentLanguage(*place.language);
  Content::SetCurrentAudience(place.audience);
  // As a place's button does: the view first, so the place opens on it.
  if (place.look)
    for (tavrel::Pano* pano : world.FindObjectsOfType<tavrel::Pano>(true)) {
      pano->SetFov(place.fov);
      pano->SetLocalPan(place.look->pan);
      pano->SetTilt(place.look->tilt);
    }
  // Set last, so that listeners run with the language, audience and view already in place. An id
  // that the edited tour no longer has is skipped.
  for (const auto& [variableId, contentId] : place.contents) {
    auto* variable = store.Find<ContentVariable>(variableId);
    auto* content = store.Find<Content>(contentId);
    if (variable && content) variable->SetValue(engine::Ref<Content>(content));
  }
}

// The component keeps pointers to both streams, so they must outlive it. The World owns the
// component; the reference is for polling TakeReload.
AuthorMode& AddAuthorMode(engine::World& world, const std::string& tourFolder, std::ostream& out, std::ostream& err) {
  auto& author = world.CreateGameObject("Author Mode").AddComponent<AuthorMode>();
  author.SetStreams(out, err);
  author.Watch(tourFolder);
  return author;
}

}  // namespace promenade
