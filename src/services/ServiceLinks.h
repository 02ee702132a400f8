#pragma once

#include <string>

// The outside addresses and identifiers the services use, read from the resource
// "Data/links.json" (the game's own settings file). A missing file or key keeps the built-in
// value of that key, logged once.
struct ServiceLinks {
    static constexpr const char* RESOURCE = "Data/links";

    std::string appstreamId = "io.github.inkfrog.Inkfrog";
    std::string storeWebPage = "https://flathub.org/apps/io.github.inkfrog.Inkfrog";
    std::string developerPage = "https://flathub.org/apps/search?q=inkfrog";
    std::string socialPage = "https://www.facebook.com/inkfroggames";
    std::string socialPageAppLink = "fb://facewebmodal/f?href={0}";
    std::string supportMail = "support@inkfrog.games";
    std::string analyticsUploadAddress;
    std::string notificationIcon = "Sprites/Frog/frog_body";

    // The settings of the current content root (read once per root).
    static const ServiceLinks& Get();
    // Replaces the settings until the next ResetForTests.
    static void SetForTests(ServiceLinks links);
    static void ResetForTests();
};
