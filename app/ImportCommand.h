#pragma once
// promenade import: turns a content table (CSV) into content assets in the
// tour format, or a GeoJSON file into a map layer (GeoJSONImportCommand.h).
// docs/import.md describes both.
namespace promenade::app {

// Arguments after "import". Returns the process exit code.
int RunImport(int argc, char** argv);

}  // namespace promenade::app
