#include "platform/render/SlicedMesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The most pieces one axis is cut into; tiny tiles over a huge area grow to stay under it.
constexpr int MAX_PIECES_PER_AXIS = 64;

struct Span {
    float from, to;     // local units
    float uvFrom, uvTo; // texture coordinate along the axis
};

// Cuts one axis into spans: [border a][middle][border b].
void Spans(float start, float length, float picture, float borderA, float borderB, float ppu, bool tile,
           std::vector<Span>& out)
{
    out.clear();
    if (length <= 0.0f || picture <= 0.0f) return;
    borderA = std::clamp(borderA, 0.0f, picture);
    borderB = std::clamp(borderB, 0.0f, picture - borderA);
    float a = borderA / ppu, b = borderB / ppu;
    if (a + b > length) {
        float f = length / (a + b);
        a *= f;
        b *= f;
    }
    const float uvA = borderA / picture, uvB = 1.0f - borderB / picture;
    if (a > 0.0f) out.push_back({start, start + a, 0.0f, uvA});
    const float midFrom = start + a, midTo = start + length - b;
    if (midTo > midFrom && uvB > uvA) {
        if (!tile) {
            out.push_back({midFrom, midTo, uvA, uvB});
        } else {
            float tileLen = (picture - borderA - borderB) / ppu;
            float pieces = std::ceil((midTo - midFrom) / tileLen);
            if (pieces > MAX_PIECES_PER_AXIS) tileLen = (midTo - midFrom) / MAX_PIECES_PER_AXIS;
            for (float x = midFrom; x < midTo - 1e-6f; x += tileLen) {
                float end = std::min(x + tileLen, midTo);
                out.push_back({x, end, uvA, uvA + (uvB - uvA) * (end - x) / tileLen});
            }
        }
    }
    if (b > 0.0f) out.push_back({start + length - b, start + length, uvB, 1.0f});
}

} // namespace

void BuildSlicedQuads(Vec2 rectMin, Vec2 rectSize, Vec2 pictureSize, const Insets& border, float pixelsPerUnit,
                      bool tile, std::vector<SlicedQuad>& out)
{
    out.clear();
    if (pixelsPerUnit <= 0.0f) return;
    static thread_local std::vector<Span> columns, rows;
    Spans(rectMin.x, rectSize.x, pictureSize.x, border.left, border.right, pixelsPerUnit, tile, columns);
    // Rows run up from the bottom border; the picture's v runs down from its top.
    Spans(rectMin.y, rectSize.y, pictureSize.y, border.bottom, border.top, pixelsPerUnit, tile, rows);
    for (const Span& row : rows) {
        for (const Span& col : columns) {
            SlicedQuad q;
            q.min = {col.from, row.from};
            q.max = {col.to, row.to};
            q.uvMin = {col.uvFrom, 1.0f - row.uvTo};
            q.uvMax = {col.uvTo, 1.0f - row.uvFrom};
            out.push_back(q);
        }
    }
}

} // namespace eng
