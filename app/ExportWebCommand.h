#pragma once
// promenade export-web <tour-folder> -o <site-folder> [--wasm <dir>]: writes a
// static site that runs the tour in a phone's browser: the page, the wasm of
// the web build, the tour's files and the engine's assets, site.json (every
// file the page loads, with sizes, and a version that changes with them), a
// web app manifest with icons and a service worker that keeps it all offline.
#include <filesystem>
#include <ostream>

namespace promenade {

struct ExportWebOptions {
  std::filesystem::path tourFolder;
  std::filesystem::path siteFolder;
  std::filesystem::path wasmFolder;  // holds promenade.js and promenade.wasm; empty: the web build's output
};

// 0 once written; 2 for bad arguments, a folder that holds no tour, no web
// build (the message names the command that makes one) or a site that cannot
// be written.
int ExportWeb(const ExportWebOptions& options, std::ostream& out, std::ostream& err);

// The arguments after "export-web".
int RunExportWebCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace promenade
