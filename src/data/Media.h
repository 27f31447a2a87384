#pragma once
// The media kinds the content model holds: sprites and face textures
// (engine/render), audio clips (engine/audio), video clips and text assets
// (engine/assets), and templates of scene objects (prefabs). Until those
// modules are merged on this branch each name below is a stand-in type of
// its own, so exact-type reads of attached assets already work; moving one
// onto its engine type is one line here.
#include <string>

#include "engine/core/Object.h"

namespace promenade {

namespace standin {
struct Sprite : engine::Object {
  using Object::Object;
};
struct Texture2D : engine::Object {
  using Object::Object;
};
struct AudioClip : engine::Object {
  using Object::Object;
};
struct VideoClip : engine::Object {
  using Object::Object;
};
struct TextAsset : engine::Object {
  using Object::Object;
  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

 private:
  std::string _text;
};
struct Prefab : engine::Object {
  using Object::Object;
};
}  // namespace standin

using Sprite = standin::Sprite;
using Texture2D = standin::Texture2D;
using AudioClip = standin::AudioClip;
using VideoClip = standin::VideoClip;
using TextAsset = standin::TextAsset;
using Prefab = standin::Prefab;

}  // namespace promenade
