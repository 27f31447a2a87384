/*
 * Takes positions from a source once a frame and passes on those that are plausible and far enough
 * from the last one reported. The source is made on first use from the settings, or handed in by
 * the caller, and _sourceTried records that this has happened even when the result is null.
 * Changing the settings clears both, so the next use starts over.
 */
#include "engine/geo/LocationService.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/geo/Geodesy.h"
#include "engine/geo/GpsdLocationSource.h"
#include "engine/geo/ScriptedLocationSource.h"
#include "engine/geo/TrackReplaySource.h"

namespace engine::geo {

namespace {

constexpr std::size_t kProblemLines = 10;

bool Plausible(const GeoPosition& position) {
  return std::isfinite(position.longitude) && std::isfinite(position.latitude) &&
         std::abs(position.latitude) <= 90 && std::abs(position.longitude) <= 180;
}

std::unique_ptr<LocationSource> ReplayOf(const LocationSettings& settings) {
  if (settings.trackFile.empty()) {
    LogError("LocationService : no track file is set to replay");
    return nullptr;
  }
  try {
    const Track track = Track::Load(settings.trackFile);
    for (std::size_t i = 0; i < track.problems.size() && i < kProblemLines; ++i)
      LogWarning("LocationService : " + track.problems[i]);
    // With 25 problems, 10 are logged one by one and a last line counts the other 15.
    if (track.problems.size() > kProblemLines)
      LogWarning("LocationService : " + std::to_string(track.problems.size() - kProblemLines) +
                 " more problems in " + settings.trackFile);
    return std::make_unique<TrackReplaySource>(track, settings.replaySpeed);
  } catch (const TrackError& error) {
    LogError(std::string("LocationService : ") + error.what());
    return nullptr;
  }
}

}  // namespace

std::optional<LocationSettings::Source> LocationSettings::SourceNamed(std::string_view name) {
  if (name == "gpsd") return Source::Gpsd;
  if (name == "track") return Source::TrackFile;
  if (name == "scripted") return Source::Scripted;
  return std::nullopt;
}

void LocationService::SetSettings(LocationSettings settings) {
  // Written as a negation so that NaN is refused too. Nothing has changed yet when it throws, so
  // the old settings and source stay in use.
  if (!(settings.replaySpeed > 0))
    throw std::invalid_argument("LocationService : the replay speed must be above 0 (got " +
                                std::to_string(settings.replaySpeed) + ")");
  _settings = std::move(settings);
  _source.reset();
  _sourceTried = false;
}

void LocationService::SetSource(std::unique_ptr<LocationSource> source) {
  _source = std::move(source);
  // Keeps source() from replacing the given source, even a null one, with one made from the
  // settings.
  _sourceTried = true;
}

LocationSource* LocationService::source() {
  if (!_sourceTried) {
    // Set before the attempt, so a failed source is not tried and logged again at each frame.
    _sourceTried = true;
    _source = MakeSource();
  }
  return _source.get();
}

std::unique_ptr<LocationSource> LocationService::MakeSource() const {
  switch (_settings.source) {
    case LocationSettings::Source::Gpsd:
      return std::make_unique<GpsdLocationSource>(_settings.gpsdHost, _settings.gpsdPort);
    case LocationSettings::Source::TrackFile:
      return ReplayOf(_settings);
    case LocationSettings::Source::Scripted:
      return std::make_unique<ScriptedLocationSource>();
  }
  return nullptr;
}

void LocationService::OnEnable() {
  _hook = world().AddFrameHook(FramePhase::Input, [this] { Poll(); });
}

void LocationService::OnDisable() {
  // The hook captures this, so it must be gone before the component is.
  if (_hook) world().RemoveFrameHook(*_hook);
  _hook.reset();
}

void LocationService::Poll() {
  LocationSource* from = source();
  if (!from) return;
  // Poll returns its list by value, so a subscriber that replaces the source during a report does
  // not disturb the loop.
  for (const GeoPosition& position : from->Poll(world().deltaTime())) Report(position);
}

void LocationService::Report(const GeoPosition& position) {
  if (!Plausible(position)) return;
  // Measured from the last position reported, not the last received, so slow movement adds up: at
  // 1 m, steps of 0.4 m in one direction report at the third. The equality test matters when
  // updateDistance is 0.
  if (_position && (*_position == position || DistanceMetres(*_position, position) < _settings.updateDistance))
    return;
  // Stored before the signal, so subscribers that read position() see the new value.
  _position = position;
  world().Guarded("LocationService.OnLocationChanged on \"" + gameObject().name() + "\"",
                  [&] { OnLocationChanged.Invoke(position.ToVector()); });
}

}  // namespace engine::geo
