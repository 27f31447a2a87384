// promenade: the heritage-tour guide, one sub-command per use.
#include <iostream>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/DemoCommand.h"
#include "app/ExportWebCommand.h"
#include "app/FieldDocsCommand.h"
#include "app/ImportCommand.h"
#include "app/NewTourCommand.h"
#include "app/RunCommand.h"
#include "app/ScenarioCommand.h"
#include "app/ValidateCommand.h"
#include "engine/ui/Font.h"

namespace {

// Goes to standard output when asked for, and to standard error when the command is missing or
// unknown. Nothing ties this list to the branches in main, so a command added there needs its line
// here too.
constexpr std::string_view kUsage =
    "Usage: promenade <command> [options]\n"
    "\n"
    "A heritage-tour guide: a map of the tour, proximity notifications and 360-degree\n"
    "panoramas with hotspots, texts, galleries, audio and games.\n"
    "\n"
    "Commands (promenade <command> --help tells more; docs/cli.md is the reference):\n"
    "  new <folder>              write a starter tour to fill in: it validates and plays as it is\n"
    "  run [tour-folder]         open the tour (default: the demo tour) in a window; without a display, play its demo\n"
    "  demo [tour-folder]        play the tour's demo offscreen: numbered screenshots and summary.json (-o out-dir)\n"
    "  validate <tour-folder>    check a tour: print every problem, or a summary\n"
    "  scenario <tour> <script>  play a script of inputs and checks against a tour (docs/scenario.md)\n"
    "  import <table.csv>        content table (CSV) to content assets (see docs/import.md)\n"
    "  import <file.geojson>     GeoJSON file to a map layer asset with its features\n"
    "  docs [-o FILE]            the fields of every class a tour file sets, with their defaults\n"
    "  export-web <tour> -o DIR  a static site that runs the tour in a phone's browser, offline too\n"
    "\n"
    "Options:\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n";

// The commands that show the interface need its font: without it no text,
// button or screen would draw. Said once, before anything opens.
bool FontFound(std::string_view command, int argc, char** argv) {
  // Help is tested first, so a request for it passes even where the font is missing.
  if (promenade::AsksForHelp(argc, argv) || engine::ui::Font::FindDefaultFont()) return true;
  std::cerr << "promenade " << command << ": the interface's font is missing: looked for";
  for (const std::string& candidate : engine::ui::Font::DefaultFontCandidates()) std::cerr << " " << candidate;
  std::cerr << " (reinstall Promenade)\n";
  return false;
}

}  // namespace

// Picks the command by its name in argv[1] and returns that command's status as the process's own.
// Main itself gives status 2 when it starts no command: none named, an unknown one, a wrong
// argument count for validate or a missing font.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "--version") {
    std::cout << "promenade " << PROMENADE_VERSION << "\n";
    return 0;
  }
  if (command == "validate") {
    // Exactly three: the program, the command and the folder, so an extra argument is refused
    // rather than ignored.
    if (argc != 3) {
      std::cerr << "Usage: promenade validate <tour-folder>\n";
      return 2;
    }
    return promenade::RunValidate(argv[2], std::cout, std::cerr);
  }
  // new draws the labels of its placeholder pictures with the interface's font.
  const bool showsInterface = command == "run" || command == "demo" || command == "scenario" || command == "new";
  // The check comes before the dispatch, so none of these four commands starts its work without
  // the font. Count and pointer both shift by two: for "promenade run tours/demo", argc 3 becomes
  // 1 and the command's argument 0 is "tours/demo".
  if (showsInterface && !FontFound(command, argc - 2, argv + 2)) return 2;
  if (command == "run") return promenade::RunTour(argc - 2, argv + 2, std::cout, std::cerr);
  if (command == "demo") return promenade::RunDemoCommand(argc - 2, argv + 2, std::cout, std::cerr);
  if (command == "docs") return promenade::RunFieldDocsCommand(argc - 2, argv + 2, std::cout, std::cerr);
  if (command == "new") return promenade::RunNewTourCommand(argc - 2, argv + 2, std::cout, std::cerr);
  if (command == "import") return promenade::app::RunImport(argc - 2, argv + 2);
  // Unlike its neighbours this takes the whole argument list, with the program and command names
  // still at 0 and 1; main.web.cpp builds its list in the same shape.
  if (command == "scenario") return promenade::RunScenarioCommand(argc, argv);
  if (command == "export-web") return promenade::RunExportWebCommand(argc - 2, argv + 2, std::cout, std::cerr);
  // Reached only when no name matched, since each branch above returns.
  std::cerr << "promenade: unknown command '" << command << "'\n\n" << kUsage;
  return 2;
}
