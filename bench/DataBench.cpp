// Raising an event with many listeners (every variable change goes through
// it) and reading content tables through the converters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/scene/World.h"
#include "engine/text/CsvReader.h"
#include "engine/text/Culture.h"
#include "src/data/ContentTypeConverter.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"
#include "src/data/FloatConverter.h"
#include "src/data/FloatVariable.h"

namespace {

// Two benchmarks that do their setup ahead of the timed loop and set an item count scaled by their
// argument. The first joins a float variable to an event and the event to one listener per game
// object, then times setting the variable. The second builds a CSV table in memory and times a
// pass over its rows, with typed values read through converters that are made once and shared by
// the readers.
void RaiseWithListeners(benchmark::State& state) {
  engine::World world;
  auto& event = world.Own(std::make_unique<promenade::Event>());
  promenade::FloatVariable blend;
  blend.SetOnValueChanged(event);
  int runs = 0;
  for (int i = 0; i < state.range(0); ++i) {
    auto& object = world.CreateGameObject("Listener " + std::to_string(i), nullptr, false);
    auto& listener = object.AddComponent<promenade::EventListener>();
    listener.listenedEvent = event;
    listener.response.AddListener([&runs] { ++runs; });
    // The object was created inactive, so the event and the response are in place before the
    // listener is activated.
    object.SetActive(true);
  }
  for (auto _ : state) blend.SetValue(0.5f);
  benchmark::DoNotOptimize(runs);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RaiseWithListeners)->Arg(10)->Arg(1000);

void ReadContentTable(benchmark::State& state) {
  engine::World world;
  engine::Culture::SetCurrent(world, engine::Culture("fr-FR"));
  std::string table = "id,type,title_fr,pan,tilt\n";
  // The quotes keep a decimal comma inside its field: "-12,5" is one value, where the bare text
  // would split into two columns.
  for (int i = 0; i < state.range(0); ++i)
    table += "hs-" + std::to_string(i) + ",Pastille,\"Statue, n° " + std::to_string(i) + "\",\"-12,5\",\"1 234,5\"\n";
  auto types = std::make_shared<promenade::ContentTypeConverter>();
  auto floats = std::make_shared<promenade::FloatConverter>();
  for (auto _ : state) {
    // Reading uses up the rows, so each iteration starts a new reader on the same text.
    engine::CsvReader reader(table);
    reader.ReadHeader();
    reader.SetConverter("type", types);
    reader.SetConverter("pan", floats);
    reader.SetConverter("tilt", floats);
    float sum = 0;
    while (reader.Read()) {
      benchmark::DoNotOptimize(reader.row().Get<promenade::Content::ContentType>("type"));
      sum += reader.row().Get<float>("pan") + reader.row().Get<float>("tilt");
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(table.size()));
}
BENCHMARK(ReadContentTable)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
