// inkfrog_picture_check FILE WIDTH HEIGHT MIN_COLOURS
//
// Checks that FILE is a PNG of WIDTH x HEIGHT pixels showing at least MIN_COLOURS different
// colours, so a blank frame or an empty icon fails the packaging checks. Exit status 0 when it
// is, 1 (with the reason) when it is not, 2 for a command line that is not understood.
#include <charconv>
#include <cstdio>
#include <set>
#include <string>

#include "platform/gfx/Image.h"

namespace {

bool ReadInt(const char* text, int& out)
{
    std::string s(text);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

int main(int argc, char** argv)
{
    int width = 0, height = 0, minColours = 0;
    if (argc != 5 || !ReadInt(argv[2], width) || !ReadInt(argv[3], height) || !ReadInt(argv[4], minColours)) {
        std::fprintf(stderr, "usage: inkfrog_picture_check FILE WIDTH HEIGHT MIN_COLOURS\n");
        return 2;
    }
    auto image = eng::Image::LoadPNG(argv[1]);
    if (!image) {
        std::fprintf(stderr, "%s: not a readable PNG\n", argv[1]);
        return 1;
    }
    if (image->Width() != width || image->Height() != height) {
        std::fprintf(stderr, "%s: %dx%d pixels, not %dx%d\n", argv[1], image->Width(), image->Height(), width, height);
        return 1;
    }
    std::set<uint32_t> colours;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            eng::Rgba8 p = image->GetPixel(x, y);
            colours.insert(uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a);
        }
    if (int(colours.size()) < minColours) {
        std::fprintf(stderr, "%s: only %zu colours, looks blank (at least %d expected)\n", argv[1], colours.size(), minColours);
        return 1;
    }
    return 0;
}
