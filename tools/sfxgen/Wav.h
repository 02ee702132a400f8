#pragma once

#include <string>
#include <vector>

namespace sfx {

// Writes mono samples in -1..1 as a 16-bit PCM WAV file. Returns false (and says why on
// stderr) when the file cannot be written.
bool WriteWav16(const std::string& path, int sampleRate, const std::vector<double>& samples);

} // namespace sfx
