#pragma once
// The World's video settings:
// world.State<engine::VideoSettings>().exactFrames = true;
namespace engine {

struct VideoSettings {
  // Every frame shows the picture of the player's time, waiting for the
  // decoder if it is behind, so runs give the same pictures on any machine
  // (scenarios and tests). Otherwise a late picture is skipped, as players do.
  bool exactFrames = false;
};

}  // namespace engine
