#include "platform/gfx/PolylineMesh.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// Below this turn (about 12 degrees) a round join is drawn as a miter: the corner it leaves is
// far under a pixel.
constexpr float ROUND_MITER_MIN_COS = 0.9945f;
constexpr float MIN_POINT_DISTANCE = 1e-3f;
constexpr float ARC_TOLERANCE = 0.3f; // pixels between an arc and its chords

SDL_Color ToSdl(const Color& c)
{
    return SDL_Color{c.R8(), c.G8(), c.B8(), c.A8()};
}

Vec2 Perp(Vec2 d)
{
    return {-d.y, d.x};
}

bool Finite(Vec2 p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

float AngleOf(Vec2 v)
{
    return std::atan2(v.y, v.x);
}

} // namespace

int PolylineMesh::ArcSegments(float radius, float sweepRadians)
{
    float sweep = std::fabs(sweepRadians);
    if (sweep <= 0.0f) return 1;
    float step = radius <= ARC_TOLERANCE ? Mathf::PI * 0.5f : 2.0f * std::acos(1.0f - ARC_TOLERANCE / radius);
    step = std::max(step, 0.05f);
    return std::clamp(int(std::ceil(sweep / step)), 1, 64);
}

int PolylineMesh::AddVertex(Vec2 position, SDL_Color color)
{
    m_Vertices.push_back(SDL_Vertex{SDL_FPoint{position.x, position.y}, color, SDL_FPoint{0.0f, 0.0f}});
    return int(m_Vertices.size()) - 1;
}

void PolylineMesh::AddTriangle(int a, int b, int c)
{
    m_Indices.push_back(a);
    m_Indices.push_back(b);
    m_Indices.push_back(c);
}

void PolylineMesh::AddQuad(int startLeft, int startRight, int endLeft, int endRight)
{
    AddTriangle(startLeft, startRight, endRight);
    AddTriangle(startLeft, endRight, endLeft);
}

void PolylineMesh::AddSegment(int startLeft, int startMid, int startRight, int endLeft, int endMid, int endRight)
{
    // The outline runs startLeft, [startMid], startRight, endRight, [endMid], endLeft; the
    // middle vertices lie on their edges, so the fan starts from one of them.
    if (startMid >= 0) {
        AddTriangle(startMid, startRight, endRight);
        if (endMid >= 0) {
            AddTriangle(startMid, endRight, endMid);
            AddTriangle(startMid, endMid, endLeft);
        } else {
            AddTriangle(startMid, endRight, endLeft);
        }
        AddTriangle(startMid, endLeft, startLeft);
    } else if (endMid >= 0) {
        AddTriangle(endMid, endLeft, startLeft);
        AddTriangle(endMid, startLeft, startRight);
        AddTriangle(endMid, startRight, endRight);
    } else {
        AddQuad(startLeft, startRight, endLeft, endRight);
    }
}

void PolylineMesh::AddFan(int centre, Vec2 arcCentre, float radius, float sweep, int first, int last, SDL_Color color)
{
    const SDL_FPoint& from = m_Vertices[size_t(first)].position;
    float start = AngleOf(Vec2(from.x, from.y) - arcCentre);
    int segments = ArcSegments(radius, sweep);
    int previous = first;
    for (int k = 1; k < segments; ++k) {
        float a = start + sweep * float(k) / float(segments);
        int v = AddVertex(arcCentre + Vec2(std::cos(a), std::sin(a)) * radius, color);
        if (previous != centre) AddTriangle(centre, previous, v);
        previous = v;
    }
    if (previous != centre && last != centre) AddTriangle(centre, previous, last);
}

void PolylineMesh::AddDot(Vec2 at, float h, SDL_Color color, bool round)
{
    if (!round) {
        int a = AddVertex(at + Vec2(-h, -h), color);
        int b = AddVertex(at + Vec2(h, -h), color);
        int c = AddVertex(at + Vec2(h, h), color);
        int d = AddVertex(at + Vec2(-h, h), color);
        AddQuad(a, d, b, c);
        return;
    }
    int centre = AddVertex(at, color);
    int segments = std::max(3, ArcSegments(h, 2.0f * Mathf::PI));
    int first = AddVertex(at + Vec2(h, 0.0f), color);
    int previous = first;
    for (int k = 1; k < segments; ++k) {
        float a = 2.0f * Mathf::PI * float(k) / float(segments);
        int v = AddVertex(at + Vec2(std::cos(a), std::sin(a)) * h, color);
        AddTriangle(centre, previous, v);
        previous = v;
    }
    AddTriangle(centre, previous, first);
}

void PolylineMesh::Build(std::span<const Vec2> points, float thickness, Color startColor, Color endColor,
                         bool round)
{
    m_Vertices.clear();
    m_Indices.clear();
    m_Points.clear();
    m_Distance.clear();
    if (!(thickness > 0.0f) || !std::isfinite(thickness)) return;
    const float h = thickness * 0.5f;

    for (Vec2 p : points) {
        if (!Finite(p)) continue;
        if (!m_Points.empty() && Vec2::Distance(p, m_Points.back()) < MIN_POINT_DISTANCE) continue;
        m_Distance.push_back(m_Points.empty() ? 0.0f : m_Distance.back() + Vec2::Distance(p, m_Points.back()));
        m_Points.push_back(p);
    }
    const size_t n = m_Points.size();
    if (n == 0) return;
    const float total = m_Distance.back();
    auto colorAt = [&](size_t i) {
        return ToSdl(Color::Lerp(startColor, endColor, total > 0.0f ? m_Distance[i] / total : 0.0f));
    };
    if (n == 1) {
        AddDot(m_Points[0], h, colorAt(0), round);
        return;
    }
    auto direction = [&](size_t segment) {
        return (m_Points[segment + 1] - m_Points[segment]) / (m_Distance[segment + 1] - m_Distance[segment]);
    };

    // Start: the left (+normal) and right vertices the first segment begins with.
    Vec2 d0 = direction(0);
    Vec2 n0 = Perp(d0);
    SDL_Color c0 = colorAt(0);
    int left = AddVertex(m_Points[0] + n0 * h, c0);
    int right = AddVertex(m_Points[0] - n0 * h, c0);
    // Caps are fanned from a corner of the line's end, so they meet it along one exact edge
    // (a fan from the end point would put a vertex in the middle of that edge).
    if (round) AddFan(left, m_Points[0], h, Mathf::PI, left, right, c0);
    int startMid = -1; // a vertex between left and right, after a square U-turn end

    for (size_t i = 1; i + 1 < n; ++i) {
        const Vec2 p = m_Points[i];
        const Vec2 dIn = direction(i - 1);
        const Vec2 dOut = direction(i);
        const Vec2 nIn = Perp(dIn);
        const Vec2 nOut = Perp(dOut);
        const SDL_Color c = colorAt(i);
        const float cross = Vec2::Cross(dIn, dOut);
        const float dot = Vec2::Dot(dIn, dOut);

        if (std::fabs(cross) < 1e-4f && dot > 0.0f) { // straight on
            int l = AddVertex(p + nIn * h, c);
            int r = AddVertex(p - nIn * h, c);
            AddSegment(left, startMid, right, l, -1, r);
            left = l;
            right = r;
            startMid = -1;
            continue;
        }

        const bool leftInner = cross > 0.0f; // turning towards +normal
        const float outerSign = leftInner ? -1.0f : 1.0f;
        const float lengthIn = m_Distance[i] - m_Distance[i - 1];
        const float lengthOut = m_Distance[i + 1] - m_Distance[i];
        // How far along each segment the inner edges meet before the corner point.
        const float innerReach = 1.0f + dot > 1e-6f ? h * std::fabs(cross) / (1.0f + dot)
                                                    : std::numeric_limits<float>::infinity();

        if (innerReach <= 0.5f * std::min(lengthIn, lengthOut)) {
            const Vec2 m = (nIn + nOut).Normalized();
            const float cosHalf = Vec2::Dot(m, nIn);
            const Vec2 innerPoint = p - m * (outerSign * h / cosHalf);
            const bool mitre = round ? cosHalf >= ROUND_MITER_MIN_COS : cosHalf >= 1.0f / MITER_LIMIT;
            const int inner = AddVertex(innerPoint, c);
            if (mitre) {
                const int outer = AddVertex(p + m * (outerSign * h / cosHalf), c);
                const int l = leftInner ? inner : outer;
                const int r = leftInner ? outer : inner;
                AddSegment(left, startMid, right, l, -1, r);
                left = l;
                right = r;
                startMid = -1;
                continue;
            }
            const int outerIn = AddVertex(p + nIn * (outerSign * h), c);
            const int outerOut = AddVertex(p + nOut * (outerSign * h), c);
            AddSegment(left, startMid, right, leftInner ? inner : outerIn, -1, leftInner ? outerIn : inner);
            if (round) {
                float sweep = std::atan2(Vec2::Cross(nIn, nOut), Vec2::Dot(nIn, nOut));
                AddFan(inner, p, h, sweep, outerIn, outerOut, c);
            } else {
                AddTriangle(inner, outerIn, outerOut);
            }
            left = leftInner ? inner : outerOut;
            right = leftInner ? outerOut : inner;
            startMid = -1;
            continue;
        }

        // Too sharp for the inner edges to meet inside both segments (a U-turn, or a sharp turn
        // between short segments): end this segment square, fill around the point. The point
        // is a vertex of both square ends, so no edge has a vertex in its middle (renderers
        // leave cracks at such T-junctions).
        const int centre = AddVertex(p, c);
        const int lIn = AddVertex(p + nIn * h, c);
        const int rIn = AddVertex(p - nIn * h, c);
        AddSegment(left, startMid, right, lIn, centre, rIn);
        const int lOut = AddVertex(p + nOut * h, c);
        const int rOut = AddVertex(p - nOut * h, c);
        const int outerIn = outerSign > 0.0f ? lIn : rIn;
        const int outerOut = outerSign > 0.0f ? lOut : rOut;
        if (round) {
            float sweep = std::atan2(Vec2::Cross(nIn, nOut), Vec2::Dot(nIn, nOut));
            // A U-turn has no short way round: go round the front of the line.
            if (std::fabs(sweep) > Mathf::PI - 1e-3f) sweep = outerSign > 0.0f ? -Mathf::PI : Mathf::PI;
            AddFan(centre, p, h, sweep, outerIn, outerOut, c);
        } else {
            AddTriangle(centre, outerIn, outerOut);
        }
        // The sliver between the two square ends on the inner side.
        AddTriangle(centre, outerSign > 0.0f ? rIn : lIn, outerSign > 0.0f ? rOut : lOut);
        left = lOut;
        right = rOut;
        startMid = centre;
    }

    const Vec2 last = m_Points[n - 1];
    const Vec2 nLast = Perp(direction(n - 2));
    const SDL_Color cLast = colorAt(n - 1);
    const int l = AddVertex(last + nLast * h, cLast);
    const int r = AddVertex(last - nLast * h, cLast);
    AddSegment(left, startMid, right, l, -1, r);
    if (round) AddFan(l, last, h, -Mathf::PI, l, r, cLast);
}

} // namespace eng
