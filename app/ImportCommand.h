#pragma once
// promenade import: turns a content table (CSV) into content assets in the
// tour format. docs/import.md describes the table.
namespace promenade::app {

// Arguments after "import". Returns the process exit code.
int RunImport(int argc, char** argv);

}  // namespace promenade::app
