#include "services/OSHelper.h"

#include <cstdio>

#include "platform/log/Log.h"

namespace {

// Percent-encoding of a query value: letters, digits and "-_.~" stay, everything else is %XX.
std::string EscapeQueryValue(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
            c == '~') {
            out += char(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

} // namespace

std::string OSHelper::AppstoreAddress() { return "market://details?id=" + packageIdentifier; }

std::string OSHelper::DeveloperAppAddress() { return "https://play.google.com/store/apps/developer?id=" + developerIdentifier; }

std::string OSHelper::SocialPageAppAddress() { return "fb://facewebmodal/f?href=" + EscapeQueryValue(socialPageAddress); }

void OSHelper::OpenAppstore() { OpenURL(AppstoreAddress()); }

void OSHelper::OpenDeveloperApp() { OpenURL(DeveloperAppAddress()); }

void OSHelper::OpenSocialPage()
{
    if (!OpenURL(SocialPageAppAddress())) OpenURL(socialPageAddress);
}

bool OSHelper::OpenURL(const std::string& address)
{
    if (s_Opener) return s_Opener(address);
    eng::Log::Info("OSHelper: open ", address);
    return true;
}
