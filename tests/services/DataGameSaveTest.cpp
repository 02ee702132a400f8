/*
 * Checks how the player's model gets to the `datagame` file and back, and what survives when that
 * file is absent, damaged or partly wrong. DataGameSave is static, so ResetForTests stands for a
 * new run: the file stays and the next CheckInit reads it. The fixture fixes both the clock and
 * the time zone, because saves stamp the login date and the copies of broken files carry the time
 * in their names. The last test needs no save file and checks the date conversion in several
 * zones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/log/LogCapture.h"
#include "services/DataGameSave.h"

namespace {

using namespace std::chrono;
using eng::Log;

// Seconds from 1 January of year 1 to 1 January 1970: 719,162 days of 86,400 seconds. Added to a
// Unix time it gives the scale of Timeoff.
constexpr std::int64_t UNIX_EPOCH_SINCE_YEAR_ONE = 62135596800;

// Builds the moment from UTC calendar parts, whatever the local zone is. The parts are not
// checked, so callers must pass a real date.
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
        // The clock reads m_Now at each call, so assigning the member moves time for the next
        // save.
        DataGameSave::SetClockForTests([this] { return m_Now; });
    }
    std::filesystem::path SaveFile() const { return Data() / "datagame"; }
    // A new run whose save file holds `content`, with no copies of earlier broken files about.
    void StartRunWith(const std::string& content)
    {
        // Each case expects exactly one copy afterwards, so those of the case before must go.
        // `rfind(text, 0) == 0` looks at position 0 alone, which makes it a test for a prefix.
        for (const auto& entry : std::filesystem::directory_iterator(Data()))
            if (entry.path().filename().string().rfind("datagame.broken-", 0) == 0)
                std::filesystem::remove(entry.path());
        // The reset lets the next CheckInit read a file again. The clock is set after it, so that
        // the new run uses m_Now too.
        DataGameSave::ResetForTests();
        DataGameSave::SetClockForTests([this] { return m_Now; });
        WriteFile(SaveFile(), content);
    }
    // Throws when the file is absent or not JSON, which fails the calling test.
    nlohmann::json FileJson() const { return nlohmann::json::parse(ReadFile(SaveFile())); }

    // With local time equal to UTC, the stamps and file names show the same parts that were given
    // to At().
    TimeZoneGuard m_Utc{"UTC"};
    system_clock::time_point m_Now = At(2024, 3, 5, 10, 20, 30);
};

TEST_F(DataGameSaveTest, FirstRunCreatesTheFileAtOnceWithTheDefaultModel)
{
    DataGameSave::CheckInit();
    EXPECT_TRUE(DataGameSave::isInit);
    EXPECT_EQ(DataGameSave::GetLocalFilePath(), Data().string() + "/datagame");
    // The exact text is compared, so the order of the members and 1.0 in place of 1 count as well.
    EXPECT_EQ(ReadFile(SaveFile()),
              R"({"username":"","musicVolume":1.0,"soundVolume":1.0,"lastLogin":null,)"
              R"("playFabLoginCustomID":null,"playFabToken":null})");
    // The stamp of this first save waits in memory for the next one.
    ASSERT_TRUE(DataGameSave::data.lastLogin);
    EXPECT_EQ(DataGameSave::data.lastLogin->dayLogin, 5);
}

TEST_F(DataGameSaveTest, AfterTwoSavesTheFileHoldsTheDateOfTheFirst)
{
    // A save writes the stamp already in memory and then replaces it with the current time, so the
    // file is one save behind. Here the first save writes null and keeps 5 March, the second
    // writes the 5th and keeps the 6th, and the third, on the 7th, writes the 6th.
    DataGameSave::CheckInit(); // first save: creates the file
    m_Now = At(2024, 3, 6, 8, 0, 0);
    ASSERT_TRUE(DataGameSave::SaveToLocal());

    const auto first = At(2024, 3, 5, 10, 20, 30);
    nlohmann::json written = FileJson()["lastLogin"];
    EXPECT_EQ(written["dayLogin"], 5);
    EXPECT_EQ(written["monthLogin"], 3);
    EXPECT_EQ(written["yearLogin"], 2024);
    // In numbers: 1,709,634,030 + 62,135,596,800 = 63,845,230,830.
    EXPECT_EQ(written["Timeoff"], UnixSeconds(first) + UNIX_EPOCH_SINCE_YEAR_ONE);

    m_Now = At(2024, 3, 7, 8, 0, 0);
    ASSERT_TRUE(DataGameSave::SaveToLocal());
    EXPECT_EQ(FileJson()["lastLogin"]["dayLogin"], 6);
}

TEST_F(DataGameSaveTest, SavedModelLoadsBackInTheNextRun)
{
    DataGameSave::CheckInit();
    DataGameSave::data.username = "frog fan \xc3\xa9";
    // 0 differs from the default 1, so the comparison below can tell a loaded value from a fresh
    // model.
    DataGameSave::data.musicVolume = 0.0f;
    DataGameSave::data.playFabToken = "token";
    ASSERT_TRUE(DataGameSave::SaveToLocal());
    DataGameModel saved = DataGameSave::data;
    saved.lastLogin = DateLogin::FromTime(At(2024, 3, 5, 10, 20, 30)); // the stamp the file holds

    // Drops the model from memory, so that what CheckInit brings back comes from the file.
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
    // If the second CheckInit read this file, the volumes would become 1 and 0. They stay 0.5, as
    // set in memory, and 1, the default from the first load.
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
    // An absent member is no error, unlike one of the wrong type. The whole number 0 is also
    // accepted for a volume.
    EXPECT_EQ(capture.Count(Log::Level::Error), 0u);
    EXPECT_EQ(DataGameSave::data.musicVolume, 1.0f);
    EXPECT_EQ(DataGameSave::data.soundVolume, 0.0f);
    EXPECT_EQ(DataGameSave::data.username, "");
    ASSERT_TRUE(DataGameSave::data.lastLogin);
    EXPECT_EQ(DataGameSave::data.lastLogin->yearLogin, 2023);
    EXPECT_EQ(DataGameSave::data.lastLogin->Timeoff, 0);
}

// The files beside the save file whose names start with "datagame.broken-".
std::vector<std::filesystem::path> BrokenCopies(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("datagame.broken-", 0) == 0)
            found.push_back(entry.path());
    return found;
}

TEST_F(DataGameSaveTest, UnreadableFileIsMovedAsideAndANewModelUsed)
{
    struct Case {
        std::string content;
        const char* logged; // what the log says was wrong
    };
    // The last case is one byte over the limit. It holds nothing but spaces, so the message about
    // its size shows that the size is judged before the content is parsed.
    const Case cases[] = {
        {"", "empty"},
        {"not json at all", "not JSON"},
        {R"({"musicVolume":0.0,)", "not JSON"},
        {"[0, 1]", "array, not an object"},
        {"\"text\"", "string, not an object"},
        {"{\"username\":\"\xff\xfe\"}", "not JSON"},
        {std::string(DataGameSave::MAX_FILE_BYTES + 1, ' '), "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        StartRunWith(c.content);
        eng::LogCapture capture;
        DataGameSave::CheckInit();
        EXPECT_TRUE(capture.Contains(Log::Level::Error, c.logged));
        EXPECT_EQ(DataGameSave::data, DataGameModel{});
        auto copies = BrokenCopies(Data());
        // Stops here if there is no copy, because copies[0] is read next.
        ASSERT_EQ(copies.size(), 1u);
        // The suffix is m_Now as date and time, 2024-03-05 10:20:30.
        EXPECT_EQ(copies[0].filename(), "datagame.broken-20240305-102030");
        EXPECT_EQ(ReadFile(copies[0]), c.content) << "the player's file is kept as it was";

        // The next save works as usual and puts a file with the defaults in the place of the one
        // moved away.
        ASSERT_TRUE(DataGameSave::SaveToLocal());
        EXPECT_EQ(FileJson()["musicVolume"], 1.0);
    }
}

TEST_F(DataGameSaveTest, MembersThatReadWellAreKeptWhenOthersAreWrong)
{
    struct Case {
        const char* content;
        const char* logged;
        DataGameModel expected;
    };
    const DateLogin date{2, 1, 2023, 63808185600};
    const char* goodDate = R"("lastLogin":{"dayLogin":2,"monthLogin":1,"yearLogin":2023,"Timeoff":63808185600})";
    // Puts the wrong member first and good ones after it, so each case shows that reading goes on
    // past the error.
    auto with = [&](std::string members) { return "{" + members + "," + goodDate + R"(,"username":"frog"})"; };
    // These strings must outlive `cases`, which keeps only their c_str() pointers.
    const std::string loud = with(R"("musicVolume":"loud","soundVolume":0)");
    const std::string huge = with(R"("musicVolume":1e300,"soundVolume":0)");
    const std::string negative = with(R"("musicVolume":-2,"soundVolume":0.5)");
    const std::string token = with(R"("playFabToken":7,"soundVolume":0)");
    // A member of the wrong type falls back to its default, so "loud" gives 1. A number outside
    // 0..1 goes to the nearer end: -2 gives 0, not the default 1, and 1e300 gives 1. A date with
    // one bad part is dropped whole, since the parts mean nothing alone.
    const Case cases[] = {
        {loud.c_str(), "musicVolume is string, not a number", {"frog", 1.0f, 0.0f, date, {}, {}}},
        {huge.c_str(), "musicVolume 1e+300 is outside 0..1", {"frog", 1.0f, 0.0f, date, {}, {}}},
        {negative.c_str(), "musicVolume -2 is outside 0..1", {"frog", 0.0f, 0.5f, date, {}, {}}},
        {token.c_str(), "playFabToken is number, not a text", {"frog", 1.0f, 0.0f, date, {}, {}}},
        {R"({"username":7,"soundVolume":0})", "username is number, not a text", {"", 1.0f, 0.0f, {}, {}, {}}},
        {R"({"lastLogin":5,"username":"frog"})", "lastLogin is number", {"frog", 1.0f, 1.0f, {}, {}, {}}},
        {R"({"lastLogin":{"dayLogin":"monday"},"username":"frog"})", "dayLogin is string", {"frog", 1.0f, 1.0f, {}, {}, {}}},
        {R"({"lastLogin":{"yearLogin":99999999999},"username":"frog"})", "yearLogin 99999999999 is out of range",
         {"frog", 1.0f, 1.0f, {}, {}, {}}},
        {R"({"lastLogin":{"dayLogin":31,"monthLogin":2,"yearLogin":2023},"username":"frog"})", "not a real date",
         {"frog", 1.0f, 1.0f, {}, {}, {}}},
        {R"({"lastLogin":{"dayLogin":1,"monthLogin":13,"yearLogin":2023},"username":"frog"})", "not a real date",
         {"frog", 1.0f, 1.0f, {}, {}, {}}},
        {R"({"lastLogin":{"dayLogin":1,"monthLogin":1,"yearLogin":0},"username":"frog"})", "not a real date",
         {"frog", 1.0f, 1.0f, {}, {}, {}}},
        {R"({"lastLogin":{"dayLogin":1,"monthLogin":1,"yearLogin":2023,"Timeoff":-5},"username":"frog"})",
         "not a real date", {"frog", 1.0f, 1.0f, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        StartRunWith(c.content);
        eng::LogCapture capture;
        DataGameSave::CheckInit();
        EXPECT_TRUE(capture.Contains(Log::Level::Error, c.logged));
        EXPECT_EQ(DataGameSave::data, c.expected);
        // Here the file is copied, not moved as an unreadable one is: the copy and the original
        // both hold the old content, because loading does not save.
        auto copies = BrokenCopies(Data());
        ASSERT_EQ(copies.size(), 1u) << "a copy of the file as it was";
        EXPECT_EQ(ReadFile(copies[0]), c.content);
        EXPECT_EQ(ReadFile(SaveFile()), c.content) << "the file itself waits for the next save";
    }
}

TEST_F(DataGameSaveTest, VolumesInsideTheRangeAndRealDatesReadWithoutAWord)
{
    // Both ends of the volume range are allowed, and 29 February exists in 2024. Timeoff 0 is the
    // lowest value shown to pass, and it is not compared with the calendar date beside it.
    WriteFile(SaveFile(), R"({"musicVolume":0,"soundVolume":1,"lastLogin":{"dayLogin":29,"monthLogin":2,"yearLogin":2024,"Timeoff":0}})");
    eng::LogCapture capture;
    DataGameSave::CheckInit();
    EXPECT_EQ(capture.Count(Log::Level::Error), 0u);
    EXPECT_TRUE(BrokenCopies(Data()).empty());
    ASSERT_TRUE(DataGameSave::data.lastLogin);
    EXPECT_EQ(DataGameSave::data.lastLogin->dayLogin, 29);
}

TEST_F(DataGameSaveTest, ClearDataWritesANewModel)
{
    DataGameSave::CheckInit();
    DataGameSave::data.soundVolume = 0.0f;
    DataGameSave::data.username = "someone";
    DataGameSave::SaveToLocal();
    DataGameSave::SaveToLocal();

    // The file holds a login date by now, since the saves wrote the stamp left by CheckInit. The
    // null below shows that the whole model was replaced, not just the name and volume.
    ASSERT_TRUE(DataGameSave::ClearData());
    nlohmann::json file = FileJson();
    EXPECT_EQ(file["soundVolume"], 1.0);
    EXPECT_EQ(file["username"], "");
    EXPECT_TRUE(file["lastLogin"].is_null());
}

TEST_F(DataGameSaveTest, BrokenUtf8InTheNameStillSaves)
{
    DataGameSave::CheckInit();
    // The byte ff cannot occur in UTF-8, and nlohmann::json by default throws when it writes such
    // text. The save must replace it instead, with U+FFFD, the bytes ef bf bd.
    DataGameSave::data.username = "bad \xff name";
    ASSERT_TRUE(DataGameSave::SaveToLocal());
    EXPECT_EQ(FileJson()["username"], "bad \xef\xbf\xbd name");
}

TEST_F(DataGameSaveTest, FailedSaveIsReported)
{
    DataGameSave::CheckInit();
    // CheckInit comes first because it creates the file. A folder of the same name then takes its
    // place, and a save cannot write over that.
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
    // In a POSIX zone text the sign counts westward, so XYZ-02 is two hours ahead of UTC and
    // XYZ+05 five hours behind. 23:30 UTC on 31 December is 01:30 on 1 January in the first and
    // 18:30 on the 31st in the second. Timeoff moves by the same offset, +7200 or -18000 seconds.
    const Case cases[] = {
        {"UTC", At(1970, 1, 1, 0, 0, 0), {1, 1, 1970, UNIX_EPOCH_SINCE_YEAR_ONE}},
        {"UTC", At(2024, 2, 29, 23, 59, 59), {29, 2, 2024, UnixSeconds(At(2024, 2, 29, 23, 59, 59)) + UNIX_EPOCH_SINCE_YEAR_ONE}},
        // Two hours east of Greenwich it is already the new year, on the local clock too.
        {"XYZ-02", newYearsEve, {1, 1, 2025, UnixSeconds(newYearsEve) + 7200 + UNIX_EPOCH_SINCE_YEAR_ONE}},
        {"XYZ+05", newYearsEve, {31, 12, 2024, UnixSeconds(newYearsEve) - 5 * 3600 + UNIX_EPOCH_SINCE_YEAR_ONE}},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case converts in its own zone.
        TimeZoneGuard zone(c.zone);
        // With rounding, 23:59:59.999 on 29 February would become 1 March; cut to whole seconds it
        // stays on the 29th.
        DateLogin got = DateLogin::FromTime(c.moment + milliseconds(999)); // fractions are dropped
        EXPECT_EQ(got, c.expected) << c.zone << " " << got.yearLogin << "-" << got.monthLogin << "-" << got.dayLogin
                                   << " " << got.Timeoff;
    }
}

} // namespace
