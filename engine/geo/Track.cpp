/*
 * Loads a track by reading the file into memory and letting Parse choose between the GPX and NMEA
 * readers by the first non-blank character.
 */
#include "engine/geo/Track.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace engine::geo {

Track Track::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw TrackError(file.string() + ": cannot open the track file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw TrackError(file.string() + ": cannot read the track file");
  return Parse(text.str(), file.filename().string());
}

Track Track::Parse(std::string_view text, std::string_view source) {
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);  // a UTF-8 byte-order mark
  const std::size_t first = body.find_first_not_of(" \t\r\n");
  // Empty or blank text yields '\0', which matches no format and ends in the TrackError below.
  const char lead = first == std::string_view::npos ? '\0' : body[first];
  // The readers receive the original text, with any byte-order mark and leading blanks still in
  // it.
  if (lead == '<') return ParseGpx(text, source);
  if (lead == '$' || lead == '!' || lead == '#') return ParseNmea(text, source);
  throw TrackError(std::string(source) + ": not a GPX file or an NMEA log");
}

}  // namespace engine::geo
