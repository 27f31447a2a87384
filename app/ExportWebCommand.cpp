/*
 * Assembles the static site by copying the page, the wasm build, the tour and the assets into one
 * folder. ExportWeb checks its inputs before it touches the site, then clears the old copies and
 * lets CopyTree fill the new ones. On the way, three things build up across the copies: the JSON
 * file list, the version hash and the joined picture headers. They are written out as heads.bin
 * and site.json, the latter after all the files it lists. Filesystem errors thrown along the way
 * end in one message and status 2.
 */
#include "app/ExportWebCommand.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/render/ImageCodec.h"

namespace promenade {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "Usage: promenade export-web <tour-folder> -o <site-folder> [--wasm DIR]\n"
    "\n"
    "Writes a static site that runs the tour in a phone's browser, offline after the first visit:\n"
    "the page, the web build's wasm, the tour's files, a web app manifest and a service worker.\n"
    "Serve the folder over HTTPS (or from localhost) with any static web server.\n"
    "\n"
    "  -o DIR       the site folder to write (made when missing; files of an earlier export are replaced)\n"
    "  --wasm DIR   the folder holding promenade.js and promenade.wasm (default: the web build's, build-web/app)\n";

// The page's own files, from web/ of the source tree.
constexpr std::array<std::string_view, 6> kPageFiles = {"index.html", "page.js", "sw.js", "manifest.webmanifest",
                                                        "icon-192.png", "icon-512.png"};
constexpr std::array<std::string_view, 2> kWasmFiles = {"promenade.js", "promenade.wasm"};

std::optional<ExportWebOptions> Parse(int argc, char** argv, std::string& problem) {
  const std::initializer_list<std::string_view> kValued = {"-o", "--wasm"};
  ExportWebOptions options;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool valued = std::find(kValued.begin(), kValued.end(), argument) != kValued.end();
    // An option that takes a value consumes the next argument. As the last argument it has none,
    // and since it is `valued` it cannot pass for the tour folder either, so it ends in the
    // problem branch, as do unknown options and a second folder.
    if (valued && i + 1 < argc) {
      (argument == "-o" ? options.siteFolder : options.wasmFolder) = argv[++i];
    } else if (!valued && !argument.starts_with("-") && options.tourFolder.empty()) {
      options.tourFolder = argument;
    } else {
      problem = ArgumentProblem(argument, kValued);
      return std::nullopt;
    }
  }
  if (options.tourFolder.empty() || options.siteFolder.empty()) {
    problem = "give the tour folder and the site folder (-o)";
    return std::nullopt;
  }
  return options;
}

// FNV-1a over the names and sizes: a new export of changed files gets a new
// version, so the service worker replaces what it kept.
struct Version {
  std::uint64_t hash = 1469598103934665603ull;
  void Add(std::string_view text) {
    // The unsigned type matters: a signed char of 0x80 or more would sign-extend and flip the
    // hash's upper bits too. The result depends on the order of the calls, so callers must add
    // their entries in a fixed order.
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  }
  std::string Text() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // Goes from the highest four bits to the lowest and keeps leading zeros, so the text always
    // has 16 digits: a hash of 0x1a gives fourteen zeros and then "1a".
    for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(hash >> shift) & 0xf];
    return text;
  }
};

// Pictures from this size on are loaded after the first scene starts: the page
// writes their headers (kept together in heads.bin) at first, so the tour
// opens and knows their sizes, and each whole picture when it arrives.
constexpr std::uintmax_t kLaterFrom = 16 * 1024;
// Used both for the file written and for the "heads" value in site.json, so the two agree.
constexpr std::string_view kHeads = "heads.bin";

// Adds a large picture's header to `heads`, noting where it lies.
void KeepHeader(const fs::path& file, nlohmann::json& entry, std::vector<std::uint8_t>& heads) {
  const std::string extension = file.extension().string();
  if (fs::file_size(file) < kLaterFrom || (extension != ".jpg" && extension != ".jpeg" && extension != ".png")) return;
  const std::vector<std::uint8_t> bytes = engine::ReadFileBytes(file);
  const std::size_t length = engine::ImageHeaderLength(bytes);
  if (length == 0) return;  // a broken picture loads before the tour opens, which reports it
  // Offset and length within the joined headers, taken before the append below moves the end. If
  // `heads` already holds 600 bytes and this header has 200, the entry gets [600, 200] and the
  // next header starts at 800. Entries without "head" are small files, other types or pictures
  // whose header was not recognised.
  entry["head"] = {heads.size(), length};
  heads.insert(heads.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Copies a folder's regular files into the site under `prefix`, listing them;
// with `heads`, the large pictures' headers are kept there.
void CopyTree(const fs::path& from, const fs::path& site, const std::string& prefix, nlohmann::json& files, Version& version,
              std::vector<std::uint8_t>* heads = nullptr) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(from))
    if (entry.is_regular_file()) found.push_back(entry.path());
  // Directory iteration has no specified order, and both the file list and the version depend on
  // it. Sorting makes two exports of the same files agree.
  std::sort(found.begin(), found.end());
  for (const fs::path& file : found) {
    // The generic form uses forward slashes on every platform, so the path works as part of a URL
    // and hashes the same on Windows. For the prefix "tour", a file media/a.jpg becomes
    // "tour/media/a.jpg".
    const std::string relative = prefix + "/" + fs::relative(file, from).generic_string();
    fs::create_directories((site / relative).parent_path());
    fs::copy_file(file, site / relative, fs::copy_options::overwrite_existing);
    const auto size = fs::file_size(file);
    nlohmann::json entry = {{"path", relative}, {"size", size}};
    if (heads) KeepHeader(file, entry, *heads);
    files.push_back(std::move(entry));
    version.Add(relative + ":" + std::to_string(size) + ";");
  }
}

}  // namespace

int ExportWeb(const ExportWebOptions& options, std::ostream& out, std::ostream& err) {
  const fs::path source = PROMENADE_SOURCE_DIR;
  const fs::path wasm = options.wasmFolder.empty() ? source / "build-web" / "app" : options.wasmFolder;
  // Passing an error code selects the overload that does not throw, as these checks run outside
  // the try block. An unreadable path then simply counts as no regular file.
  std::error_code missing;
  if (!fs::is_regular_file(options.tourFolder / "tour.json", missing)) {
    err << "promenade export-web: " << options.tourFolder.string() << " holds no tour.json\n";
    return 2;
  }
  for (std::string_view name : kWasmFiles) {
    if (!fs::is_regular_file(wasm / name, missing)) {
      err << "promenade export-web: no web build in " << wasm.string() << " (" << name
          << " is missing); make it with scripts/build --web, or give its folder with --wasm\n";
      return 2;
    }
  }
  try {
    const fs::path& site = options.siteFolder;
    fs::create_directories(site);
    // Overwriting alone would leave behind files that the tour or the assets no longer have. This
    // runs after the input checks, so a missing tour.json or wasm file leaves an earlier export
    // untouched. On a first export there is nothing to remove, which is no error.
    for (const char* stale : {"tour", "assets"}) fs::remove_all(site / stale);
    Version version;
    for (std::string_view name : kPageFiles)
      fs::copy_file(source / "web" / name, site / name, fs::copy_options::overwrite_existing);
    for (std::string_view name : kWasmFiles) {
      fs::copy_file(wasm / name, site / name, fs::copy_options::overwrite_existing);
      // Each entry is name, colon, size and semicolon, the same form CopyTree uses, so that
      // neighbouring entries do not run together in the hash.
      version.Add(std::string(name) + ":" + std::to_string(fs::file_size(wasm / name)) + ";");
    }
    nlohmann::json files = nlohmann::json::array();
    std::vector<std::uint8_t> heads;
    CopyTree(options.tourFolder, site, "tour", files, version, &heads);
    // Binary mode keeps the bytes as they are; newline translation would shift every offset noted
    // in the "head" entries. The temporary stream closes at the end of the statement.
    std::ofstream(site / kHeads, std::ios::binary).write(reinterpret_cast<const char*>(heads.data()),
                                                          static_cast<std::streamsize>(heads.size()));
    // Without a `heads` argument, large pictures among the assets get no "head" entry. They share
    // the file list and the version with the tour.
    CopyTree(source / "assets", site, "assets", files, version);
    const nlohmann::json manifest = {{"version", version.Text()},
                                     {"wasmSize", fs::file_size(wasm / "promenade.wasm")},
                                     {"heads", kHeads},
                                     {"files", files}};
    std::ofstream(site / "site.json") << manifest.dump(1) << "\n";
    out << "promenade export-web: wrote " << site.string() << " (" << files.size() << " tour and asset files, version "
        << version.Text() << ")\n";
  } catch (const fs::filesystem_error& error) {
    err << "promenade export-web: cannot write the site: " << error.what() << "\n";
    return 2;
  }
  return 0;
}

// Parse turns the arguments into options, and the lambda passes them to ExportWeb with both
// streams, so ExportWeb can also be called directly with options built elsewhere.
int RunExportWebCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  return RunCommandLine("export-web", kUsage, argc, argv, out, err, Parse,
                        [&](const ExportWebOptions& options) { return ExportWeb(options, out, err); });
}

}  // namespace promenade
