/*
 * Writes a 44-byte header and then the samples, splitting each number into bytes from the lowest
 * up, so the little-endian layout does not depend on the machine's byte order.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace sfx {

namespace {

void PutU32(std::ofstream& f, std::uint32_t v)
{
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    f.write(b, 4);
}

void PutU16(std::ofstream& f, std::uint16_t v)
{
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    f.write(b, 2);
}

} // namespace

bool WriteWav16(const std::string& path, int sampleRate, const std::vector<double>& samples)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // This size leaves out the 8 bytes up to and including itself: one sample gives 38 here and 2
    // in the data size.
    PutU32(f, 36 + dataBytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    PutU32(f, 16);
    PutU16(f, 1); // PCM
    PutU16(f, 1); // mono
    PutU32(f, static_cast<std::uint32_t>(sampleRate));
    PutU32(f, static_cast<std::uint32_t>(sampleRate * 2));
    PutU16(f, 2);
    PutU16(f, 16);
    f.write("data", 4);
    PutU32(f, dataBytes);
    for (double s : samples) {
        // Clamping comes before narrowing so that loud peaks flatten instead of wrapping: 1.5
        // becomes 32767, and -1 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        PutU16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(f);
}

} // namespace sfx
