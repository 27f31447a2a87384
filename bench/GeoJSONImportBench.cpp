// Importing a large GeoJSON layer (a generated city of about 20 MB:
// buildings, streets and places) against what nlohmann-json alone needs to
// parse the same text, in the same run. The import should take at most twice
// the parse. From a terminal, progress shows on the standard error.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/TextAsset.h"
#include "engine/scene/World.h"
#include "src/map/GeoJSONLayer.h"

namespace {

namespace fs = std::filesystem;

// Generates one synthetic city, holds it both as text in memory and as a temporary file, and times
// two ways of reading it. The parse benchmark works on the text, while the import benchmark loads
// the file into a text asset with the clock paused and times only the layer's import. Both get the
// city from the same accessor, which builds it on first use. A custom reporter keeps the time of
// each benchmark, and main prints their ratio once the runs are over.
constexpr std::size_t kCityBytes = 20u << 20;
const bool kTerminal = isatty(STDERR_FILENO);

// Appends features to a single string. The random engine has a fixed seed, so repeated runs of the
// same build get the same city. An instance serves for one Write, which moves the text out and
// leaves the count as it is.
class CityWriter {
 public:
  std::string Write() {
    _text = R"({"type": "FeatureCollection", "features": [)";
    // The size is tested before a feature is added, so the text ends slightly above the limit and
    // the last feature is whole.
    while (_text.size() < kCityBytes) {
      if (_count) _text += ",\n";
      // Ten consecutive features are one street, one place and eight buildings.
      switch (_count % 10) {
        case 0: Street(); break;
        case 1: Place(); break;
        default: Building(); break;
      }
      ++_count;
    }
    _text += "]}\n";
    return std::move(_text);
  }
  std::size_t count() const { return _count; }

 private:
  void Position(double longitude, double latitude) {
    char written[48];
    std::snprintf(written, sizeof written, "[%.7f, %.7f]", longitude, latitude);
    _text += written;
  }
  // Leaves the feature and its geometry open just after "coordinates", so the caller must append
  // the coordinates and then call End, which closes both. The properties are passed as bare
  // members, without braces, because the name goes in front of them.
  void Begin(const char* type, const std::string& properties) {
    _text += R"({"type": "Feature", "properties": {"name": "feature )" + std::to_string(_count) + "\", " + properties +
             R"(}, "geometry": {"type": ")" + type + R"(", "coordinates": )";
  }
  void End() { _text += "}}"; }
  double Longitude() { return 4.80 + _spread(_random); }
  double Latitude() { return 45.72 + _spread(_random); }

  void Building() {
    // Feature 12, for example, gets 12 % 7 + 1 = 6 levels, a height of 12 * 0.75 + 3.1 = 12.1 and
    // the street "rue 12".
    Begin("Polygon", R"("building": "yes", "levels": )" + std::to_string(_count % 7 + 1) + R"(, "height": )" +
                         std::to_string((_count % 40) * 0.75 + 3.1) + R"(, "address": {"street": "rue )" +
                         std::to_string(_count % 900) + "\"}");
    const double longitude = Longitude(), latitude = Latitude();
    const double width = 0.0001 + _size(_random), depth = 0.0001 + _size(_random);
    _text += "[[";
    // The first corner comes again at the end because a GeoJSON polygon ring must be closed.
    const double corners[5][2] = {{0, 0}, {width, 0}, {width, depth}, {0, depth}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
      if (i) _text += ", ";
      Position(longitude + corners[i][0], latitude + corners[i][1]);
    }
    _text += "]]";
    End();
  }
  void Street() {
    Begin("LineString", R"("highway": "residential", "lanes": 2, "oneway": false, "maxspeed": null)");
    double longitude = Longitude(), latitude = Latitude();
    _text += "[";
    for (int i = 0; i < 20; ++i) {
      if (i) _text += ", ";
      // Each position starts from the one before, so the street is a connected random walk and not
      // twenty scattered points.
      Position(longitude += _step(_random), latitude += _step(_random));
    }
    _text += "]";
    End();
  }
  void Place() {
    Begin("Point", R"("amenity": "cafe", "opening_hours": "Mo-Sa 08:00-19:00", "tags": ["terrace", "wifi"])");
    Position(Longitude(), Latitude());
    End();
  }

  std::string _text;
  std::size_t _count = 0;
  std::mt19937 _random{20};
  std::uniform_real_distribution<double> _spread{0, 0.1};
  std::uniform_real_distribution<double> _size{0, 0.0003};
  std::uniform_real_distribution<double> _step{-0.0004, 0.0004};
};

struct City {
  fs::path file;
  std::string text;
  std::size_t features = 0;

  City() {
    if (kTerminal) std::cerr << "Generating a city of " << (kCityBytes >> 20) << " MB of GeoJSON..." << std::flush;
    CityWriter writer;
    // Write must come before count, which is zero until the features are written.
    text = writer.Write();
    features = writer.count();
    // The process id keeps two simultaneous runs from writing or removing each other's file.
    file = fs::temp_directory_path() / ("promenade-bench-city-" + std::to_string(getpid()) + ".geojson");
    // The temporary stream is closed at the end of this statement, so the file is flushed before
    // an import opens it.
    std::ofstream(file, std::ios::binary) << text;
    if (kTerminal) std::cerr << " " << features << " features\n";
  }
  ~City() { fs::remove(file); }
};

// Built by whichever benchmark asks first, before its timed loop, so a filtered run works too. The
// static is destroyed at normal exit, which removes the file.
City& TheCity() {
  static City city;
  return city;
}

void BM_ParseWithNlohmannJson(benchmark::State& state) {
  const City& city = TheCity();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(city.text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * city.text.size()));
}
BENCHMARK(BM_ParseWithNlohmannJson)->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints only when the whole percentage changes: 12,345 of 50,000 gives 24, and further calls stay
// silent until 25. Reaching 100 erases the line and resets the stored value, ready for the next
// iteration's import. The total must not be zero, as it is the divisor.
void ShowProgress(std::size_t read, std::size_t total) {
  static int shown = -1;
  const int percent = static_cast<int>(read * 100 / total);
  if (percent == shown) return;
  shown = percent == 100 ? -1 : percent;
  std::cerr << "\rImporting " << total << " features: " << percent << "%" << (percent == 100 ? "\r\33[K" : "")
            << std::flush;
}

void BM_ImportFeatures(benchmark::State& state) {
  const City& city = TheCity();
  // Without a terminal the import gets no callback, so the cost of printing enters the timing only
  // in interactive runs.
  const promenade::GeoJSONLayer::ImportProgress progress = kTerminal ? ShowProgress : nullptr;
  std::size_t imported = 0;
  for (auto _ : state) {
    // Each import gets a new world, and neither building it nor tearing it down counts towards the
    // time.
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    auto& text = world->Own(std::make_unique<engine::TextAsset>());
    text.SetSource("city.geojson", city.file);
    text.text();  // read from disk outside the timing, as the parse's text is in memory
    auto& layer = *promenade::DataObject::Create<promenade::GeoJSONLayer>("city");
    layer._jsonFile = &text;
    state.ResumeTiming();

    // Overwritten each time, so the counter shows the features of the last import and not a sum
    // over the iterations.
    imported = layer.ImportFeatures(progress).imported;

    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["features"] = static_cast<double>(imported);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * city.text.size()));
}
BENCHMARK(BM_ImportFeatures)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps each benchmark's time per iteration for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Stores the time under the bare function name, which PrintRatio looks up, then hands the runs
  // on so the usual table still appears. Both benchmarks report in milliseconds, so their times
  // can be divided directly.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) _times[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints nothing unless both benchmarks ran, as when a filter selects one. An import of 900 ms
  // against a parse of 500 ms gives 1.80x.
  void PrintRatio() const {
    auto parse = _times.find("BM_ParseWithNlohmannJson");
    auto import = _times.find("BM_ImportFeatures");
    if (parse == _times.end() || import == _times.end()) return;
    std::printf("GeoJSON import / nlohmann-json parse alone: %.2fx (goal: at most 2x)\n", import->second / parse->second);
  }

 private:
  std::map<std::string, double> _times;
};

}  // namespace

// Written out in place of BENCHMARK_MAIN because the reporter must still exist after the runs to
// print the ratio.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
