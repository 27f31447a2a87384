// What a demo's screenshot step costs: drawing the frame, reading it back and
// writing the PNG, at the demo's 1280 x 720; and the PNG encoding alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/render/ImageCodec.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/scene/World.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A frame with smooth areas and edges, as a screen of the tour has.
engine::Image ScreenLike() {
  engine::Image image;
  image.width = kWidth;
  image.height = kHeight;
  image.channels = 4;
  image.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      const bool panel = (x / 160 + y / 120) % 3 == 0;
      pixel[0] = static_cast<std::uint8_t>(panel ? 240 : x * 255 / kWidth);
      pixel[1] = static_cast<std::uint8_t>(panel ? 230 : y * 255 / kHeight);
      pixel[2] = static_cast<std::uint8_t>(panel ? 200 : (x ^ y) & 0x3f);
      pixel[3] = 255;
    }
  return image;
}

void BM_EncodeScreenshotPng(benchmark::State& state) {
  const engine::Image image = ScreenLike();
  for (auto _ : state) benchmark::DoNotOptimize(engine::EncodePng(image));
}
BENCHMARK(BM_EncodeScreenshotPng)->Unit(benchmark::kMillisecond);

// The demo-walk fixture's screen, drawn and written as the demo writes it.
void BM_ScreenshotStep(benchmark::State& state) {
  engine::Window window({.title = "bench", .width = kWidth, .height = kHeight, .headless = true, .vsync = false});
  engine::World world;
  const auto folder = std::filesystem::temp_directory_path() / "promenade-screenshot-bench";
  engine::ScenarioRunner runner(world, window, {.outputFolder = folder, .out = nullptr});
  if (auto error = runner.Open(std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/tours/demo-walk")) {
    state.SkipWithError(error->c_str());
    return;
  }
  const engine::ScenarioScript shot = engine::ScenarioScript::Parse(engine::Json::parse(R"({"steps": [{"screenshot": "a.png"}]})"));
  for (auto _ : state) runner.Run(shot);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScreenshotStep)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
