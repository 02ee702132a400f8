#pragma once
// The pictures of the first screens are made before they are needed. Every SVG raster the game
// makes in a run is written down (path and raster height, in the order they were first made, for
// the size of the output) in the data folder; the next run at that size makes them again a few
// milliseconds a frame while the loading screen waits, so the menu does not stall its first frame
// rasterising a screenful of pictures. The first run, or one at a new size, simply has no list.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/PixelSize.h"

namespace eng {

class TextureCache;

class PictureWarmup {
public:
    // Only the first pictures of a run are worth making early: the loading screen, the menu and
    // the first screens behind it.
    static constexpr std::size_t MAX_PICTURES = 256;

    PictureWarmup() = default;
    ~PictureWarmup();
    PictureWarmup(const PictureWarmup&) = delete;
    PictureWarmup& operator=(const PictureWarmup&) = delete;

    // Reads the list in `file` made at `output` (another size's list is no use) and starts
    // writing down this run's pictures made by `cache`.
    void Begin(TextureCache& cache, std::filesystem::path file, PixelSize output);
    // Makes listed pictures while `now()` (seconds) is before `until`; at least none, at most all
    // that are left. Returns how many were made.
    int Step(const std::function<double()>& now, double until);
    // Pictures of the list not yet made.
    std::size_t Pending() const { return m_Queue.size() - m_Next; }
    // Stops writing down and saves this run's list when it differs from the one read.
    void End();

private:
    using Picture = std::pair<int, std::string>; // raster height, path
    void Remember(std::string_view path, int height);

    TextureCache* m_Cache = nullptr;
    std::filesystem::path m_File;
    PixelSize m_Output;
    std::vector<Picture> m_Queue; // the last run's list
    std::size_t m_Next = 0;
    std::vector<Picture> m_Made; // this run's, in the order first made
};

} // namespace eng
