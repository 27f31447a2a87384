#pragma once
// promenade import for GeoJSON files: turns one into a map layer asset with
// its features, in the tour format. docs/import.md describes it.
namespace promenade::app {

// Whether the arguments after "import" name a GeoJSON file (.geojson, .json).
bool IsGeoJSONImport(int argc, char** argv);
// Arguments after "import". Returns the process exit code.
int RunGeoJSONImport(int argc, char** argv);

}  // namespace promenade::app
