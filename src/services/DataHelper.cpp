/*
 * Forwards each typed read and write to the one shared eng::Prefs store, so this class holds no
 * state: a read passes the caller's default along with the key, and a write returns the store's
 * own result unchanged.
 */
#include "services/DataHelper.h"

#include "platform/storage/Prefs.h"

// The store logs its own write failures; the game carries on with the value in memory.

int DataHelper::GetInt(std::string_view key, int defaultValue)
{
    return eng::Prefs::Shared().GetInt(key, defaultValue);
}

bool DataHelper::SetInt(std::string_view key, int value)
{
    return eng::Prefs::Shared().SetInt(key, value);
}

float DataHelper::GetFloat(std::string_view key, float defaultValue)
{
    return eng::Prefs::Shared().GetFloat(key, defaultValue);
}

bool DataHelper::SetFloat(std::string_view key, float value)
{
    return eng::Prefs::Shared().SetFloat(key, value);
}

std::string DataHelper::GetString(std::string_view key, std::string_view defaultValue)
{
    return eng::Prefs::Shared().GetString(key, defaultValue);
}

bool DataHelper::SetString(std::string_view key, std::string_view value)
{
    return eng::Prefs::Shared().SetString(key, value);
}

// Goes through the store's own bool call rather than GetInt above, so how a bool is kept as an int
// is settled in one place.
bool DataHelper::GetBool(std::string_view key, bool defaultValue)
{
    return eng::Prefs::Shared().GetBool(key, defaultValue);
}

bool DataHelper::SetBool(std::string_view key, bool value)
{
    return eng::Prefs::Shared().SetBool(key, value);
}
