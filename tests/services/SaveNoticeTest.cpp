/*
 * Checks that a failed save is told to the player once, and only counts as told when a dialog
 * really took the message. The fixture stands in for the dialog with a presenter that records what
 * it is offered and can refuse it. One test reports reasons directly; the other makes the data
 * folder read-only and lets real saves fail, so the reason travels from the storage code through
 * SaveNotice to the presenter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "services/DataGameSave.h"
#include "services/DataHelper.h"
#include "services/SaveNotice.h"
#include "support/WithoutFileRights.h"

namespace {

namespace fs = std::filesystem;

class SaveNoticeTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        SaveNotice::ResetForTests();
        // The returned value decides what happens next: false leaves the notice open for the next
        // report, true marks it as shown. m_Offered grows on both, m_Shown only on true.
        SaveNotice::SetPresenter([this](const std::string& title, const std::string& message, const std::string& button) {
            m_Offered.push_back(message);
            if (!m_DialogReady)
                return false;
            m_Shown.push_back(title + "|" + message + "|" + button);
            return true;
        });
    }
    void TearDown() override
    {
        // Gives the folder its rights back even if a test ended early; otherwise the files in it
        // could not be removed with the temporary folder.
        fs::permissions(Data(), fs::perms::owner_all);
        SaveNotice::ResetForTests();
        ServicesTest::TearDown();
    }

    bool m_DialogReady = true;
    std::vector<std::string> m_Offered;
    std::vector<std::string> m_Shown;
};

TEST_F(SaveNoticeTest, ShownOnceAfterTheDialogCanShowIt)
{
    m_DialogReady = false;
    SaveNotice::Report("the disk is full");
    EXPECT_EQ(m_Offered.size(), 1u);
    EXPECT_FALSE(SaveNotice::WasShown()) << "no dialog yet: the next failed save offers it again";

    m_DialogReady = true;
    SaveNotice::Report("the disk is full");
    SaveNotice::Report("the disk is full");
    SaveNotice::Report("something else");
    ASSERT_EQ(m_Shown.size(), 1u);
    EXPECT_EQ(m_Shown[0], "Not saved|Your progress can't be saved: the disk is full.|OK");
    // Four reports make two offers: the first is refused, the second is shown, and the last two
    // are held back, even the one with another reason.
    EXPECT_EQ(m_Offered.size(), 2u) << "never offered again once shown";
    EXPECT_TRUE(SaveNotice::WasShown());
}

// The stored settings and the save file both reach the notice when their folder turns read-only.
TEST_F(SaveNoticeTest, FailedSavesOfTheSettingsAndTheSaveFileReachThePlayer)
{
    DataGameSave::CheckInit();
    const std::string reason = "the folder " + Data().string() + " is read-only";
    struct Case {
        const char* name;
        bool (*save)();
    };
    const Case cases[] = {
        {"stored settings", [] { return DataHelper::SetInt("coin", 5); }},
        {"save file", [] { return DataGameSave::SaveToLocal(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The notice shown in the first case would silence the second, so the state is cleared and
        // the presenter and the watch are set up again for each case.
        SaveNotice::ResetForTests();
        SaveNotice::SetPresenter([this](const std::string&, const std::string& message, const std::string&) {
            m_Shown.push_back(message);
            return true;
        });
        SaveNotice::WatchStoredSettings();
        m_Shown.clear();
        {
            testsupport::WithoutFileRights rights;
            // Read and enter, but not write: files can still be opened, while creating or
            // replacing one fails. The owner may change the mode back even with the rights
            // lowered.
            fs::permissions(Data(), fs::perms::owner_read | fs::perms::owner_exec);
            EXPECT_FALSE(c.save());
            // The second failure must add no second message, which the count of 1 below confirms.
            EXPECT_FALSE(c.save());
            fs::permissions(Data(), fs::perms::owner_all);
        }
        ASSERT_EQ(m_Shown.size(), 1u);
        EXPECT_EQ(m_Shown[0], "Your progress can't be saved: " + reason + ".");
        EXPECT_TRUE(c.save()) << "tried again, and saved once the folder can be written";
    }
}

} // namespace
