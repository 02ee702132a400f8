#pragma once

#include <cstdint>

#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"

// One candy drop: a pooled physics circle. Every drop handed out by a source is initialized (and
// counted) and torn down (and uncounted) before it goes back to the pool, so Count() is the
// number of emitted drops still in the world.
class WaterDrop : public eng::Component {
    INKFROG_COMPONENT(WaterDrop, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<WaterDrop>& t);

    // Shows `sprite`, picks a random size in [minScale, maxScale] and counts the drop.
    void Initialize(const eng::Sprite& sprite);
    void Initialize();
    // Uncounts the drop. A drop counts once however often it is initialized or torn down, so a
    // drop that meets two destroyers in one step, or is switched off without being torn down,
    // cannot push the count below the drops really in play.
    void TearDown();
    bool isCounted() const { return m_Counted; }

    static int32_t Count() { return count; }

    void OnDisable() override;

    float minScale = 1.0f;
    float maxScale = 1.0f;

    static inline int32_t count = 0;

private:
    bool m_Counted = false;
};
