#pragma once
// The panorama test world with face sets in picture files, which load as a
// tour's do, and a frame driver that counts the frames of a fade.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/render/TextureLoader.h"
#include "tests/panorama/PanoramaTestWorld.h"
#include "tests/support/TempDir.h"

namespace promenade::testing {

using LoadState = Texture2D::LoadState;
constexpr double kDegreesPerMetre = 180.0 / (std::numbers::pi * 6371000.0);

class PanoramaLoadingWorld : public PanoramaTestWorld {
 protected:
  // Six 2 x 2 pictures in files, not loaded yet.
  Panorama::CubeFaces FileFaceSet(const std::string& name) {
    Panorama::CubeFaces faces;
    engine::Ref<Texture2D>* slots[] = {&faces.top, &faces.front, &faces.left, &faces.back, &faces.right, &faces.bottom};
    for (int i = 0; i < 6; ++i) {
      const auto path = folder / (name + "-" + std::to_string(i) + ".png");
      engine::WritePng(path, engine::Image(2, 2, 3));
      *slots[i] = textures.emplace_back(std::make_unique<Texture2D>(path)).get();
    }
    return faces;
  }
  static std::vector<Texture2D*> Sides(const Panorama& panorama) {
    const Panorama::CubeFaces& faces = panorama.PrimaryFaces();
    return {faces.top.get(), faces.front.get(), faces.left.get(), faces.back.get(), faces.right.get(), faces.bottom.get()};
  }
  static bool AllIn(const Panorama& panorama, std::initializer_list<LoadState> states) {
    for (Texture2D* side : Sides(panorama))
      if (std::find(states.begin(), states.end(), side->loadState()) == states.end()) return false;
    return true;
  }
  // The most frames from a tap to the cover lifting when nothing holds it.
  static int FramesOfAnUnheldFade() { return static_cast<int>(std::ceil(kFade / 2 / kFrame)) + 2; }
  // Steps until the cover, once opaque, starts to lift; the frames stepped.
  int StepToTheFirstFrameAfterTheFade() {
    bool opaque = false;
    for (int frame = 1; frame <= 600; ++frame) {
      Step();
      opaque = opaque || fader->alpha() == 1;
      if (opaque && fader->alpha() < 1) return frame;
    }
    ADD_FAILURE() << "the cover never lifted";
    return 0;
  }

  TempDir folder;
  engine::TextureLoader& loader = engine::TextureLoader::Of(world);
};

}  // namespace promenade::testing
