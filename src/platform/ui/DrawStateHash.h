#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"
#include "platform/ui/UIMatrix.h"

namespace eng::ui {

// A running 64-bit digest of everything that decides how a graphic looks this frame. A canvas
// keeps a picture of its steady part and redraws it when the digest of that part changes, so a
// graphic must feed in every field its drawing reads (see Graphic::HashDrawState).
class DrawStateHash {
public:
    explicit DrawStateHash(uint64_t seed = 0xcbf29ce484222325ull) : m_Value(seed) {}

    uint64_t value() const { return m_Value; }

    DrawStateHash& Add(uint64_t v)
    {
        // splitmix64 step: every input bit moves about half of the output bits.
        uint64_t z = m_Value ^ (v + 0x9e3779b97f4a7c15ull + (m_Value << 6) + (m_Value >> 2));
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        m_Value = z ^ (z >> 31);
        return *this;
    }
    DrawStateHash& Add(int v) { return Add(uint64_t(int64_t(v))); }
    DrawStateHash& Add(bool v) { return Add(uint64_t(v ? 1 : 2)); }
    DrawStateHash& Add(float v)
    {
        uint32_t bits = 0;
        if (v != 0.0f) std::memcpy(&bits, &v, sizeof bits); // -0 and +0 draw alike
        return Add(uint64_t(bits));
    }
    DrawStateHash& Add(const void* p) { return Add(uint64_t(reinterpret_cast<uintptr_t>(p))); }
    DrawStateHash& Add(std::string_view s)
    {
        Add(uint64_t(s.size()));
        uint64_t word = 0;
        size_t n = 0;
        for (unsigned char ch : s) {
            word = (word << 8) | ch;
            if (++n == 8) {
                Add(word);
                word = 0;
                n = 0;
            }
        }
        return n ? Add(word) : *this;
    }
    DrawStateHash& Add(Vec2 v) { return Add(v.x).Add(v.y); }
    DrawStateHash& Add(const Rect& r) { return Add(r.x).Add(r.y).Add(r.w).Add(r.h); }
    DrawStateHash& Add(const Color& c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    DrawStateHash& Add(const UIMatrix& m) { return Add(m.a).Add(m.b).Add(m.c).Add(m.d).Add(m.tx).Add(m.ty); }

private:
    uint64_t m_Value;
};

} // namespace eng::ui
