/*
 * Feeds the device model and output size to FitReso::Classify in Start.
 */
#include "frame/FitResoLoading.h"

#include "frame/DeviceScreen.h"
#include "frame/FitReso.h"

INKFROG_REGISTER_COMPONENT(FitResoLoading)

void FitResoLoading::Start() { FitReso::Classify(DeviceScreen::DeviceModel(), DeviceScreen::Width(), DeviceScreen::Height()); }
