/*
 * Loads the service addresses from a JSON resource and keeps them in one function-local cache. Get
 * reloads when the resource generation has changed, unless a test has fixed the values; Load
 * starts from the built-in defaults and overwrites those keys it finds.
 */
#include "services/ServiceLinks.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace {

struct Cache {
    std::optional<ServiceLinks> links;
    std::uint64_t generation = 0;
    bool fixed = false; // set by a test
};

Cache& C()
{
    static Cache cache;
    return cache;
}

// A missing key or a value that is not a string leaves `into` untouched. `complete` is only ever
// lowered, so one flag gathers the result of all the calls.
void Read(const nlohmann::json& json, const char* key, std::string& into, bool& complete)
{
    auto it = json.find(key);
    if (it != json.end() && it->is_string()) into = it->get<std::string>();
    else complete = false;
}

ServiceLinks Load()
{
    ServiceLinks links;
    eng::JsonDocument doc = eng::Resources::LoadJson(ServiceLinks::RESOURCE);
    if (!doc || !doc.json->is_object()) {
        eng::Log::Error("ServiceLinks: ", ServiceLinks::RESOURCE, ".json cannot be read", doc.error.empty() ? "" : ": ",
                        doc.error, "; the built-in addresses are used");
        return links;
    }
    const nlohmann::json& json = *doc.json;
    bool complete = true;
    Read(json, "appstreamId", links.appstreamId, complete);
    Read(json, "storeWebPage", links.storeWebPage, complete);
    Read(json, "developerPage", links.developerPage, complete);
    Read(json, "socialPage", links.socialPage, complete);
    Read(json, "socialPageAppLink", links.socialPageAppLink, complete);
    Read(json, "supportMail", links.supportMail, complete);
    Read(json, "analyticsUploadAddress", links.analyticsUploadAddress, complete);
    Read(json, "notificationIcon", links.notificationIcon, complete);
    if (!complete) eng::Log::Warning("ServiceLinks: ", doc.file, " lacks some addresses; the built-in ones are used for those");
    return links;
}

} // namespace

const ServiceLinks& ServiceLinks::Get()
{
    Cache& c = C();
    if (!c.fixed && (!c.links || c.generation != eng::Resources::Generation())) {
        // The generation is stored whatever Load finds, so an unreadable file is logged once per
        // generation, not at each call.
        c.generation = eng::Resources::Generation();
        c.links = Load();
    }
    // Never empty here: `fixed` is set only together with links, and otherwise the branch above
    // has filled them.
    return *c.links;
}

void ServiceLinks::SetForTests(ServiceLinks links)
{
    C().links = std::move(links);
    C().fixed = true;
}

void ServiceLinks::ResetForTests() { C() = Cache{}; }
