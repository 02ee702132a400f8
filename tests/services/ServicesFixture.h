/*
 * Gives each services test a private temporary world: a data folder, preferences kept in it, and
 * helpers to read and write whole files. A separate guard switches the process to another time
 * zone for as long as it lives.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "services/DataGameSave.h"
#include "support/TempDir.h"

// Every services test runs with its own data folder and stored settings, and a clean save state.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folder and the preferences are in place before the save state is reset;
        // TearDown undoes the three steps in the opposite order.
        eng::DataFolder::Set(Data());
        eng::Prefs::OpenShared(Data());
        DataGameSave::ResetForTests();
    }
    void TearDown() override
    {
        DataGameSave::ResetForTests();
        eng::Prefs::CloseShared();
        eng::DataFolder::Reset();
    }

    // A subfolder of the root, so tests can put packages and pictures beside the data folder
    // without mixing them into it.
    std::filesystem::path Data() const { return m_Dir.path() / "data"; }
    std::filesystem::path Root() const { return m_Dir.path(); }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        // A file that can't be opened reads as an empty string, so this can't tell a missing file
        // from an empty one.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& content)
    {
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the content is in the file
        // when the method returns.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }

private:
    testsupport::TempDir m_Dir;
};

// Runs a test in a fixed time zone and puts the old one back afterwards.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_Old = old;
        // The old value was copied into a string first, because setenv may invalidate the pointer
        // getenv returned.
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneGuard()
    {
        // An empty optional means TZ was not set at all, which differs from set to an empty text,
        // so it is removed again rather than blanked.
        if (m_Old)
            setenv("TZ", m_Old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    std::optional<std::string> m_Old;
};
