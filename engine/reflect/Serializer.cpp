/*
 * Parses colours and converts animation curves to and from JSON. A colour comes from a hex string
 * or a list of numbers, a curve from a list of key objects. Both readers build their result on the
 * side and assign it last, so a reported problem leaves the caller's value alone.
 */
#include "engine/reflect/Serializer.h"

namespace engine::reflect {

namespace {

std::optional<Color> ParseHexColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
  // With the digits checked first, std::stoi cannot throw. "#ff8000" then gives 1, 128/255 (about
  // 0.502) and 0, with alpha 1 for lack of a fourth pair.
  if (text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return std::nullopt;
  auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
  return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

std::optional<Color> ParseColorList(const Json& json) {
  if (!json.is_array() || (json.size() != 3 && json.size() != 4)) return std::nullopt;
  // Alpha starts at 1, so [0.2, 0.4, 0.6] is opaque. Numbers outside 0..1 are kept as they are.
  float channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < json.size(); ++i) {
    std::optional<float> channel = detail::FiniteNumber<float>(json[i]);
    if (!channel) return std::nullopt;
    channels[i] = *channel;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

void Serializer<Color>::Read(const Json& json, Color& value, ReadContext& context) {
  std::optional<Color> read = json.is_string() ? ParseHexColor(json.get<std::string>()) : ParseColorList(json);
  if (!read) return context.Expected(Describe(), json);
  value = *read;
}

void Serializer<AnimationCurve>::Read(const Json& json, AnimationCurve& value, ReadContext& context) {
  if (!json.is_array()) return context.Expected(Describe(), json);
  std::vector<Keyframe> keys;
  for (std::size_t i = 0; i < json.size(); ++i) {
    ReadContext::Scope scope(context, i);
    const Json& key = json[i];
    if (!key.is_object()) return context.Expected("a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}", key);
    Keyframe keyframe;
    std::pair<const char*, float*> parts[] = {{"time", &keyframe.time},
                                              {"value", &keyframe.value},
                                              {"inTangent", &keyframe.inTangent},
                                              {"outTangent", &keyframe.outTangent}};
    for (auto& [name, target] : parts) {
      // A missing part keeps what a new Keyframe holds.
      if (!key.contains(name)) continue;
      ReadContext::Scope part(context, name);
      std::size_t before = context.problemCount();
      Serializer<float>::Read(key[name], *target, context);
      // Read returns nothing, so a changed problem count is the sign that this part failed; one
      // bad part gives up the whole curve.
      if (context.problemCount() != before) return;
    }
    keys.push_back(keyframe);
  }
  value = AnimationCurve(std::move(keys));
}

Json Serializer<AnimationCurve>::Write(const AnimationCurve& value, WriteContext&) {
  Json json = Json::array();
  for (const Keyframe& key : value.keys())
    json.push_back({{"time", key.time}, {"value", key.value}, {"inTangent", key.inTangent}, {"outTangent", key.outTangent}});
  return json;
}

}  // namespace engine::reflect
