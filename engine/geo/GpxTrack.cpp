// GPX 1.0 / 1.1 reading with expat: <trkpt lat=".." lon=".."> and
// <rtept ...>, each with an optional <time>.
#include <expat.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/geo/Track.h"
#include "engine/geo/TrackText.h"

namespace engine::geo {

namespace {

// A space cannot occur in an XML name, so in the names expat joins with it the last space marks
// where the local name starts.
constexpr char kNamespaceSeparator = ' ';

// "urn:x trkpt" gives "trkpt", so files with and without a namespace match the same names. The
// view points into expat's string and must not outlive the callback.
std::string_view LocalName(const XML_Char* name) {
  std::string_view full(name);
  const auto separator = full.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? full : full.substr(separator + 1);
}

class GpxReader {
 public:
  explicit GpxReader(std::string_view source)
      : _source(source), _parser(XML_ParserCreateNS(nullptr, kNamespaceSeparator), &XML_ParserFree) {
    if (!_parser) throw TrackError(_source + ": out of memory for the XML reader");
    // The handlers are static, and expat passes this pointer back as their first argument, so the
    // reader must stay at one address while it parses.
    XML_SetUserData(_parser.get(), this);
    XML_SetElementHandler(_parser.get(), &GpxReader::Start, &GpxReader::End);
    XML_SetCharacterDataHandler(_parser.get(), &GpxReader::Text);
  }

  Track Read(std::string_view text) {
    // Fed in pieces: expat takes an int length.
    constexpr std::size_t kPiece = 1 << 20;
    // Runs at least once, so empty text still reaches expat as a final piece and fails as
    // malformed. A text of 2.5 MiB goes in as 1, 1 and 0.5 MiB, with last set for the third.
    do {
      const std::size_t length = std::min(text.size(), kPiece);
      const bool last = length == text.size();
      // Lines and columns count from 1, as editors show them.
      if (XML_Parse(_parser.get(), text.data(), static_cast<int>(length), last) == XML_STATUS_ERROR)
        throw TrackError(_source + ":" + std::to_string(XML_GetCurrentLineNumber(_parser.get())) + ":" +
                         std::to_string(XML_GetCurrentColumnNumber(_parser.get()) + 1) +
                         ": malformed XML: " + XML_ErrorString(XML_GetErrorCode(_parser.get())));
      text.remove_prefix(length);
    } while (!text.empty());
    if (!_sawGpx) throw TrackError(_source + ": not a GPX file (no <gpx> element)");
    Track track;
    // Route points count only when there are no track points; in a file with both they are
    // dropped, though problems found in them stay listed.
    track.points = _trackPoints.empty() ? std::move(_routePoints) : std::move(_trackPoints);
    track.problems = std::move(_problems);
    if (track.points.empty()) throw TrackError(_source + ": no track or route points");
    return track;
  }

 private:
  struct Pending {
    // Empty when the coordinates were bad: the point stays open so that its children are still
    // counted, and OnEnd then drops it.
    std::optional<GeoPosition> position;
    bool isTrackPoint = false;
    long line = 0;
    int depth = 0;  // element depth inside the point
    bool inTime = false;
    std::string time;
  };

  static void Start(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<GpxReader*>(self)->OnStart(LocalName(name), attributes);
  }
  static void End(void* self, const XML_Char*) { static_cast<GpxReader*>(self)->OnEnd(); }
  static void Text(void* self, const XML_Char* text, int length) {
    auto& reader = *static_cast<GpxReader*>(self);
    // expat may deliver one run of text in several calls, so the pieces are appended and read when
    // the point ends.
    if (reader._point && reader._point->inTime) reader._point->time.append(text, static_cast<std::size_t>(length));
  }

  void OnStart(std::string_view name, const XML_Char** attributes) {
    if (name == "gpx") _sawGpx = true;
    // Inside a point, elements change the depth and do not open another point. A direct child has
    // depth 1, so a time nested in another child has depth 2 or more and is ignored.
    if (_point) {
      ++_point->depth;
      _point->inTime = _point->depth == 1 && name == "time";
      return;
    }
    if (name != "trkpt" && name != "rtept") return;
    _point = Pending{};
    _point->isTrackPoint = name == "trkpt";
    _point->line = static_cast<long>(XML_GetCurrentLineNumber(_parser.get()));
    std::optional<double> latitude, longitude;
    for (int i = 0; attributes[i]; i += 2) {
      const std::string_view attribute = LocalName(attributes[i]);
      if (attribute == "lat") latitude = TrackText::Number(attributes[i + 1]);
      if (attribute == "lon") longitude = TrackText::Number(attributes[i + 1]);
    }
    // A missing number fails here, and so does a NaN, since its comparisons are false.
    if (latitude && longitude && *latitude >= -90 && *latitude <= 90 && *longitude >= -180 && *longitude <= 180)
      _point->position = GeoPosition{*longitude, *latitude};
    else
      Problem(_point->line, "<" + std::string(name) + "> without a valid lat and lon; skipped");
  }

  void OnEnd() {
    if (!_point) return;
    if (_point->depth > 0) {
      --_point->depth;
      _point->inTime = false;
      return;
    }
    Pending done = std::move(*_point);
    _point.reset();
    if (!done.position) return;
    TrackPoint point{*done.position, std::nullopt};
    // A missing or blank time is no problem; an unreadable one is listed, and the point is kept
    // without a time.
    if (!TrackText::Trim(done.time).empty()) {
      point.time = TrackText::IsoTime(done.time);
      if (!point.time) Problem(done.line, "unreadable time \"" + std::string(TrackText::Trim(done.time)) + "\"");
    }
    (done.isTrackPoint ? _trackPoints : _routePoints).push_back(point);
  }

  void Problem(long line, const std::string& reason) {
    _problems.push_back(_source + ":" + std::to_string(line) + ": " + reason);
  }

  std::string _source;
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> _parser;
  bool _sawGpx = false;
  std::optional<Pending> _point;
  std::vector<TrackPoint> _trackPoints;
  std::vector<TrackPoint> _routePoints;
  std::vector<std::string> _problems;
};

}  // namespace

Track Track::ParseGpx(std::string_view text, std::string_view source) { return GpxReader(source).Read(text); }

}  // namespace engine::geo
