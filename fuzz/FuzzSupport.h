#pragma once

// What every fuzz harness shares: a private scratch folder for the run, a quiet log, the headless
// SDL drivers, and an assets folder of the run's own that reaches the shipped content through
// links, so that a harness can put one file of its own (a level, a template) among it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzsupport {

// Called once by each harness before its first input.
void Init();
// The run's scratch folder (removed when the process ends normally).
const std::filesystem::path& Scratch();
// An assets folder that shows the shipped assets with `relativeFile` replaced by the harness's
// own; the folders on its way are real, everything else links to the shipped content.
std::filesystem::path OwnAssets(const std::filesystem::path& relativeFile);
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
// The shipped assets.
std::filesystem::path ShippedAssets();
// An empty headless game world reading `assets`: stored settings of its own in the scratch folder,
// physics installed and a main camera like the game's.
void OpenWorld(const std::filesystem::path& assets);
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

} // namespace fuzzsupport

// The entry point libFuzzer calls; the replay program calls the same one for each stored input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
