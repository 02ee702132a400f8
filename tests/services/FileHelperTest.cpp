/*
 * Exercises FileHelper on real files in the fixture's folders. Relative paths are resolved under
 * the data folder and must stay inside it, while a true last argument lets an absolute path
 * through. Results are checked on disk with the fixture's own ReadFile and WriteFile, so a fault
 * shared by saving and loading cannot hide itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/log/LogCapture.h"
#include "services/FileHelper.h"

namespace {

using FileHelperTest = ServicesTest;

FileHelper::Bytes BytesOf(const std::string& text)
{
    return FileHelper::Bytes(text.begin(), text.end());
}

TEST_F(FileHelperTest, WritablePathIsTheDataFolderPlusTheRelativePath)
{
    EXPECT_EQ(FileHelper::GetWritablePath("thumbs_3.png"), Data().string() + "/thumbs_3.png");
    EXPECT_EQ(FileHelper::GetWritablePath("sub/avatar.png"), Data().string() + "/sub/avatar.png");
}

TEST_F(FileHelperTest, SavedBytesLoadBackByRelativeAndAbsolutePath)
{
    // The zero byte, 0xff and the newline would show any handling of the data as text.
    const FileHelper::Bytes png = {0x89, 'P', 'N', 'G', 0x00, 0xff, 0x0a};
    ASSERT_TRUE(FileHelper::SaveFile(png, "thumbs/level_1.png"));
    EXPECT_EQ(ReadFile(Data() / "thumbs" / "level_1.png"), std::string(png.begin(), png.end()));
    EXPECT_EQ(FileHelper::LoadFile("thumbs/level_1.png"), png);

    // The test does not make these folders itself: saving has to create the missing parents.
    auto elsewhere = Root() / "outside" / "deep" / "shot.png";
    ASSERT_TRUE(FileHelper::SaveFile(png, elsewhere.string(), true));
    EXPECT_EQ(FileHelper::LoadFile(elsewhere.string(), true), png);
}

TEST_F(FileHelperTest, LoadGivesNoneOnlyForAnEmptyPathOrAMissingFile)
{
    EXPECT_FALSE(FileHelper::LoadFile(""));
    EXPECT_FALSE(FileHelper::LoadFile("missing.png"));
    WriteFile(Data() / "empty", "");
    auto empty = FileHelper::LoadFile("empty");
    // An existing file of zero bytes gives a value that holds no bytes, unlike a missing file,
    // which gives no value. The assert guards the dereference below.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(FileHelperTest, SaveReplacesTheWholeFileAndLeavesNoTemporaryFiles)
{
    // The longer text goes first, so a save that only wrote over the start would leave its tail
    // behind "short".
    ASSERT_TRUE(FileHelper::SaveFile(BytesOf("a much longer first version"), "datagame"));
    ASSERT_TRUE(FileHelper::SaveFile(BytesOf("short"), "datagame"));
    EXPECT_EQ(ReadFile(Data() / "datagame"), "short");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Data()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order, so the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"datagame", "prefs.db"}));
}

TEST_F(FileHelperTest, FailedSaveReportsFailureAndKeepsWhatWasThere)
{
    // A folder that already has the target's name makes the save fail.
    std::filesystem::create_directories(Data() / "taken");
    eng::LogCapture capture;
    EXPECT_FALSE(FileHelper::SaveFile(BytesOf("x"), "taken"));
    EXPECT_TRUE(std::filesystem::is_directory(Data() / "taken"));
    EXPECT_EQ(capture.Count(eng::Log::Level::Error), 1u);
    for (const auto& entry : std::filesystem::directory_iterator(Data()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(FileHelperTest, RelativePathsThatLeaveTheDataFolderAreRefused)
{
    WriteFile(Root() / "secret", "keep");
    // Climbing out directly, climbing out after going down one folder, an absolute path without
    // the absolute flag, and the parent folder itself.
    const char* escaping[] = {"../secret", "a/../../secret", "/etc/hostname", ".."};
    for (const char* path : escaping) {
        // A new capture for each path, so that an error logged for an earlier one cannot satisfy
        // the count.
        eng::LogCapture capture;
        EXPECT_EQ(FileHelper::GetWritablePath(path), "") << path;
        EXPECT_FALSE(FileHelper::LoadFile(path)) << path;
        EXPECT_FALSE(FileHelper::SaveFile(BytesOf("overwritten"), path)) << path;
        EXPECT_FALSE(FileHelper::DeleteFile(path)) << path;
        EXPECT_GE(capture.Count(eng::Log::Level::Error), 1u) << path;
    }
    EXPECT_EQ(ReadFile(Root() / "secret"), "keep");
    // Dots inside names are fine.
    EXPECT_TRUE(FileHelper::SaveFile(BytesOf("ok"), "a..b/..c"));
    EXPECT_EQ(ReadFile(Data() / "a..b" / "..c"), "ok");
}

TEST_F(FileHelperTest, DeleteRemovesTheFileAndAcceptsAMissingOne)
{
    WriteFile(Data() / "screenshot.png", "x");
    EXPECT_TRUE(FileHelper::DeleteFile("screenshot.png"));
    EXPECT_FALSE(std::filesystem::exists(Data() / "screenshot.png"));
    // The second delete finds nothing and still succeeds: what counts is that the file is gone. An
    // empty path names no file and fails.
    EXPECT_TRUE(FileHelper::DeleteFile("screenshot.png"));
    EXPECT_FALSE(FileHelper::DeleteFile(""));
}

TEST_F(FileHelperTest, TextWithoutPasswordIsStoredAsItsUtf8Bytes)
{
    // Holds a two-byte and a three-byte UTF-8 sequence; both must reach the disk unchanged.
    const std::string text = "{\"username\":\"Grenouille \xc3\xa9\xe2\x9c\x8f\"}";
    ASSERT_TRUE(FileHelper::SaveFileWithPassword(text, "datagame", ""));
    EXPECT_EQ(ReadFile(Data() / "datagame"), text);
    EXPECT_EQ(FileHelper::LoadFileWithPassword("datagame", ""), text);
}

TEST_F(FileHelperTest, APasswordIsRefusedRatherThanIgnored)
{
    eng::LogCapture capture;
    EXPECT_FALSE(FileHelper::SaveFileWithPassword("secret", "locked", "hunter2"));
    EXPECT_FALSE(std::filesystem::exists(Data() / "locked"));
    // The file now exists and is readable, so the failed load comes from the password alone.
    WriteFile(Data() / "locked", "plain");
    EXPECT_FALSE(FileHelper::LoadFileWithPassword("locked", "hunter2"));
    // One error for the refused save and one for the refused load.
    EXPECT_EQ(capture.Count(eng::Log::Level::Error), 2u);
}

} // namespace
