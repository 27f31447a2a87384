/*
 * Draws real frames and reads pixels back to check the path from picture to texture, material,
 * cube and camera. Most tests build a panorama cube around a camera, call Step to run one frame,
 * and compare the centre and corners with the face pictures, whose marks reveal a flipped or
 * mirrored face. Objects made through the fixture belong to its world, so the raw pointers between
 * textures, materials and meshes stay valid during a test. The rest cover camera order,
 * screenshots, window size, loading from file and the GPU's size limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureLoader.h"
#include "tests/support/ColorMatcher.h"
#include "tests/support/PanoramaCube.h"
#include "tests/support/RenderTest.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Quaternion;
using engine::Texture2D;
using engine::Vector3;
using promenade::testing::LooksLike;

// Face colours in face order: top, front, left, back, right, bottom.
const Color kFaceColors[6] = {{1, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
// The values index kFaceColors and match the order of the cube's materials, so the three orders
// must change together.
enum Face { kTop, kFront, kLeft, kBack, kRight, kBottom };
// Corner marks of every face picture, to see it upright and unmirrored.
const Color kTopLeft = Color::white(), kTopRight = {1, 0.5f, 0, 1}, kBottomLeft = {0.5f, 0.5f, 0.5f, 1},
            kBottomRight = {0, 0.5f, 1, 1};

// A 3 x 3 picture: the face colour in the middle, a mark in each corner.
engine::Image FacePicture(const Color& face) {
  engine::Image picture(3, 3, 4);
  // Index is row * 3 + column, with row 0 at the bottom: 6 is row 2, column 0, the top left
  // corner.
  std::vector<Color> colors(9, face);
  colors[6] = kTopLeft;  // rows from the bottom: row 2 is the top
  colors[8] = kTopRight;
  colors[0] = kBottomLeft;
  colors[2] = kBottomRight;
  engine::WriteBlock(picture, 0, 0, 3, 3, colors);
  return picture;
}

class RenderingTest : public promenade::testing::RenderTest {
 protected:
  // The world takes ownership and the caller gets a reference, valid as long as the world keeps
  // the object.
  template <class T, class... Args>
  T& Make(Args&&... args) {
    return world.Own(std::make_unique<T>(std::forward<Args>(args)...));
  }

  Texture2D& Picture(engine::Image picture) {
    Texture2D& texture = Make<Texture2D>(std::move(picture));
    // Point filtering keeps the nine pixels as hard-edged squares. Smoothing would mix the corner
    // marks with the face colour, and the exact colour checks would fail.
    texture.SetFilterMode(engine::FilterMode::Point);
    return texture;
  }

  // A panorama cube whose face i is drawn with materials[i].
  GameObject& Cube(std::vector<engine::Ref<Material>> materials, Vector3 size = {10, 10, 10}, int layer = 0) {
    GameObject& cube = world.CreateGameObject("Cube");
    cube.SetLayer(layer);
    cube.AddComponent<engine::MeshFilter>().SetMesh(&world.Own(promenade::testing::PanoramaCube(size)));
    cube.AddComponent<engine::MeshRenderer>().SetSharedMaterials(std::move(materials));
    return cube;
  }

  std::vector<engine::Ref<Material>> FaceMaterials() {
    // One material per face, added in the order of kFaceColors, because the renderer pairs
    // material i with face i.
    std::vector<engine::Ref<Material>> materials;
    for (const Color& color : kFaceColors) {
      Material& material = Make<Material>(engine::Shader::Find("Unlit/Texture"));
      material.SetMainTexture(&Picture(FacePicture(color)));
      materials.emplace_back(material);
    }
    return materials;
  }

  // The viewpoint's camera rotation for a view is Euler(-tilt, pan, 0).
  Camera& ViewCamera(float pan, float tilt, Vector3 position = {0, 0, 0}) {
    GameObject& object = world.CreateGameObject("Camera");
    object.transform().SetLocalPosition(position);
    // Tilt is negated because a positive turn about x looks down: tilt 90 must show the top face.
    object.transform().SetLocalRotation(Quaternion::Euler(-tilt, pan, 0));
    Camera& camera = object.AddComponent<Camera>();
    // From the middle of a cube, 90 degrees takes in exactly one face on a square screen: at
    // distance 5 the view is 2 * 5 * tan(45) = 10 units wide.
    camera.SetFieldOfView(90);
    return camera;
  }

  // Takes fractions of the screen, with y counted from the bottom as in the pictures.
  Color Pixel(float x, float y) const { return renderer->ReadPixel(static_cast<int>(x * kSize), static_cast<int>(y * kSize)); }
  Color Centre() const { return Pixel(0.5f, 0.5f); }

  // The face of the view fills the screen: its middle at the centre, its
  // corner marks in the screen's corners.
  void ExpectFaceFillsTheScreen(Face face) {
    EXPECT_THAT(Centre(), LooksLike(kFaceColors[face]));
    // Each picture pixel covers a third of the screen, so 0.15 and 0.85 fall well inside the outer
    // thirds.
    EXPECT_THAT(Pixel(0.15f, 0.85f), LooksLike(kTopLeft));
    EXPECT_THAT(Pixel(0.85f, 0.85f), LooksLike(kTopRight));
    EXPECT_THAT(Pixel(0.15f, 0.15f), LooksLike(kBottomLeft));
    EXPECT_THAT(Pixel(0.85f, 0.15f), LooksLike(kBottomRight));
  }

  struct View {
    float pan, tilt;
    Face face;
  };
  void ExpectFileTextureLifecycle();

  // Pan turns to the right from the front face. The top and bottom are viewed at pan 0, which
  // fixes the way up their pictures must appear.
  static constexpr View kViews[] = {{0, 0, kFront},  {90, 0, kRight}, {180, 0, kBack},
                                    {270, 0, kLeft}, {0, 90, kTop},   {0, -90, kBottom}};
};

TEST_F(RenderingTest, EachViewFromTheCentreShowsItsFacePictureUpright) {
  Cube(FaceMaterials());
  for (const View& view : kViews) {
    SCOPED_TRACE(testing::Message() << "pan " << view.pan << " tilt " << view.tilt);
    Camera& camera = ViewCamera(view.pan, view.tilt);
    Step();
    ExpectFaceFillsTheScreen(view.face);
    // Removed at once, so that the next Step has a single camera and its result cannot come from
    // an earlier view.
    world.DestroyImmediate(camera.gameObject());
  }
}

TEST_F(RenderingTest, TheCubeIsSeenOnlyFromInside) {
  // From outside behind the back face, the back face is culled and the inside
  // of the front face shows through.
  Cube(FaceMaterials());
  // The front face lies 5 + 20 = 25 units away, where 10 degrees cover about 4.4 units. That is
  // less than the cube's width of 10, so the centre shows the face's middle.
  ViewCamera(0, 0, {0, 0, -20}).SetFieldOfView(10);
  Step();
  EXPECT_THAT(Centre(), LooksLike(kFaceColors[kFront]));
}

TEST_F(RenderingTest, AMirroredCubeShowsItsInsideMirrored) {
  // A negative scale on one axis reverses the winding of every triangle. Culling has to reverse
  // with it, or the inside faces would vanish.
  Cube(FaceMaterials()).transform().SetLocalScale({-1, 1, 1});
  ViewCamera(0, 0);
  Step();
  EXPECT_THAT(Centre(), LooksLike(kFaceColors[kFront]));
  // The left mark now appears on the right, which proves that the picture itself is mirrored and
  // not just still visible.
  EXPECT_THAT(Pixel(0.85f, 0.85f), LooksLike(kTopLeft));
}

TEST_F(RenderingTest, CubemapShaderShowsEachFaceByDirection) {
  engine::Cubemap& cubemap = Make<engine::Cubemap>(3);
  cubemap.SetFilterMode(engine::FilterMode::Point);
  const std::pair<engine::CubemapFace, Face> faces[] = {
      {engine::CubemapFace::PositiveX, kRight}, {engine::CubemapFace::NegativeX, kLeft},
      {engine::CubemapFace::PositiveY, kTop},   {engine::CubemapFace::NegativeY, kBottom},
      {engine::CubemapFace::PositiveZ, kFront}, {engine::CubemapFace::NegativeZ, kBack}};
  // The same bottom-up pictures are used as for separate face textures, so both ways of drawing
  // must agree on orientation.
  for (auto [cubeFace, face] : faces) cubemap.SetFaceImage(cubeFace, FacePicture(kFaceColors[face]));
  Material& material = Make<Material>(engine::Shader::Find("Tavrel/Cubemap"));
  material.SetTexture("_cubemap", &cubemap);
  // All six faces share one material, so only the direction of view can tell the shader which
  // picture to show.
  Cube(std::vector<engine::Ref<Material>>(6, material));
  for (const View& view : kViews) {
    SCOPED_TRACE(testing::Message() << "pan " << view.pan << " tilt " << view.tilt);
    Camera& camera = ViewCamera(view.pan, view.tilt);
    Step();
    ExpectFaceFillsTheScreen(view.face);
    world.DestroyImmediate(camera.gameObject());
  }
}

TEST_F(RenderingTest, PanoramaBlendMixesTheTwoTexturesByBlend) {
  Material& material = Make<Material>(engine::Shader::Find("Promenade/PanoramaBlend"));
  material.SetTexture("_MainTex", &Picture(engine::Image(1, 1, 3)));
  engine::Image blue(1, 1, 3);
  blue.pixels = {0, 0, 255};
  material.SetTexture("_SecondTex", &Picture(std::move(blue)));
  // The pixel is set after the texture was given to the material but before the first frame, so
  // the first draw must already show it. The cast is needed because GetTexture returns the base
  // type.
  dynamic_cast<Texture2D*>(material.GetTexture("_MainTex"))->SetPixel(0, 0, Color::red());
  Cube(std::vector<engine::Ref<Material>>(6, material));
  ViewCamera(0, 0);
  // The last case is the even mix: half of (1, 0, 0) plus half of (0, 0, 1) gives (0.5, 0, 0.5).
  const std::pair<float, Color> cases[] = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}, {0.5f, {0.5f, 0, 0.5f, 1}}};
  for (auto [blend, expected] : cases) {
    SCOPED_TRACE(testing::Message() << "_Blend " << blend);
    // Only the value changes between frames, so a draw that reused the earlier one would fail from
    // the second case on.
    material.SetFloat("_Blend", blend);
    Step();
    EXPECT_THAT(Centre(), LooksLike(expected));
  }
}

TEST_F(RenderingTest, CamerasDrawByDepthAndOnlyTheLayersTheyCull) {
  // A red cube on layer 8 and a nearer blue one on layer 9, each seen by its
  // own camera; every camera clears depth only, so the later one is on top.
  auto solid = [&](Color color) {
    Material& material = Make<Material>(engine::Shader::Find("Unlit/Texture"));
    engine::Image picture(1, 1, 4);
    engine::WriteBlock(picture, 0, 0, 1, 1, std::vector<Color>{color});
    material.SetMainTexture(&Picture(std::move(picture)));
    return std::vector<engine::Ref<Material>>(6, material);
  };
  Cube(solid(Color::red()), {10, 10, 10}, 8);
  // The blue cube sits inside the red one, its wall 2 units from the cameras instead of 5.
  Cube(solid(Color::blue()), {4, 4, 4}, 9);
  Camera& red = ViewCamera(0, 0);
  // Layer n is bit n of the mask, so each camera sees one of the two cubes.
  red.SetCullingMask(1 << 8);
  Camera& blue = ViewCamera(0, 0);
  blue.SetCullingMask(1 << 9);
  for (Camera* camera : {&red, &blue}) camera->SetClearFlags(engine::CameraClearFlags::Depth);

  // The second case is the telling one. Blue draws first and leaves a depth of 2 units; red, at 5,
  // can cover it only because its camera clears depth before drawing.
  const struct {
    float redDepth, blueDepth;
    Color seen;
  } cases[] = {{0, 1, Color::blue()}, {1, 0, Color::red()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "red camera depth " << c.redDepth << ", blue " << c.blueDepth);
    red.SetDepth(c.redDepth);
    blue.SetDepth(c.blueDepth);
    Step();
    EXPECT_THAT(Centre(), LooksLike(c.seen));
  }
}

TEST_F(RenderingTest, ScreenshotIsWrittenAsPngAndReadsBack) {
  Cube(FaceMaterials());
  ViewCamera(90, 0);
  const auto path = std::filesystem::path(testing::TempDir()) / "render-screenshot.png";
  // No Step comes before this, so SaveScreenshot has to produce the frame itself.
  renderer->SaveScreenshot(path);
  engine::Image shot = engine::LoadImageFile(path);
  ASSERT_EQ(shot.width, kSize);
  ASSERT_EQ(shot.height, kSize);
  EXPECT_THAT(engine::ReadBlock(shot, kSize / 2, kSize / 2, 1, 1).front(), LooksLike(kFaceColors[kRight]));
  // Loaded pictures count rows from the bottom, so 7/8 of the height is near the top.
  EXPECT_THAT(engine::ReadBlock(shot, kSize / 8, kSize * 7 / 8, 1, 1).front(), LooksLike(kTopLeft));
  std::filesystem::remove(path);
}

TEST_F(RenderingTest, AResizedOffscreenWindowDrawsItsWholeNewSizeAndTheScreenFollowsBeforeTheFrame) {
  constexpr int kWide = 96, kTall = 160;
  ViewCamera(0, 0).SetBackgroundColor(Color::red());
  ASSERT_TRUE(window->Resize(kWide, kTall));
  // The destructor puts the window back to kSize on every way out after this point, an exception
  // included.
  struct Restore {
    engine::Window& window;
    ~Restore() { window.Resize(kSize, kSize); }
  } restore{*window};
  // Stays 0 if the hook never runs. The hook holds a reference to this local, so it must not be
  // run once the test body has ended.
  int sizeSeenByUpdate = 0;
  world.AddFrameHook(engine::FramePhase::Async, [&] { sizeSeenByUpdate = engine::Screen::Of(world).height(); });

  Step();

  // The hook runs in the Async phase, before drawing, so this shows that the screen size was
  // updated ahead of the frame's own code.
  EXPECT_EQ(sizeSeenByUpdate, kTall);
  EXPECT_EQ(engine::Screen::Of(world).width(), kWide);
  // With no cube in the scene, the background alone must reach the far corner of the new size.
  EXPECT_THAT(renderer->ReadPixel(kWide - 2, kTall - 2), LooksLike(Color::red()));
  const auto path = std::filesystem::path(testing::TempDir()) / "render-resized.png";
  renderer->SaveScreenshot(path);
  engine::Image shot = engine::LoadImageFile(path);
  EXPECT_EQ(shot.width, kWide);
  EXPECT_EQ(shot.height, kTall);
  std::filesystem::remove(path);
}

// The picture goes to the GPU on a worker's shared context when the window
// lends one, else on the main thread when it arrives; the same either way.
TEST_F(RenderingTest, FileTextureLoadsWhenFirstDrawnLeavesTheCpuAndReloadsAfterRelease) {
  // Without worker contexts at the start, both passes would upload on the main thread and the
  // first would test nothing of its own.
  ASSERT_NE(engine::GraphicsDevice::workerContexts(), nullptr);
  for (bool lent : {true, false}) {
    SCOPED_TRACE(lent ? "uploaded by a worker" : "uploaded by the main thread");
    // Kept before the setting is cleared, because it is static and shared beyond this test, and
    // must be put back after the pass.
    auto contexts = engine::GraphicsDevice::workerContexts();
    if (!lent) engine::GraphicsDevice::SetWorkerContexts(nullptr);
    ExpectFileTextureLifecycle();
    engine::GraphicsDevice::SetWorkerContexts(contexts);
  }
}

void RenderingTest::ExpectFileTextureLifecycle() {
  const auto path = std::filesystem::path(testing::TempDir()) / "render-green.png";
  engine::Image green(4, 4, 3);
  // Starting at 1 in steps of 3 touches just the green byte of each RGB pixel.
  for (std::size_t i = 1; i < green.pixels.size(); i += 3) green.pixels[i] = 255;
  engine::WritePng(path, green);
  Texture2D& texture = Make<Texture2D>(path);
  Material& material = Make<Material>(engine::Shader::Find("Unlit/Texture"));
  material.SetMainTexture(&texture);
  GameObject& cube = Cube(std::vector<engine::Ref<Material>>(6, material));
  Camera& camera = ViewCamera(0, 0);
  auto& loader = engine::TextureLoader::Of(world);

  // The second round repeats the first after Release, to show that a released texture goes through
  // the whole load again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first load" : "after Release");
    Step();  // asks for the picture; black until it arrives
    EXPECT_EQ(texture.loadState(), Texture2D::LoadState::Loading);
    EXPECT_THAT(Centre(), LooksLike(Color::black()));
    // The wait must come before the next Step. Otherwise the worker might not have finished, and
    // that frame could still be black.
    loader.WaitIdle();
    Step();  // the decoded pixels arrive in the Async phase and go to the GPU
    EXPECT_TRUE(texture.isResident());
    // Once the GPU has the picture, the copy in main memory is dropped; this is why GetPixel has
    // to go back to the file later.
    EXPECT_FALSE(texture.hasPixelsOnCpu());
    EXPECT_THAT(Centre(), LooksLike(Color::green()));
    texture.Release();
    EXPECT_FALSE(texture.isResident());
    EXPECT_EQ(texture.loadState(), Texture2D::LoadState::NotLoaded);
  }
  // Pixels asked for after the upload come from the file again.
  EXPECT_THAT(texture.GetPixel(3, 3), LooksLike(Color::green()));
  // The whole cycle, reload included, must run without logging anything.
  EXPECT_TRUE(log.entries().empty());
  // The file may go only now, since GetPixel has just read it. The cube and camera go too, so that
  // the second pass starts with an empty scene.
  std::filesystem::remove(path);
  world.DestroyImmediate(cube);
  world.DestroyImmediate(camera.gameObject());
}

TEST_F(RenderingTest, PictureLargerThanTheGpuAllowsIsScaledDownOnceWithAWarning) {
  // The limit depends on the GPU, so sizes and messages are derived from it. With 16384, the
  // picture is 16400 x 2 and must end up 16384 x 2.
  const int max = engine::GraphicsDevice::maxTextureSize();
  ASSERT_GT(max, 0);
  const auto path = std::filesystem::path(testing::TempDir()) / "wide.png";
  engine::WritePng(path, engine::Image(max + 16, 2, 3));
  // The part both warnings share. It begins with the quote that closes the name, which is "wide"
  // from the file name or "made" from SetName.
  const std::string expected = "\" is " + std::to_string(max + 16) + "x2, more than the GPU's largest texture side " +
                               std::to_string(max) + "; scaled down to " + std::to_string(max) + "x2";

  Texture2D& fromFile = Make<Texture2D>(path);
  EXPECT_TRUE(fromFile.Load());
  Texture2D& madeAtRunTime = Make<Texture2D>(max + 16, 2, engine::TextureFormat::RGB24);
  madeAtRunTime.SetName("made");
  EXPECT_TRUE(madeAtRunTime.Upload());
  // The second upload must not warn again: the log is compared as a whole and holds one line for
  // each texture, in order.
  EXPECT_TRUE(madeAtRunTime.Upload());
  EXPECT_EQ(log.Lines(engine::LogLevel::Warning),
            (std::vector<std::string>{"Texture2D : \"wide" + expected, "Texture2D : \"made" + expected}));
  for (Texture2D* texture : {&fromFile, &madeAtRunTime}) {
    // After scaling, the texture reports its new size, not the size of the file or the one asked
    // for.
    EXPECT_EQ(texture->width(), max);
    EXPECT_EQ(texture->height(), 2);
  }
  std::filesystem::remove(path);
}

}  // namespace
