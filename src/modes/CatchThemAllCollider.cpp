/*
 * Sorts a drop's collision by height: level with the catcher it is eaten, scored and paid for,
 * otherwise it is pushed sideways. Without a CatchThemAll mode, collisions are ignored.
 */
#include "modes/CatchThemAllCollider.h"

#include <cmath>

#include "frame/Sounds.h"
#include "level/WaterDrop.h"
#include "modes/CatchThemAll.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody2D.h"
#include "ui/FlyingCoinMgr.h"
#include "ui/GPoolManager.h"

INKFROG_REGISTER_COMPONENT(CatchThemAllCollider)

void CatchThemAllCollider::Reflect(eng::TypeBuilder<CatchThemAllCollider>& t)
{
    t.Field("catchThemmAll", &CatchThemAllCollider::catchThemmAll);
}

// A mode of another type leaves the reference null.
void CatchThemAllCollider::SetMode(Mode* mode) { catchThemmAll = dynamic_cast<CatchThemAll*>(mode); }

void CatchThemAllCollider::OnCollisionEnter2D(const eng::Collision2D& collision)
{
    eng::GameObject* drop = collision.gameObject;
    CatchThemAll* mode = catchThemmAll.Get();
    if (!drop || !mode || !drop->CompareTag("Drop")) return;
    // Read before the drop is despawned, since the coins fly from this point afterwards.
    const eng::Vec2 at = drop->transform().position();
    const eng::Vec2 catcher = transform().position();
    if (std::abs(at.y - catcher.y) < CATCH_BAND) {
        if (WaterDrop* water = drop->GetComponent<WaterDrop>()) water->TearDown();
        GPoolManager::Instance()->Despawn(drop);
        mode->AddScore(1);
        Sounds::PlaySfx(&Sounds::Sfx_Catch);
        // Must follow AddScore, as the pay depends on the new score: the catch that reaches 10
        // points pays 2 * (10 / 10 + 1) = 4 coins.
        const int coins = mode->CalculateCoin();
        for (int i = 0; i < coins; ++i) {
            mode->IncreaseCoin(1);
            if (i < MAX_FLYING_COINS) FlyingCoinMgr::Instance()->SpawnCoin(at.x, at.y);
        }
        return;
    }
    if (eng::Rigidbody2D* body = collision.rigidbody)
        body->AddForce({at.x > catcher.x ? SIDE_PUSH_FORCE : -SIDE_PUSH_FORCE, 0.0f});
}
