// Start-up as a visitor meets it: `promenade run tours/demo --frames 1`, the
// app's own process from its start to its exit after the first frame of the
// map, offscreen (SDL's offscreen driver on llvmpipe, 1280 x 720). It
// includes loading the program and its libraries, opening the tour and its
// standard scene, making the window and its GL context, the first frame's
// logic, drawing and presenting, and the process's exit (the world, window
// and driver torn down), which the first frame does not wait for; so it is
// an upper bound of start to the first frame. The in-process part alone:
// DemoTourBench's OpenToFirstFrame.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

int RunApp(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv.front(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) throw std::runtime_error("cannot start " + arguments.front());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RunToFirstMapFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::vector<std::string> command = {PROMENADE_EXECUTABLE, "run", PROMENADE_SOURCE_DIR "/tours/demo", "--frames", "1"};
  for (auto _ : state)
    if (const int status = RunApp(command); status != 0)
      throw std::runtime_error("promenade run ended with status " + std::to_string(status));
}
BENCHMARK(RunToFirstMapFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
