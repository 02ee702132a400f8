#pragma once

#include <functional>
#include <string>

// Bridges from the game to the phone's store and social apps. There is no store or social app
// on the machines the game runs on today, so opening an address writes it to the log; a build for
// a phone (or a test) hands the addresses to its own opener instead.
class OSHelper {
public:
    // Outside identifiers, settings rather than design: the game's package, the maker's store
    // account and the maker's page on the social network.
    static inline std::string packageIdentifier = "com.inkfrog.game";
    static inline std::string developerIdentifier = "Inkfrog+Games";
    static inline std::string socialPageAddress = "https://www.facebook.com/inkfroggames";

    // The store app's page of this game.
    static void OpenAppstore();
    // The store's web page of the maker's account (more games).
    static void OpenDeveloperApp();
    // The maker's page in the social network app; its web address in the browser when the app
    // link cannot be opened.
    static void OpenSocialPage();

    // The addresses each call opens.
    static std::string AppstoreAddress();
    static std::string DeveloperAppAddress();
    static std::string SocialPageAppAddress();

    // Opens an address; false when it could not be opened. Null puts the logging one back.
    using Opener = std::function<bool(const std::string& address)>;
    static void SetOpener(Opener opener) { s_Opener = std::move(opener); }

private:
    static bool OpenURL(const std::string& address);
    static inline Opener s_Opener;
};
