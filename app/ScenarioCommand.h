#pragma once
// promenade scenario <tour-folder> <script.json> [-o <folder>] [--size WxH]
namespace promenade {

// Exit status: 0 every step passed, 1 a step or expectation failed, 2 bad
// usage, a malformed script, an unreadable tour or no graphics.
int RunScenarioCommand(int argc, char** argv);

}  // namespace promenade
