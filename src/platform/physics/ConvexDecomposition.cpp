/*
 * Turns an outline into convex pieces in stages that each rely on the one before. The outline is
 * first cleaned of unusable and redundant points and turned counter-clockwise, since the ear and
 * convexity tests both read a positive cross product as an outward corner. An outline that is
 * already convex and small enough is returned whole; otherwise ears are clipped into triangles and
 * neighbours are greedily merged. Pieces are lists of indices into the cleaned points until the
 * end, so shared edges are matched exactly rather than by comparing floats.
 */
#include "platform/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Positive when the path a, b, c turns left at b: (0,0), (1,0), (1,1) gives 1.
float Cross3(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - b); }

// Inside or on the triangle abc (counter-clockwise).
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float eps)
{
    // The -eps margin counts points on an edge as inside, so a corner touching the triangle's side
    // blocks that ear.
    return Vec2::Cross(b - a, p - a) >= -eps && Vec2::Cross(c - b, p - b) >= -eps && Vec2::Cross(a - c, p - c) >= -eps;
}

// Removes repeated points (also a closing copy of the first) and corners on a straight line.
std::vector<Vec2> Clean(const std::vector<Vec2>& in, float eps)
{
    std::vector<Vec2> pts;
    pts.reserve(in.size());
    for (Vec2 p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (pts.empty() || (p - pts.back()).SqrLength() > eps * eps) pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= eps * eps) pts.pop_back();
    // Removing a corner changes the angles at its neighbours, so passes repeat until one removes
    // nothing.
    bool removed = true;
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
            // Dividing by both edge lengths leaves the sine of the turn, so the test ignores edge
            // length. A spike that doubles back also has sine 0 and goes too. The floor avoids
            // dividing by zero.
            float len = std::max((b - a).Length() * (c - b).Length(), eps * eps);
            if (std::fabs(Cross3(a, b, c)) / len < 1e-5f) {
                pts.erase(pts.begin() + long(i));
                removed = true;
                // At i = 0 this wraps around, and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return pts;
}

bool IsConvex(const std::vector<Vec2>& poly, float eps)
{
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross3(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -eps) return false;
    return true;
}

// Ear clipping of a counter-clockwise outline into triangles of outline indices.
std::vector<std::vector<int>> Triangulate(const std::vector<Vec2>& pts, float eps)
{
    std::vector<std::vector<int>> tris;
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) ring[i] = int(i);
    // Each round clips exactly one corner, ear or not, so the loop ends.
    while (ring.size() > 3) {
        const size_t n = ring.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            Vec2 a = pts[size_t(ia)], b = pts[size_t(ib)], c = pts[size_t(ic)];
            if (Cross3(a, b, c) <= eps) continue; // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                int k = ring[j];
                if (k == ia || k == ib || k == ic) continue;
                Vec2 p = pts[size_t(k)];
                // Points sitting on a corner of the ear do not block it.
                if ((p - a).SqrLength() <= eps * eps || (p - b).SqrLength() <= eps * eps || (p - c).SqrLength() <= eps * eps) continue;
                if (InTriangle(p, a, b, c, eps)) empty = false;
            }
            if (empty) ear = i;
        }
        if (ear == n) {
            // A self-crossing outline has no clean ear: clip the most convex corner to make progress.
            float best = -1e30f;
            for (size_t i = 0; i < n; ++i) {
                float c = Cross3(pts[size_t(ring[(i + n - 1) % n])], pts[size_t(ring[i])], pts[size_t(ring[(i + 1) % n])]);
                if (c > best) best = c, ear = i;
            }
        }
        int ia = ring[(ear + n - 1) % n], ib = ring[ear], ic = ring[(ear + 1) % n];
        // A corner chosen by the fallback may be flat or reflex; it leaves the ring without
        // producing a triangle.
        if (Cross3(pts[size_t(ia)], pts[size_t(ib)], pts[size_t(ic)]) > eps) tris.push_back({ia, ib, ic});
        ring.erase(ring.begin() + long(ear));
    }
    if (ring.size() == 3 && Cross3(pts[size_t(ring[0])], pts[size_t(ring[1])], pts[size_t(ring[2])]) > eps) tris.push_back(ring);
    return tris;
}

// The merge of two pieces that share the edge a-b (a->b in p, b->a in q), or empty.
std::vector<int> MergeAcross(const std::vector<int>& p, const std::vector<int>& q)
{
    // Both pieces run counter-clockwise, so a shared edge appears in opposite directions. With p =
    // {0,1,2} and q = {0,2,3} the edge is 2->0 in p, and the result is 0,1,2,3.
    const size_t np = p.size(), nq = q.size();
    for (size_t i = 0; i < np; ++i) {
        int a = p[i], b = p[(i + 1) % np];
        for (size_t j = 0; j < nq; ++j) {
            if (q[j] != b || q[(j + 1) % nq] != a) continue;
            std::vector<int> merged;
            merged.reserve(np + nq - 2);
            for (size_t k = 0; k < np; ++k) merged.push_back(p[(i + 1 + k) % np]); // b ... a
            for (size_t k = 2; k < nq; ++k) merged.push_back(q[(j + k) % nq]);      // after a, before b
            return merged;
        }
    }
    return {};
}

} // namespace

float SignedArea2(const std::vector<Vec2>& polygon)
{
    float sum = 0.0f;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) sum += Vec2::Cross(polygon[i], polygon[(i + 1) % n]);
    return sum;
}

std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices)
{
    maxVertices = std::max(maxVertices, 3);
    // Tolerances follow the outline's size so tiny and huge outlines behave alike.
    float extent = 0.0f;
    for (Vec2 p : outline)
        if (std::isfinite(p.x) && std::isfinite(p.y)) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    // For a largest coordinate of 10, eps is 1e-5 and Clean merges points within 1e-4. The 1e-3
    // floor keeps eps above zero.
    const float eps = std::max(extent, 1e-3f) * 1e-6f;

    std::vector<Vec2> pts = Clean(outline, eps * 10.0f);
    if (pts.size() < 3) return {};
    float area2 = SignedArea2(pts);
    if (std::fabs(area2) <= eps * extent) return {};
    if (area2 < 0.0f) std::reverse(pts.begin(), pts.end());

    if (IsConvex(pts, eps) && int(pts.size()) <= maxVertices) return {pts};

    // Triangles, then neighbours merged while the union stays convex and small enough.
    std::vector<std::vector<int>> pieces = Triangulate(pts, eps);
    auto toPoints = [&](const std::vector<int>& idx) {
        std::vector<Vec2> out;
        out.reserve(idx.size());
        for (int i : idx) out.push_back(pts[size_t(i)]);
        return out;
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                // The two shared corners count once: two triangles make 3 + 3 - 2 = 4 corners.
                if (int(pieces[i].size() + pieces[j].size()) - 2 > maxVertices) continue;
                std::vector<int> m = MergeAcross(pieces[i], pieces[j]);
                if (m.empty() || !IsConvex(toPoints(m), eps)) continue;
                pieces[i] = std::move(m);
                pieces.erase(pieces.begin() + long(j));
                // Ends both loops, because the erase shifted later pieces and the grown piece may
                // now fit ones already rejected.
                merged = true;
            }
        }
    }
    std::vector<std::vector<Vec2>> out;
    out.reserve(pieces.size());
    for (auto& p : pieces) out.push_back(toPoints(p));
    return out;
}

} // namespace eng
