#include "assets/AssetLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <utility>

#include "assets/PlayabilityCheck.h"
#include "engine/Log.h"
#include "engine/Printable.h"

namespace assets {

namespace {

namespace fs = std::filesystem;

struct LoaderState {
  std::string contentDirectory;
  TemplateBuilder builder;
  std::map<std::string, std::shared_ptr<const CharacterAsset>> inMemory;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

// The faults visible in the address text itself, before any file system lookup.
std::optional<std::string> AddressFault(const std::string& address) {
  if (address.empty()) return "the address is empty";
  if (address.find('\0') != std::string::npos) return "the address contains a NUL";
  if (address.find('\\') != std::string::npos) return "the address contains a backslash";
  if (address.front() == '/' || fs::path(address).has_root_path()) return "the address is absolute";
  if (address.find("..") != std::string::npos) return "the address contains \"..\"";
  return std::nullopt;
}

// True if `inner` lies strictly below `outer`, component by component ("/c/ab" is not below "/c/a").
bool IsBelow(const fs::path& outer, const fs::path& inner) {
  const auto [outerEnd, innerIt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return outerEnd == outer.end() && innerIt != inner.end();
}

// The file behind the address, resolved through links; fails when it lands outside the
// content directory.
std::optional<fs::path> Resolve(const std::string& address, std::string* fault) {
  const std::string& directory = State().contentDirectory;
  if (directory.empty()) {
    *fault = "no content directory is set";
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::absolute(directory, ec), ec);
  if (ec) {
    *fault = fmt::format("the content directory {} cannot be resolved ({})", directory, ec.message());
    return std::nullopt;
  }
  const fs::path target = fs::weakly_canonical(root / address, ec);
  if (ec) {
    *fault = fmt::format("the address cannot be resolved ({})", ec.message());
    return std::nullopt;
  }
  if (!IsBelow(root, target)) {
    *fault = "the address resolves outside the content directory";
    return std::nullopt;
  }
  return target;
}

std::shared_ptr<LoadHandle> Failed(std::shared_ptr<LoadHandle> handle, std::string error) {
  handle->Status = AsyncOperationStatus::Failed;
  handle->error = std::move(error);
  engine::Log::PlatformError(handle->error);
  return handle;
}

}  // namespace

void AssetLoader::SetContentDirectory(const std::string& directory) { State().contentDirectory = directory; }

const std::string& AssetLoader::ContentDirectory() { return State().contentDirectory; }

void AssetLoader::SetTemplateBuilder(TemplateBuilder builder) { State().builder = std::move(builder); }

void AssetLoader::RegisterInMemory(const std::string& address, CharacterAsset asset) {
  if (asset.sourceFile.empty()) asset.sourceFile = address;
  State().inMemory[address] = std::make_shared<const CharacterAsset>(std::move(asset));
}

void AssetLoader::ClearInMemory() { State().inMemory.clear(); }

std::shared_ptr<LoadHandle> AssetLoader::LoadAssetAsync(const std::string& address) {
  auto handle = std::make_shared<LoadHandle>();
  const std::string shown = engine::Printable(address, 300);
  if (const auto fault = AddressFault(address)) return Failed(handle, fmt::format("{}: {}", shown, *fault));

  std::shared_ptr<const CharacterAsset> asset;
  std::string error;
  const auto registered = State().inMemory.find(address);
  if (registered != State().inMemory.end()) {
    // Built in code, so never through the reader: the same checks guard the builder here.
    if (!ValidateCharacterAsset(*registered->second, shown + " (in memory)", &error)) return Failed(handle, error);
    asset = registered->second;
  } else {
    std::string fault;
    const auto path = Resolve(address, &fault);
    if (!path) return Failed(handle, fmt::format("{}: {}", shown, fault));
    auto read = ReadCharacterAsset(path->string(), &error);
    if (!read) return Failed(handle, error);
    asset = std::make_shared<const CharacterAsset>(std::move(*read));
  }

  // The game loads only what the importer's --check passes: a template that cannot be played to
  // the end (a region without area, nothing to trace ...) would lock its level.
  if (const std::vector<std::string> faults = CheckPlayable(*asset, asset->sourceFile); !faults.empty()) {
    return Failed(handle,
                  faults.size() == 1 ? faults[0] : fmt::format("{} (and {} more)", faults[0], faults.size() - 1));
  }

  std::shared_ptr<const engine::Template> result;
  if (const TemplateBuilder& builder = State().builder) {
    try {
      result = builder(asset);
    } catch (const std::exception& e) {
      return Failed(handle, fmt::format("{}: the template builder failed ({})", shown, e.what()));
    }
    if (!result) return Failed(handle, fmt::format("{}: the template builder made no template", shown));
  } else {
    // No game installed: the template is an empty root named after the asset.
    auto empty = std::make_shared<engine::Template>();
    empty->name = asset->name;
    empty->build = [](engine::GameObject&) {};
    result = std::move(empty);
  }
  handle->Asset = std::move(asset);
  handle->Result = std::move(result);
  handle->Status = AsyncOperationStatus::Succeeded;
  return handle;
}

}  // namespace assets
