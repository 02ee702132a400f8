#pragma once

#include <string>
#include <string_view>

// Typed access to the stored settings (eng::Prefs::Shared()) for game code. Booleans are the
// int 1 or 0 and read true for any int other than 0. Every Set is on disk when it returns
// true; a false (already logged) means the value lives in memory only.
class DataHelper {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static bool SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool SetString(std::string_view key, std::string_view value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static bool SetBool(std::string_view key, bool value);
};
