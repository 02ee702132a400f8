#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ServicesFixture.h"
#include "platform/log/LogCapture.h"
#include "services/DataGameSave.h"

namespace {

using namespace std::chrono;
using eng::Log;

constexpr std::int64_t UNIX_EPOCH_SINCE_YEAR_ONE = 62135596800;

system_clock::time_point At(int y, unsigned m, unsigned d, int hh, int mm, int ss)
{
    return sys_days(year{y} / month{m} / day{d}) + hours(hh) + minutes(mm) + seconds(ss);
}

std::int64_t UnixSeconds(system_clock::time_point t)
{
    return duration_cast<seconds>(t.time_since_epoch()).count();
}

class DataGameSaveTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        DataGameSave::SetClockForTests([this] { return m_Now; });
    }
    std::filesystem::path SaveFile() const { return Data() / "datagame"; }
    nlohmann::json FileJson() const { return nlohmann::json::parse(ReadFile(SaveFile())); }

    TimeZoneGuard m_Utc{"UTC"};
    system_clock::time_point m_Now = At(2024, 3, 5, 10, 20, 30);
};

TEST_F(DataGameSaveTest, FirstRunCreatesTheFileAtOnceWithTheDefaultModel)
{
    DataGameSave::CheckInit();
    EXPECT_TRUE(DataGameSave::isInit);
    EXPECT_EQ(DataGameSave::GetLocalFilePath(), Data().string() + "/datagame");
    EXPECT_EQ(ReadFile(SaveFile()),
              R"({"username":"","musicVolume":1.0,"soundVolume":1.0,"lastLogin":null,)"
              R"("playFabLoginCustomID":null,"playFabToken":null})");
    // The stamp of this first save waits in memory for the next one.
    ASSERT_TRUE(DataGameSave::data.lastLogin);
    EXPECT_EQ(DataGameSave::data.lastLogin->dayLogin, 5);
}

TEST_F(DataGameSaveTest, AfterTwoSavesTheFileHoldsTheDateOfTheFirst)
{
    DataGameSave::CheckInit(); // first save: creates the file
    m_Now = At(2024, 3, 6, 8, 0, 0);
    ASSERT_TRUE(DataGameSave::SaveToLocal());

    const auto first = At(2024, 3, 5, 10, 20, 30);
    nlohmann::json written = FileJson()["lastLogin"];
    EXPECT_EQ(written["dayLogin"], 5);
    EXPECT_EQ(written["monthLogin"], 3);
    EXPECT_EQ(written["yearLogin"], 2024);
    EXPECT_EQ(written["Timeoff"], UnixSeconds(first) + UNIX_EPOCH_SINCE_YEAR_ONE);

    m_Now = At(2024, 3, 7, 8, 0, 0);
    ASSERT_TRUE(DataGameSave::SaveToLocal());
    EXPECT_EQ(FileJson()["lastLogin"]["dayLogin"], 6);
}

TEST_F(DataGameSaveTest, SavedModelLoadsBackInTheNextRun)
{
    DataGameSave::CheckInit();
    DataGameSave::data.username = "frog fan \xc3\xa9";
    DataGameSave::data.musicVolume = 0.0f;
    DataGameSave::data.playFabToken = "token";
    ASSERT_TRUE(DataGameSave::SaveToLocal());
    DataGameModel saved = DataGameSave::data;
    saved.lastLogin = DateLogin::FromTime(At(2024, 3, 5, 10, 20, 30)); // the stamp the file holds

    DataGameSave::ResetForTests();
    DataGameSave::CheckInit();
    EXPECT_EQ(DataGameSave::data, saved);
    EXPECT_EQ(DataGameSave::data.soundVolume, 1.0f);
}

TEST_F(DataGameSaveTest, CheckInitLoadsOnlyOncePerRun)
{
    WriteFile(SaveFile(), R"({"musicVolume":0.0})");
    DataGameSave::CheckInit();
    EXPECT_EQ(DataGameSave::data.musicVolume, 0.0f);
    WriteFile(SaveFile(), R"({"musicVolume":1.0,"soundVolume":0.0})");
    DataGameSave::data.musicVolume = 0.5f;
    DataGameSave::CheckInit();
    EXPECT_EQ(DataGameSave::data.musicVolume, 0.5f);
    EXPECT_EQ(DataGameSave::data.soundVolume, 1.0f);
}

TEST_F(DataGameSaveTest, MissingMembersKeepTheirDefaults)
{
    WriteFile(SaveFile(), R"({"soundVolume":0,"lastLogin":{"dayLogin":2,"monthLogin":1,"yearLogin":2023}})");
    eng::LogCapture capture;
    DataGameSave::CheckInit();
    EXPECT_EQ(capture.Count(Log::Level::Error), 0u);
    EXPECT_EQ(DataGameSave::data.musicVolume, 1.0f);
    EXPECT_EQ(DataGameSave::data.soundVolume, 0.0f);
    EXPECT_EQ(DataGameSave::data.username, "");
    ASSERT_TRUE(DataGameSave::data.lastLogin);
    EXPECT_EQ(DataGameSave::data.lastLogin->yearLogin, 2023);
    EXPECT_EQ(DataGameSave::data.lastLogin->Timeoff, 0);
}

TEST_F(DataGameSaveTest, UnreadableFileGivesANewModelAndLogsErrorUntilTheNextSave)
{
    const char* contents[] = {
        "",
        "not json at all",
        R"({"musicVolume":0.0,)",
        "[0, 1]",
        R"({"musicVolume":"loud"})",
        R"({"musicVolume":1e300})",
        R"({"lastLogin":5})",
        R"({"lastLogin":{"dayLogin":"monday"}})",
        R"({"lastLogin":{"yearLogin":99999999999}})",
        R"({"username":7})",
        "{\"username\":\"\xff\xfe\"}",
    };
    for (const char* content : contents) {
        DataGameSave::ResetForTests();
        DataGameSave::SetClockForTests([this] { return m_Now; });
        WriteFile(SaveFile(), content);

        eng::LogCapture capture;
        DataGameSave::CheckInit();
        EXPECT_TRUE(capture.Contains(Log::Level::Error, "Error")) << content;
        EXPECT_EQ(DataGameSave::data, DataGameModel{}) << content;
        EXPECT_EQ(ReadFile(SaveFile()), content) << "left as it was until the next save";

        ASSERT_TRUE(DataGameSave::SaveToLocal());
        EXPECT_EQ(FileJson()["musicVolume"], 1.0) << content;
    }
}

TEST_F(DataGameSaveTest, ClearDataWritesANewModel)
{
    DataGameSave::CheckInit();
    DataGameSave::data.soundVolume = 0.0f;
    DataGameSave::data.username = "someone";
    DataGameSave::SaveToLocal();
    DataGameSave::SaveToLocal();

    ASSERT_TRUE(DataGameSave::ClearData());
    nlohmann::json file = FileJson();
    EXPECT_EQ(file["soundVolume"], 1.0);
    EXPECT_EQ(file["username"], "");
    EXPECT_TRUE(file["lastLogin"].is_null());
}

TEST_F(DataGameSaveTest, BrokenUtf8InTheNameStillSaves)
{
    DataGameSave::CheckInit();
    DataGameSave::data.username = "bad \xff name";
    ASSERT_TRUE(DataGameSave::SaveToLocal());
    EXPECT_EQ(FileJson()["username"], "bad \xef\xbf\xbd name");
}

TEST_F(DataGameSaveTest, FailedSaveIsReported)
{
    DataGameSave::CheckInit();
    std::filesystem::remove(SaveFile());
    std::filesystem::create_directory(SaveFile()); // something in the way
    eng::LogCapture capture;
    EXPECT_FALSE(DataGameSave::SaveToLocal());
    EXPECT_GE(capture.Count(Log::Level::Error), 1u);
}

TEST(DateLoginTest, UsesTheLocalDateAndCountsSecondsFromYearOne)
{
    struct Case {
        const char* zone;
        system_clock::time_point moment;
        DateLogin expected;
    };
    const auto newYearsEve = At(2024, 12, 31, 23, 30, 0);
    const Case cases[] = {
        {"UTC", At(1970, 1, 1, 0, 0, 0), {1, 1, 1970, UNIX_EPOCH_SINCE_YEAR_ONE}},
        {"UTC", At(2024, 2, 29, 23, 59, 59), {29, 2, 2024, UnixSeconds(At(2024, 2, 29, 23, 59, 59)) + UNIX_EPOCH_SINCE_YEAR_ONE}},
        // Two hours east of Greenwich it is already the new year, on the local clock too.
        {"XYZ-02", newYearsEve, {1, 1, 2025, UnixSeconds(newYearsEve) + 7200 + UNIX_EPOCH_SINCE_YEAR_ONE}},
        {"XYZ+05", newYearsEve, {31, 12, 2024, UnixSeconds(newYearsEve) - 5 * 3600 + UNIX_EPOCH_SINCE_YEAR_ONE}},
    };
    for (const Case& c : cases) {
        TimeZoneGuard zone(c.zone);
        DateLogin got = DateLogin::FromTime(c.moment + milliseconds(999)); // fractions are dropped
        EXPECT_EQ(got, c.expected) << c.zone << " " << got.yearLogin << "-" << got.monthLogin << "-" << got.dayLogin
                                   << " " << got.Timeoff;
    }
}

} // namespace
