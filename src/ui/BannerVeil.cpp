/*
 * Each update picks the banner dim from whether a pop-up is open, and writes it only when it
 * differs.
 */
#include "ui/BannerVeil.h"

#include "frame/GStateManager.h"
#include "platform/ads/AdService.h"
#include "ui/Popup.h"
#include "ui/Popups.h"

INKFROG_REGISTER_COMPONENT(BannerVeil)

void BannerVeil::Reflect(eng::TypeBuilder<BannerVeil>&) {}

bool BannerVeil::AnyPopupOpen()
{
    if (GStateManager::openPopupCount() > 0 || Popups::IsShowed) return true;
    const Popup* alert = Popup::InstanceIfAny();
    return alert && alert->isShowing();
}

void BannerVeil::Update()
{
    const float dim = AnyPopupOpen() ? DIM : 0.0f;
    if (eng::AdService::bannerDim() != dim) eng::AdService::SetBannerDim(dim);
}

// With updates stopped nothing else here would lift the dim, so it is cleared now.
void BannerVeil::OnDisable() { eng::AdService::SetBannerDim(0.0f); }
