#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec.h"

#include <SDL.h>

#include <span>
#include <vector>

namespace eng {

// Triangles for a thick line through points, ready for SDL_RenderGeometry. Colour runs from
// startColor to endColor along the length. Joins leave no gaps and, where the geometry allows,
// no overlaps (so translucent lines have an even tone): gentle bends share mitred vertices,
// sharper ones get a bevel or a round fan on the outer side. Repeated points are skipped,
// a U-turn gets a full round (or flat) end. The buffers are reused between builds.
class PolylineMesh {
public:
    // Beyond this ratio of miter length to half thickness a square join is bevelled.
    static constexpr float MITER_LIMIT = 2.0f;

    void Build(std::span<const Vec2> points, float thickness, Color startColor, Color endColor,
               bool roundJoinsAndCaps);

    const std::vector<SDL_Vertex>& Vertices() const { return m_Vertices; }
    const std::vector<int>& Indices() const { return m_Indices; }
    bool Empty() const { return m_Indices.empty(); }

    // Number of straight pieces that approximate an arc within a fraction of a pixel.
    static int ArcSegments(float radius, float sweepRadians);

private:
    int AddVertex(Vec2 position, SDL_Color color);
    void AddTriangle(int a, int b, int c);
    void AddQuad(int startLeft, int startRight, int endLeft, int endRight);
    // A segment's quad whose ends may have a vertex in the middle (-1 when not).
    void AddSegment(int startLeft, int startMid, int startRight, int endLeft, int endMid, int endRight);
    // Triangles from centre to an arc of radius around arcCentre, from vertex first to vertex last.
    void AddFan(int centre, Vec2 arcCentre, float radius, float sweep, int first, int last, SDL_Color color);
    void AddDot(Vec2 at, float halfThickness, SDL_Color color, bool round);

    std::vector<SDL_Vertex> m_Vertices;
    std::vector<int> m_Indices;
    std::vector<Vec2> m_Points;    // input without repeats
    std::vector<float> m_Distance; // length along the line at each point
};

} // namespace eng
