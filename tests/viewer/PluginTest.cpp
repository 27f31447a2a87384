/*
 * Tests how plugins find the panorama they serve and how they announce themselves. A plugin looks
 * it up while it is being enabled, first on its own object and then in the scene, and its start is
 * announced with the first frame. Controls are plugins too, but they go on listening to the
 * app-wide enabling event and switch to the viewpoint enabled last.
 */
#include "src/viewer/Plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/viewer/PanoControl.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using tavrel::Pano;
using tavrel::Plugin;
using tavrel::controls::PanoControl;

// Records what it knew when its own set-up ran.
class ProbePlugin : public Plugin {
 public:
  Pano* panoAtSetUp = nullptr;
  tavrel::renderers::PanoRenderer* rendererAtSetUp = nullptr;

 protected:
  // Runs while the component is being added, so the tests can read both fields without a Step.
  void OnEnableLate() override {
    panoAtSetUp = pano();
    rendererAtSetUp = panoRenderer();
  }
};

class ProbeControl : public PanoControl {};

using PluginTest = promenade::testing::ViewerTest;

TEST_F(PluginTest, APluginServesItsOwnObjectsPanoElseTheFirstInTheScene) {
  auto& first = MakePanorama();
  auto& second = MakePanorama();
  auto& onSecond = second.gameObject().AddComponent<ProbePlugin>();
  EXPECT_EQ(onSecond.panoAtSetUp, second.pano());
  EXPECT_EQ(onSecond.rendererAtSetUp, &second);

  auto& elsewhere = world.CreateGameObject("Controls").AddComponent<ProbePlugin>();
  EXPECT_EQ(elsewhere.panoAtSetUp, first.pano());
  EXPECT_EQ(elsewhere.rendererAtSetUp, &first);
}

TEST_F(PluginTest, StartingAnnouncesPluginsAndControls) {
  MakePanorama();
  std::vector<std::string> calls;
  Plugin::OnPluginStarted(world).Add([&](Plugin& p) { calls.push_back("plugin " + p.gameObject().name()); });
  PanoControl::OnControlStarted(world).Add([&](PanoControl& c) { calls.push_back("control " + c.gameObject().name()); });
  world.CreateGameObject("Probe").AddComponent<ProbePlugin>();
  world.CreateGameObject("Control").AddComponent<ProbeControl>();
  EXPECT_TRUE(calls.empty()) << "nothing before the first frame";
  Step();
  // A control is announced twice, first as a plugin and then as a control, so code listening for
  // plugins hears of controls too.
  EXPECT_EQ(calls, (std::vector<std::string>{"plugin Probe", "plugin Control", "control Control"}));
}

TEST_F(PluginTest, ControlsFollowTheMostRecentlyEnabledViewpoint) {
  auto& first = MakePanorama();
  auto& second = MakePanorama();
  auto& control = world.CreateGameObject("Control").AddComponent<ProbeControl>();
  Step();
  EXPECT_EQ(control.pano(), first.pano());
  // The second panorama was enabled before the control existed, so only enabling it again raises
  // an event the control can hear.
  second.gameObject().SetActive(false);
  second.gameObject().SetActive(true);
  EXPECT_EQ(control.pano(), second.pano());
  EXPECT_EQ(control.panoRenderer(), &second) << "the angles under the pointer come from the panorama turned";

  world.DestroyImmediate(control.gameObject());
  // Destroying the control must take its handler off the World's event; otherwise enabling the
  // first panorama below would call into a destroyed object.
  EXPECT_EQ(Pano::OnPanoEnabled(world).size(), 0u);
  first.gameObject().SetActive(false);
  first.gameObject().SetActive(true);
}

}  // namespace
