// libFuzzer target for scenario scripts: any file must load as a script or
// be refused with a ScenarioError naming its place, never crash or hang.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scenario/ScenarioScript.h"
#include "fuzz/ScratchFolder.h"

namespace {

const std::filesystem::path& ScriptFile() {
  static const std::filesystem::path file = promenade::fuzz::ScratchFolder() / "script.json";
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(ScriptFile(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                          static_cast<std::streamsize>(size));
  try {
    engine::ScenarioScript::Load(ScriptFile(), "script.json");
  } catch (const engine::ScenarioError&) {
  }
  return 0;
}
