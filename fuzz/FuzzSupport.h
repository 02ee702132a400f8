#pragma once

// What every fuzz harness shares: a private scratch folder for the run, a quiet log (set
// INKFROG_FUZZ_LOG to see it), the headless SDL drivers, and a copy of the shipped assets of the
// run's own, so that a harness can put one file of its own (a level, a template) among them.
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
// A copy of the shipped assets of the run's own, where a harness puts the file it plays.
std::filesystem::path OwnAssets();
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
