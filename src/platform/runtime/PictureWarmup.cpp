#include "platform/runtime/PictureWarmup.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/gfx/Texture.h"

namespace eng {

namespace {

std::string Heading(PixelSize output)
{
    return "inkfrog pictures " + std::to_string(output.width) + "x" + std::to_string(output.height);
}

} // namespace

PictureWarmup::~PictureWarmup() { End(); }

void PictureWarmup::Begin(TextureCache& cache, std::filesystem::path file, PixelSize output)
{
    End();
    m_Cache = &cache;
    m_File = std::move(file);
    m_Output = output;
    m_Queue.clear();
    m_Next = 0;
    m_Made.clear();

    std::ifstream in(m_File);
    std::string line;
    if (in && std::getline(in, line) && line == Heading(output)) {
        while (std::getline(in, line) && m_Queue.size() < MAX_PICTURES) {
            const size_t tab = line.find('\t');
            if (tab == std::string::npos || tab + 1 >= line.size()) continue;
            const int height = std::atoi(line.substr(0, tab).c_str());
            if (height > 0) m_Queue.emplace_back(height, line.substr(tab + 1));
        }
    }
    cache.OnRasterMade([this](std::string_view path, int height) { Remember(path, height); });
}

void PictureWarmup::Remember(std::string_view path, int height)
{
    // A picture that settles at its own height replaces the rounded-up raster it stood in for,
    // so that one is not made ahead for nothing next time.
    if (std::find(m_Made.begin(), m_Made.end(), Picture{height, std::string(path)}) != m_Made.end()) return;
    auto near = std::find_if(m_Made.begin(), m_Made.end(), [&](const Picture& p) {
        return p.second == path && std::abs(p.first - height) < TextureCache::SVG_SIZE_STEP;
    });
    if (near != m_Made.end()) near->first = height;
    else if (m_Made.size() < MAX_PICTURES) m_Made.emplace_back(height, std::string(path));
}

int PictureWarmup::Step(const std::function<double()>& now, double until)
{
    int made = 0;
    while (m_Cache != nullptr && m_Next < m_Queue.size() && now() < until) {
        const auto& [height, path] = m_Queue[m_Next++];
        // A picture the game no longer ships is left out quietly; this run's list drops it.
        // Only SVG pictures are listed: anything else in the file is not the game's writing.
        std::error_code ec;
        if (!path.ends_with(".svg") || !std::filesystem::is_regular_file(path, ec)) continue;
        if (m_Cache->Prepare(path, height)) ++made;
    }
    return made;
}

void PictureWarmup::End()
{
    if (m_Cache == nullptr) return;
    m_Cache->OnRasterMade(nullptr);
    m_Cache = nullptr;
    if (m_Made.empty() || m_Made == m_Queue || m_File.empty()) return;
    std::ofstream out(m_File, std::ios::trunc);
    if (!out) return; // only a slower menu next time
    out << Heading(m_Output) << '\n';
    for (const auto& [height, path] : m_Made) out << height << '\t' << path << '\n';
}

} // namespace eng
