#pragma once
// The media kinds the content model holds, by the names tour files use: the
// engine's pictures, sprites, sounds, text and video, and templates of scene
// objects (their root GameObject).
#include "engine/assets/TextAsset.h"
#include "engine/assets/VideoClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace promenade {

using Sprite = engine::Sprite;
using Texture2D = engine::Texture2D;
using AudioClip = engine::AudioClip;
using TextAsset = engine::TextAsset;
using VideoClip = engine::VideoClip;
using Prefab = engine::GameObject;

}  // namespace promenade
