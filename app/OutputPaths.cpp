#include "app/OutputPaths.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

void PrintPathError(const char* option, const std::string& path, const std::string& why) {
  std::fprintf(stderr, "tracepaint: %s %s: %s\n", option, path.c_str(), why.c_str());
}

}  // namespace

bool PrepareOutputPaths(const ProgramOptions& opt) {
  if (!opt.screenshots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(opt.screenshots, ec);
    if (ec || !std::filesystem::is_directory(opt.screenshots, ec)) {
      PrintPathError("--screenshots", opt.screenshots,
                     "cannot create the folder (" + (ec ? ec.message() : std::string("not a folder")) + ")");
      return false;
    }
  }
  if (!opt.report.empty()) {
    // The report is written beside itself and renamed over it: that file must be creatable, in a
    // folder made for it when missing (the data folder, say, made later by the store).
    const std::filesystem::path parent = std::filesystem::path(opt.report).parent_path();
    std::error_code made;
    if (!parent.empty()) std::filesystem::create_directories(parent, made);
    const std::string probe = opt.report + ".tmp";
    errno = 0;
    std::ofstream out(probe, std::ios::app);
    if (!out) {
      const int err = errno;
      PrintPathError(
          "--report", opt.report,
          "cannot be written (" + (err ? std::generic_category().message(err) : std::string("unknown error")) + ")");
      return false;
    }
    out.close();
    std::error_code ec;
    std::filesystem::remove(probe, ec);
  }
  return true;
}
