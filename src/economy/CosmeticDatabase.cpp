/*
 * Loads the cosmetics catalogue once, on first demand, and answers which items exist and which are
 * owned. Every public query passes through EnsureBuilt, which reads the three lists, drops
 * duplicates, indexes the rest by name and then grants the defaults. The indexes hold pointers
 * into the lists, so the lists must not change after that. Ownership is not kept in memory: it is
 * read from and written to the preferences under keys made from type and name, with limited
 * windows measured against CosmeticClock.
 */
#include "economy/CosmeticDatabase.h"

#include <chrono>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Prefs.h"

INKFROG_REGISTER_COMPONENT(CosmeticDatabase)

// ---- Clock ---------------------------------------------------------------------------------

std::int64_t CosmeticClock::Now()
{
    if (s_Fixed)
        return *s_Fixed;
    // floor rounds down to whole seconds, also for a time before 1970. The Unix second 0 comes out
    // as 62135596800 on this clock.
    auto sinceUnixEpoch = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::int64_t>(sinceUnixEpoch.count()) + UNIX_EPOCH_SECONDS;
}

void CosmeticClock::SetForTests(std::int64_t seconds) { s_Fixed = seconds; }
void CosmeticClock::ResetForTests() { s_Fixed.reset(); }

// ---- Catalogue file ------------------------------------------------------------------------

namespace {

using nlohmann::json;

// Reads the fields of one catalogue entry. A field of the wrong type is reported and left at its
// default, so one typo costs one value and not the whole catalogue.
class EntryReader {
public:
    EntryReader(const json& entry, std::string where) : m_Entry(entry), m_Where(std::move(where)) {}

    void String(const char* field, std::string& out)
    {
        // Noted before the lookup, so a field that is absent or of the wrong type still counts as
        // known to WarnUnknownFields.
        m_Known.insert(field);
        const json* value = Find(field);
        // An absent field is no error: `out` silently keeps the default it came with.
        if (!value)
            return;
        if (!value->is_string()) {
            Fail(field, "a string");
            return;
        }
        out = value->get<std::string>();
    }

    void Price(std::int32_t& out)
    {
        m_Known.insert("price");
        const json* value = Find("price");
        if (!value)
            return;
        // The range is tested in 64 bits before narrowing, so 3000000000 is refused and does not
        // wrap. An unsigned value too large for int64 turns negative in the conversion and fails
        // the first test. 5.0 is a float to the parser and is refused as well.
        if (!value->is_number_integer() || value->get<std::int64_t>() < 0
            || value->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            Fail("price", "a whole number of coins from 0 up");
            return;
        }
        out = static_cast<std::int32_t>(value->get<std::int64_t>());
    }

    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels from 0 to 1.
    void Colour(const char* field, eng::Color& out)
    {
        m_Known.insert(field);
        const json* value = Find(field);
        if (!value)
            return;
        if (value->is_string()) {
            std::string text = value->get<std::string>();
            if (!text.empty() && text[0] == '#')
                text.erase(0, 1);
            // The digits are checked first because stoul would stop quietly at a bad character,
            // accept a sign or "0x", or throw when no digit is found. Eight hex digits at most
            // also keep the value within 32 bits.
            bool hex = (text.size() == 6 || text.size() == 8) && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            if (hex) {
                // "#FF800040" becomes 0xFF800040, which the shifts split into red FF, green 80,
                // blue 00 and alpha 40. Six digits carry no alpha and go through FromHex.
                auto n = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
                out = text.size() == 6 ? eng::Color::FromHex(n)
                                       : eng::Color::FromBytes(std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n));
                return;
            }
        } else if (value->is_array() && (value->size() == 3 || value->size() == 4)) {
            bool numbers = true;
            for (const json& channel : *value)
                numbers = numbers && channel.is_number();
            if (numbers) {
                const json& c = *value;
                out = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() == 4 ? c[3].get<float>() : 1.0f};
                return;
            }
        }
        // Reached by every value that took no early return: a malformed string, an array of the
        // wrong length or with a non-number in it, or another type.
        Fail(field, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    }

    // Unknown fields are most likely misspelt ones.
    void WarnUnknownFields() const
    {
        for (const auto& [key, value] : m_Entry.items())
            if (!m_Known.contains(key))
                eng::Log::Warning("Cosmetics: ", m_Where, ": unknown field \"", key, "\" ignored");
    }

private:
    const json* Find(const char* field) const
    {
        // find is used because operator[] on a const json object must not be given an absent key.
        // The pointer returned leads into the entry itself.
        auto it = m_Entry.find(field);
        return it == m_Entry.end() ? nullptr : &*it;
    }
    void Fail(const char* field, const char* expected) const
    {
        eng::Log::Error("Cosmetics: ", m_Where, ": field \"", field, "\" must be ", expected, "; the default is used");
    }

    // A reference, not a copy: the entry must outlive the reader, as it does inside ReadList's
    // loop.
    const json& m_Entry;
    std::string m_Where;
    std::set<std::string, std::less<>> m_Known;
};

// ReadList picks the overload by its item type. A field added to a kind has to be read here too,
// or it keeps its default and is reported as unknown.
void ReadFields(EntryReader& r, CosmeticPencil& item)
{
    r.String("resourcesName", item.resourcesName);
    r.Colour("inkColor", item.inkColor);
    r.String("particleName", item.particleName);
}
void ReadFields(EntryReader& r, CosmeticGlass& item)
{
    r.String("resourcesName", item.resourcesName);
    r.String("animator", item.animator);
    r.String("hat", item.hat);
}
void ReadFields(EntryReader& r, CosmeticWater& item) { r.String("candy", item.candy); }

// One list of the catalogue, in file order. Entries without a name cannot be keyed and are skipped.
template <class Item>
std::vector<Item> ReadList(const json& catalogue, const char* listName, const std::string& file)
{
    std::vector<Item> items;
    auto list = catalogue.find(listName);
    if (list == catalogue.end()) {
        eng::Log::Error("Cosmetics: ", file, ": no list \"", listName, "\"");
        return items;
    }
    if (!list->is_array()) {
        eng::Log::Error("Cosmetics: ", file, ": \"", listName, "\" must be a list of entries");
        return items;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        // The index counts from 0, so "pencils[2]" in a message is the third entry.
        std::string where = file + ": " + listName + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            eng::Log::Error("Cosmetics: ", where, ": an entry must be an object; skipped");
            continue;
        }
        // A fresh item for each entry, so fields left out fall back to the class defaults and not
        // to the previous entry's values.
        Item item;
        EntryReader reader(entry, where);
        reader.String("name", item.name);
        // Also true for a name of the wrong type, which String has reported and left empty.
        if (item.name.empty()) {
            eng::Log::Error("Cosmetics: ", where, ": an entry needs a \"name\"; skipped");
            continue;
        }
        // Set before "id" is read, so an entry without an id, or with one that is not a string,
        // goes by its name.
        item.id = item.name;
        reader.String("id", item.id);
        reader.Price(item.price);
        ReadFields(reader, item);
        // Has to follow all the reads above: a field not yet asked for would be reported as
        // unknown.
        reader.WarnUnknownFields();
        item.SetupRemoteVars();
        items.push_back(std::move(item));
    }
    return items;
}

// Two entries of one kind with the same name are an authoring error: the first one is kept, so
// ownership keys and the shop never see two items behind one name.
template <class Item>
void DropDuplicates(std::vector<Item>& items, const char* type)
{
    std::set<std::string, std::less<>> seen;
    std::vector<Item> unique;
    unique.reserve(items.size());
    for (Item& item : items) {
        // insert copies the name into `seen` before the item is moved away. Names are compared
        // exactly, so "Red" and "red" are two items.
        if (!seen.insert(item.name).second) {
            eng::Log::Error("Cosmetics: two ", type, " entries are named \"", item.name, "\"; the first one is kept");
            continue;
        }
        unique.push_back(std::move(item));
    }
    // The survivors keep their file order, which matters because the first one is the default of
    // its kind.
    items = std::move(unique);
}

// Stores the addresses of the vector's elements. Adding, removing or reordering items afterwards
// would leave the map with dangling or wrong pointers.
template <class Item>
void FillMap(const std::vector<Item>& items, std::map<std::string, const Item*, std::less<>>& map)
{
    map.clear();
    for (const Item& item : items)
        map.emplace(item.name, &item);
}

// The map's std::less<> lets a string_view be searched for without building a string first.
template <class Item>
const Item* Lookup(const std::map<std::string, const Item*, std::less<>>& map, std::string_view name)
{
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

template <class Item>
std::string FirstName(const std::vector<Item>& items)
{
    return items.empty() ? std::string() : items.front().name;
}

// Fills "{0}" and "{1}" of a key format.
std::string FillKey(std::string_view format, std::string_view type, std::string_view name = {})
{
    std::string key;
    key.reserve(format.size() + type.size() + name.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The bounds test keeps a '{' near the end of the format from reading past it; such a
        // brace is copied as plain text. Inserted text is not scanned again, so a name containing
        // "{0}" stays as it is. "Cosmetic.{0}.{1}" with "Pencil" and "Red" gives
        // "Cosmetic.Pencil.Red".
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && (format[i + 1] == '0' || format[i + 1] == '1')) {
            key += format[i + 1] == '0' ? type : name;
            // Together with the loop's own step this passes the three characters of the
            // placeholder.
            i += 2;
        } else {
            key += format[i];
        }
    }
    return key;
}

} // namespace

// ---- Catalogue -----------------------------------------------------------------------------

void CosmeticDatabase::Awake() { EnsureBuilt(); }

// Const, with the catalogue members mutable, so that const queries can trigger the first load.
void CosmeticDatabase::EnsureBuilt() const
{
    if (!m_Built)
        Build();
}

void CosmeticDatabase::Build() const
{
    // Set before the work, not after: OwnDefaults calls HasItem, which calls EnsureBuilt, and with
    // the flag still false that would start Build again without end. A catalogue that fails to
    // load is therefore not tried a second time.
    m_Built = true;
    ReadCatalogue();
    BuildMaps();
    OwnDefaults();
}

void CosmeticDatabase::ReadCatalogue() const
{
    eng::JsonDocument doc = eng::Resources::LoadJson(CATALOGUE_PATH);
    if (!doc) {
        if (doc.error.empty())
            eng::Log::Error("Cosmetics: no catalogue at \"", CATALOGUE_PATH, "\"; there are no cosmetics");
        else
            eng::Log::Error("Cosmetics: cannot read ", doc.file, ": ", doc.error, "; there are no cosmetics");
        // The lists stay empty and the later build steps find nothing to do: lookups give null and
        // the default names are empty.
        return;
    }
    const json& catalogue = *doc.json;
    if (!catalogue.is_object()) {
        eng::Log::Error("Cosmetics: ", doc.file, " must hold an object with the lists \"pencils\", \"glasses\" and \"waters\"");
        return;
    }
    m_Pencils = ReadList<CosmeticPencil>(catalogue, "pencils", doc.file);
    m_Glasses = ReadList<CosmeticGlass>(catalogue, "glasses", doc.file);
    m_Waters = ReadList<CosmeticWater>(catalogue, "waters", doc.file);
}

void CosmeticDatabase::BuildMaps() const
{
    // Duplicates must go before the map is filled, because DropDuplicates moves the items into a
    // new vector and addresses taken earlier would dangle.
    DropDuplicates(m_Pencils, PENCIL_TYPE);
    FillMap(m_Pencils, m_PencilsDict);
    DropDuplicates(m_Glasses, GLASS_TYPE);
    FillMap(m_Glasses, m_GlassesDict);
    DropDuplicates(m_Waters, WATER_TYPE);
    FillMap(m_Waters, m_WatersDict);
}

void CosmeticDatabase::OwnDefaults() const
{
    // Every player owns the first item of each kind, so a skin in use can always fall back to it.
    auto ownFirst = [this](const char* type, const std::string& first) {
        // An empty name means the kind has no entries, and a key without an item must not be
        // stored. An item already owned is not written again.
        if (!first.empty() && !HasItem(type, first))
            eng::Prefs::Shared().SetInt(CosmeticKey(type, first), 1);
    };
    // If the catalogue is reordered, the new first item is granted at the next build; the old one
    // keeps its key, since nothing here removes keys.
    ownFirst(WATER_TYPE, FirstName(m_Waters));
    ownFirst(GLASS_TYPE, FirstName(m_Glasses));
    ownFirst(PENCIL_TYPE, FirstName(m_Pencils));
}

const std::vector<CosmeticPencil>& CosmeticDatabase::Pencils() const
{
    // The reference returned stays valid as long as the database, since the vectors are left alone
    // once built.
    EnsureBuilt();
    return m_Pencils;
}
const std::vector<CosmeticGlass>& CosmeticDatabase::Glasses() const
{
    EnsureBuilt();
    return m_Glasses;
}
const std::vector<CosmeticWater>& CosmeticDatabase::Waters() const
{
    EnsureBuilt();
    return m_Waters;
}

std::string CosmeticDatabase::GetDefaultPencilName() const { return FirstName(Pencils()); }
std::string CosmeticDatabase::GetDefaultGlassName() const { return FirstName(Glasses()); }
std::string CosmeticDatabase::GetDefaultWaterName() const { return FirstName(Waters()); }

const CosmeticPencil* CosmeticDatabase::GetPencil(std::string_view name) const
{
    EnsureBuilt();
    return Lookup(m_PencilsDict, name);
}
const CosmeticGlass* CosmeticDatabase::GetGlass(std::string_view name) const
{
    EnsureBuilt();
    return Lookup(m_GlassesDict, name);
}
const CosmeticWater* CosmeticDatabase::GetWater(std::string_view name) const
{
    EnsureBuilt();
    return Lookup(m_WatersDict, name);
}

// ---- Ownership -----------------------------------------------------------------------------

// Window arithmetic is done in 128 bits: the stored halves may hold anything (an old install, a
// hand-edited file), and start + length must not overflow into a wrong answer.
bool CosmeticDatabase::HasItem(std::string_view type, std::string_view name) const
{
    EnsureBuilt();
    const eng::Prefs& prefs = eng::Prefs::Shared();
    // Without a stored window both halves read as 0, and the test below becomes now < 0, which is
    // false for a present-day clock.
    const __int128 length = prefs.GetInt64(CosmeticLimitedDurationKey(type, name), 0);
    const __int128 start = prefs.GetInt64(CosmeticLimitedStartKey(type, name), 0);
    if (prefs.HasKey(CosmeticKey(type, name)))
        return true; // presence is what counts, whatever the stored value
    const __int128 now = CosmeticClock::Now();
    // With start 100 and length 60, time 159 still owns the item (59 < 60) and time 160 does not.
    return now - start < length;
}

// Looks at the window alone, so an item owned for good but without a window gives 0. Ask HasItem
// whether it is owned.
std::int64_t CosmeticDatabase::GetUnlockLimitedDuration(std::string_view type, std::string_view name) const
{
    EnsureBuilt();
    const eng::Prefs& prefs = eng::Prefs::Shared();
    const __int128 length = prefs.GetInt64(CosmeticLimitedDurationKey(type, name), 0);
    const __int128 start = prefs.GetInt64(CosmeticLimitedStartKey(type, name), 0);
    // Start 100, length 60 and time 130 leave 30 seconds.
    const __int128 left = start + length - static_cast<__int128>(CosmeticClock::Now());
    if (left <= 0)
        return 0;
    // Extreme stored halves can add up to more than 64 bits hold; the result is capped, as
    // narrowing would change its value.
    if (left > std::numeric_limits<std::int64_t>::max())
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(left);
}

// `id` has to be the item's `name`, since HasItem builds its key from that; a separate id from the
// catalogue would not be found. Nothing checks it against the catalogue.
void CosmeticDatabase::UnlockItem(std::string_view type, std::string_view id)
{
    EnsureBuilt();
    eng::Prefs::Shared().SetInt(CosmeticKey(type, id), 1);
}

// The new window replaces the old even when it is shorter: 60 seconds granted with 500 left leave
// 60. A duration of 0 or less grants nothing, as the window is over at once. A permanent key is
// not touched.
void CosmeticDatabase::UnlockItem(std::string_view type, std::string_view id, std::int64_t duration)
{
    EnsureBuilt();
    eng::Prefs& prefs = eng::Prefs::Shared();
    // Length and start in one commit: a crash between them would leave a new length on an old start.
    eng::Prefs::Batch batch(prefs);
    prefs.SetInt64(CosmeticLimitedDurationKey(type, id), duration);
    prefs.SetInt64(CosmeticLimitedStartKey(type, id), CosmeticClock::Now());
}

// There is one key per type, so the new name replaces the previous one. Ownership is not checked
// here.
void CosmeticDatabase::UseItem(std::string_view type, std::string_view name)
{
    EnsureBuilt();
    eng::Prefs::Shared().SetString(CosmeticUsedKey(type), name);
}

// These strings are how ownership is found again. Changing a format or a type word, or renaming an
// item in the catalogue, leaves earlier unlocks under keys that are no longer asked for.
std::string CosmeticDatabase::CosmeticKey(std::string_view type, std::string_view name) { return FillKey(COSMETIC_FORMAT, type, name); }
std::string CosmeticDatabase::CosmeticUsedKey(std::string_view type) { return FillKey(COSMETIC_USED_FORMAT, type); }
std::string CosmeticDatabase::CosmeticLimitedStartKey(std::string_view type, std::string_view name)
{
    return FillKey(COSMETIC_LIMIT_START_FORMAT, type, name);
}
std::string CosmeticDatabase::CosmeticLimitedDurationKey(std::string_view type, std::string_view name)
{
    return FillKey(COSMETIC_LIMIT_DURATION_FORMAT, type, name);
}
