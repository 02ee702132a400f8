/*
 * Checks that one DataFolderLock at a time can hold a data folder, within a process and between
 * processes. Each test takes a lock and then probes the same folder with a second, short-lived one
 * whose state tells whether the first still holds. The hold ends with the lock object or with the
 * process that owns it, not with the lock file, which may stay behind.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/DataFolderLock.h"
#include "support/TempDir.h"
#include "support/WithoutFileRights.h"

using eng::DataFolderLock;
using State = eng::DataFolderLock::State;

namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndTheFolderIsFreeAgainWhenItLetsGo)
{
    testsupport::TempDir dir;
    const auto folder = dir.path() / "new" / "data";
    // The optional lets the test end the lock's life midway with reset(). The folder does not
    // exist yet, so taking the lock also has to create it.
    std::optional<DataFolderLock> first(std::in_place, folder);
    EXPECT_EQ(first->state(), State::Held);
    EXPECT_TRUE(std::filesystem::exists(folder / DataFolderLock::FILE_NAME));
    EXPECT_EQ(DataFolderLock(folder).state(), State::HeldElsewhere);
    EXPECT_EQ(DataFolderLock(dir.path()).state(), State::Held) << "another folder is another game";
    first.reset();
    EXPECT_EQ(DataFolderLock(folder).state(), State::Held);
}

// A game killed with SIGKILL leaves its lock file behind; that must not keep the next one out.
TEST(DataFolderLockTest, AnotherProcessHoldsTheFolderUntilItIsKilled)
{
    testsupport::TempDir dir;
    // The child writes to the pipe once it has tried for the lock, so the parent's read waits
    // until there is a result to compare against.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        DataFolderLock lock(dir.path());
        char held = lock.state() == State::Held ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        // Keeps the lock held, and the child out of the rest of the test program, until the signal
        // arrives.
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(DataFolderLock(dir.path()).state(), State::HeldElsewhere);

    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the process is gone, and its open files with it, before the folder is
    // tried again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(DataFolderLock(dir.path()).state(), State::Held);
}

TEST(DataFolderLockTest, ReadOnlyFoldersLockThroughAnExistingFileAndOtherwiseHoldNothing)
{
    testsupport::TempDir dir;
    const auto withFile = dir.path() / "with-file";
    const auto bare = dir.path() / "bare";
    std::filesystem::create_directories(withFile);
    std::filesystem::create_directories(bare);
    // The file has to be created before its folder loses the write permission.
    std::ofstream(withFile / DataFolderLock::FILE_NAME) << "";
    std::filesystem::permissions(withFile / DataFolderLock::FILE_NAME, std::filesystem::perms::owner_read);
    for (const auto& folder : {withFile, bare})
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        testsupport::WithoutFileRights rights;
        DataFolderLock locked(withFile);
        EXPECT_EQ(locked.state(), State::Held);
        EXPECT_EQ(DataFolderLock(withFile).state(), State::HeldElsewhere);
        DataFolderLock unlocked(bare);
        EXPECT_EQ(unlocked.state(), State::Unavailable);
        EXPECT_NE(unlocked.error().find(DataFolderLock::FILE_NAME), std::string::npos) << unlocked.error();
    }
    // Entries cannot be deleted from a folder without write permission, so it is given back before
    // `dir` goes away.
    for (const auto& folder : {withFile, bare})
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

} // namespace
