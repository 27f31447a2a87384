#pragma once
// The media kinds the content model holds. Text assets and video clips come
// from engine/assets, templates of scene objects are their root GameObject.
// Sprites and face textures (engine/render) and audio clips (engine/audio)
// are not on this branch yet: until they are, each is a stand-in medium of
// its own (a handle that only checks its file is there), so exact-type reads
// of attached assets and {"$file": ...} references already work. Moving one
// onto its engine type is its line below, and deleting its stand-in.
#include "engine/assets/Media.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/VideoClip.h"
#include "engine/scene/GameObject.h"

namespace promenade {

namespace standin {
class FileMedium : public engine::Media {
 protected:
  void OnLoad(const std::filesystem::path& file) override;
};
class Sprite : public FileMedium {};
class Texture2D : public FileMedium {};
class AudioClip : public FileMedium {};
}  // namespace standin

using Sprite = standin::Sprite;        // engine/render
using Texture2D = standin::Texture2D;  // engine/render
using AudioClip = standin::AudioClip;  // engine/audio
using TextAsset = engine::TextAsset;
using VideoClip = engine::VideoClip;
using Prefab = engine::GameObject;

}  // namespace promenade
