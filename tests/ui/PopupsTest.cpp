/*
 * Checks the pop-up stack, the yes/no pop-up that uses it and a separate alert dialog. Appearing
 * pushes a pop-up, and closing it pops it and shows the one beneath through that one's Appear. The
 * stack, the shown and animating states and the one-shot flags are static, so the pop-ups share
 * them. Yes/no tests let animations settle around a tap, because buttons are ignored during the
 * show animation and callbacks wait for the close. The alert dialog holds one request and closes
 * at once.
 */
#include <cmath>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/Popup.h"
#include "ui/PopupYesNo.h"

namespace uitest {
namespace {

// A plain pop-up of the stack that writes what happens to it.
class ProbePopup : public Popups {
    INKFROG_COMPONENT(ProbePopup, Popups)
public:
    void NextStep(int) override {}
    // The base call keeps the real stack behaviour. The counter also rises when the stack shows
    // this pop-up again, which is how the tests notice a reshow.
    void Appear() override
    {
        Popups::Appear();
        ++appeared;
    }
    int appeared = 0;
};
INKFROG_REGISTER_COMPONENT(ProbePopup)

class PopupsTest : public UiTest {
protected:
    // Frames until no pop-up animation runs.
    static void Settle() { SecondsUntil([] { return !GameStatics::IsAnimating; }); }
    static ProbePopup* MakeProbe(const char* name)
    {
        auto* p = eng::GameObject::Create(name)->AddComponent<ProbePopup>();
        // The stack hides a pop-up through this canvas group, so a probe built without a template
        // has to be given one.
        p->Root = p->gameObject().AddComponent<eng::ui::CanvasGroup>();
        return p;
    }
    // Lists the stack from bottom to top as plain pointers for comparison. The same pop-up can
    // occur more than once.
    static std::vector<Popups*> Stack()
    {
        std::vector<Popups*> out;
        for (auto& p : Popups::Stacks) out.push_back(p.Get());
        return out;
    }
    static eng::ui::Text* TextAt(const char* path)
    {
        eng::Transform* t = PopupYesNo::Instance()->gameObject().transform().Find(path);
        return t ? t->gameObject().GetComponent<eng::ui::Text>() : nullptr;
    }
    static bool ActiveAt(const char* path)
    {
        eng::Transform* t = PopupYesNo::Instance()->gameObject().transform().Find(path);
        return t && t->gameObject().activeSelf();
    }
    // Calls the button directly, without asking whether the pop-up is shown or ready, so that
    // early and late taps can be tried. A failed assertion leaves only this helper, and the
    // calling test goes on.
    static void Tap(const char* path)
    {
        eng::Transform* t = PopupYesNo::Instance()->gameObject().transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject().GetComponent<eng::ui::Button>()->Press();
    }
};

TEST_F(PopupsTest, ClosingTheTopPopupShowsTheOneBeneathWithoutPushingItAgain)
{
    ProbePopup* a = MakeProbe("A");
    ProbePopup* b = MakeProbe("B");
    a->Appear();
    b->Appear();
    EXPECT_EQ(Stack(), (std::vector<Popups*>{a, b}));
    b->Disappear();
    // The first count comes from a's own Appear and the second from closing b. The reshow must not
    // push a again, or the stack would read a, a.
    EXPECT_EQ(a->appeared, 2) << "shown again";
    EXPECT_EQ(Stack(), (std::vector<Popups*>{a}));
    // A closed pop-up is both transparent and open to taps passing through, as an invisible group
    // that still blocked them would cover the one beneath.
    EXPECT_FLOAT_EQ(b->Root->alpha(), 0.0f);
    EXPECT_FALSE(b->Root->blocksRaycasts());
    EXPECT_TRUE(Popups::IsShowed);
    a->Disappear();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Popups::IsShowed);
    EXPECT_EQ(a->appeared, 2);
}

TEST_F(PopupsTest, TheOneShotFlagsSkipTheirStepOnce)
{
    ProbePopup* a = MakeProbe("A");
    ProbePopup* b = MakeProbe("B");
    a->Appear();
    b->Appear();
    // The flag holds back only the reshow: b is still popped, and this close uses the flag up.
    Popups::DisappearIgnoreNextAppear = true;
    b->Disappear();
    EXPECT_EQ(a->appeared, 1) << "the one beneath stays hidden";
    EXPECT_FALSE(Popups::DisappearIgnoreNextAppear);
    EXPECT_EQ(Stack(), (std::vector<Popups*>{a}));

    // The stack is a, b again, so the next close has two entries to drop.
    b->Appear();
    Popups::DisappearIgnore = true;
    b->Disappear();
    EXPECT_TRUE(Stack().empty()) << "the whole stack is dropped";
    EXPECT_FALSE(Popups::DisappearIgnore);

    a->Appear();
    b->Appear();
    Popups::DisappearIgnoreNextAppear = true;
    b->Disable();
    // The second Appear brought a to 2, and the reshow after Disable makes it 3. The flag remains
    // set because Disable does not use it up.
    EXPECT_EQ(a->appeared, 3) << "Disable does not honour the next-appear flag";
    EXPECT_TRUE(Popups::DisappearIgnoreNextAppear);
}

TEST_F(PopupsTest, DestroyingAPopupResetsTheStackOnceTheSceneHasSetItUp)
{
    // Marks the stack as set up, the state in which destroying a pop-up resets it. The last check
    // sees the mark cleared.
    Popups::OnSceneLoaded();
    ProbePopup* a = MakeProbe("A");
    a->Appear();
    // Set by hand as a marker: it has to survive the ignored destruction and be cleared by the
    // second one, for which DestroyIgnore is already used up.
    GameStatics::IsAnimating = true;
    Popups::DestroyIgnore = true;
    eng::Destroy(&a->gameObject());
    Frame();
    EXPECT_FALSE(Popups::DestroyIgnore);
    EXPECT_TRUE(GameStatics::IsAnimating) << "an ignored destruction changes nothing";

    ProbePopup* b = MakeProbe("B");
    b->Appear();
    eng::Destroy(&b->gameObject());
    Frame();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(GameStatics::IsAnimating);
    EXPECT_FALSE(Popups::IsShowed);
    EXPECT_FALSE(Popups::_isSetStacks);
}

// ---- The yes/no pop-up ---------------------------------------------------------------------------

TEST_F(PopupsTest, ShowOKAndShowYesNoFillTheLayoutForTheirKind)
{
    PopupYesNo::ShowOK("", "No video right now.", "GOT IT");
    PopupYesNo* popup = PopupYesNo::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject().transform().parent(), &Popups::CanvasPopup3()->gameObject().transform());
    EXPECT_EQ(PopupYesNo::GetConfirmType(), ConfirmType::Ok);
    EXPECT_FALSE(popup->titleTxt->gameObject().activeSelf()) << "no title row without a title";
    EXPECT_FALSE(popup->closeBtn->activeSelf());
    EXPECT_EQ(popup->contentTxt->text(), "No video right now.");
    EXPECT_EQ(popup->okBtnTxt->text(), "GOT IT");
    // The show animation must end before the OK button responds, and the close must end before the
    // pop-up is filled for the next question.
    Settle();
    Tap("Panel/OK");
    Settle();

    PopupYesNo::ShowYesNo("Buy?", "Spend 100 coins?", {}, "BUY");
    EXPECT_EQ(PopupYesNo::Instance(), popup) << "loaded once and reused";
    EXPECT_EQ(PopupYesNo::GetConfirmType(), ConfirmType::YesNo);
    EXPECT_TRUE(popup->titleTxt->gameObject().activeSelf());
    EXPECT_EQ(popup->titleTxt->text(), "Buy?");
    EXPECT_TRUE(popup->closeBtn->activeSelf());
    EXPECT_EQ(popup->yesBtnTxt->text(), "BUY");
    EXPECT_EQ(popup->okBtnTxt->text(), "GOT IT") << "the OK caption is left alone";
}

TEST_F(PopupsTest, ButtonsWaitForTheAnimationAndTheCallbackRunsOnceAfterThePopupHasGone)
{
    std::vector<std::string> journal;
    // The callback writes down whether a pop-up is still shown at that moment, so a plain "yes" in
    // the journal proves that it ran after the close.
    PopupYesNo::ShowYesNo("Title", "Sure?", [&] { journal.push_back(Popups::IsShowed ? "yes (shown)" : "yes"); }, "YES",
                          [&] { journal.push_back("no"); });
    Frames(2);
    // After two frames the show animation is still running. This call must be dropped and not
    // merely delayed, so the journal is read only after settling.
    PopupYesNo::Instance()->OnYes();
    Settle();
    EXPECT_TRUE(journal.empty()) << "a tap during the show animation is ignored";
    EXPECT_TRUE(Popups::IsShowed);

    Tap("Panel/Yes");
    EXPECT_TRUE(journal.empty()) << "the callback waits for the close animation";
    Settle();
    Tap("Panel/Yes"); // the pop-up is gone; a late second tap
    Settle();
    // Three attempts at yes leave one entry: the first came too early and the third after the
    // close.
    EXPECT_EQ(journal, (std::vector<std::string>{"yes"}));
    EXPECT_FALSE(Popups::IsShowed);
    EXPECT_FALSE(PopupYesNo::Instance()->Panel->gameObject().activeSelf());

    PopupYesNo::ShowYesNo("Title", "Sure?", [&] { journal.push_back("yes"); }, "YES", [&] { journal.push_back("no"); });
    Settle();
    // Closing by the close button counts as an answer and runs the no callback.
    Tap("Panel/Close");
    Settle();
    EXPECT_EQ(journal, (std::vector<std::string>{"yes", "no"}));
}

TEST_F(PopupsTest, AYesNoOverAnotherPopupBringsItBackBeforeItsCallbackRuns)
{
    ProbePopup* beneath = MakeProbe("Shop");
    beneath->Appear();
    // -1 would mean that the callback did not run. 2 means that the pop-up beneath had already
    // been shown again by then: once by its own Appear, once by the close.
    int appearedAtCallback = -1;
    PopupYesNo::ShowOK("Reward", "You got 50 coins", "OK", [&] { appearedAtCallback = beneath->appeared; });
    Settle();
    EXPECT_EQ(Stack(), (std::vector<Popups*>{beneath, PopupYesNo::Instance()}));
    Tap("Panel/OK");
    Settle();
    EXPECT_EQ(appearedAtCallback, 2);
    EXPECT_EQ(Stack(), (std::vector<Popups*>{beneath}));
}

TEST_F(PopupsTest, ShowingTheYesNoTwiceNeedsTwoClosesAndReshowsItInBetween)
{
    int oks = 0;
    PopupYesNo::ShowOK("A", "first", "OK", [&] { ++oks; });
    Settle();
    PopupYesNo::ShowOK("B", "second", "OK", [&] { ++oks; });
    Settle();
    PopupYesNo* popup = PopupYesNo::Instance();
    // The yes/no pop-up is one reused instance, so showing it twice puts the same pointer on the
    // stack twice.
    EXPECT_EQ(Stack(), (std::vector<Popups*>{popup, popup}));
    Tap("Panel/OK");
    Settle();
    EXPECT_TRUE(Popups::IsShowed) << "shown again at once";
    EXPECT_TRUE(popup->Panel->gameObject().activeSelf());
    // Both requests raise the same counter, so this shows one callback for each close but not
    // which of the two ran.
    EXPECT_EQ(oks, 1);
    Tap("Panel/OK");
    Settle();
    EXPECT_FALSE(Popups::IsShowed);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(oks, 2);
}

// ---- The alert dialog ----------------------------------------------------------------------------

TEST_F(PopupsTest, AnAlertWhileOneIsShowingIsDroppedAndButtonsRunTheirCallbacks)
{
    std::vector<std::string> journal;
    Popup::OpenAlertDialog("Locked", "Collect 24 stars", "Ok", [&] { journal.push_back("first"); });
    Popup* dialog = Popup::Instance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_Canvas.Get(), nullptr) << "built from its layout";
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_FALSE(dialog->m_ButtonCancel->gameObject().activeSelf()) << "one button";
    Popup::OpenAlertDialog("Hint", "Can't show hint at this moment", "Ok", [&] { journal.push_back("second"); });
    EXPECT_EQ(dialog->m_TextTitle->text(), "Locked");
    EXPECT_EQ(dialog->m_TextDescription->text(), "Collect 24 stars");
    // No frames are run after the press, so the dialog must close and run its callback within this
    // call.
    dialog->m_ButtonOK->Press();
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(journal, (std::vector<std::string>{"first"})) << "the dropped request never comes up";

    // Two buttons; "No" without a callback only closes.
    Popup::OpenAlertDialog("Buy", "Sure?", "Yes", "No", [&] { journal.push_back("yes"); }, {});
    EXPECT_TRUE(dialog->m_ButtonCancel->gameObject().activeSelf());
    dialog->m_ButtonCancel->Press();
    EXPECT_FALSE(dialog->isShowing());
    dialog->m_ButtonOK->Press(); // pressing a hidden dialog does nothing
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
}

TEST_F(PopupsTest, AQuestionShowsItsTwoButtonsSideBySideAndANoticeCentresItsOne)
{
    // The layout keeps both buttons on one spot; stacked, cancel would catch every tap meant for OK.
    auto rectOf = [](const eng::Ref<eng::ui::Button>& b) { return b->gameObject().GetComponent<eng::ui::RectTransform>(); };
    Popup::OpenAlertDialog("Notice", "Hello", "OK", {});
    Popup* dialog = Popup::Instance();
    // A lone OK button stands at the centre, and its place serves as the reference for the pair.
    const eng::Vec2 home = rectOf(dialog->m_ButtonOK)->anchoredPosition();
    dialog->m_ButtonOK->Press();

    Popup::OpenAlertDialog("Buy", "Sure?", "Yes", "No", {}, {});
    const eng::Vec2 ok = rectOf(dialog->m_ButtonOK)->anchoredPosition();
    const eng::Vec2 cancel = rectOf(dialog->m_ButtonCancel)->anchoredPosition();
    // Two buttons of equal width stop overlapping once their centres are one width apart. The
    // check takes OK's width for both.
    EXPECT_GE(std::abs(ok.x - cancel.x), rectOf(dialog->m_ButtonOK)->sizeDelta().x) << "the buttons do not overlap";
    EXPECT_FLOAT_EQ(0.5f * (ok.x + cancel.x), home.x) << "the pair stays centred";
    EXPECT_FLOAT_EQ(ok.y, home.y);
    dialog->m_ButtonCancel->Press();

    Popup::OpenAlertDialog("Notice", "Again", "OK", {});
    // The question moved OK aside, so the next notice has to put it back instead of starting from
    // the shifted place.
    EXPECT_EQ(rectOf(dialog->m_ButtonOK)->anchoredPosition(), home) << "a lone OK is centred again";
}

TEST_F(PopupsTest, AnAlertOpenedFromAButtonCallbackIsShown)
{
    // The callback opens a new alert from within the press. Since an alert is dropped while one is
    // showing, the dialog must count as hidden before it runs the callback.
    Popup::OpenAlertDialog("Buy", "Sure?", "Yes", "No",
                           [] { Popup::OpenAlertDialog("Reward", "You received a frog!", "OK", {}); }, {});
    Popup* dialog = Popup::Instance();
    dialog->m_ButtonOK->Press();
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->title(), "Reward");
    EXPECT_FALSE(dialog->m_ButtonCancel->gameObject().activeSelf());
}

TEST_F(UiTest, ThePopupTemplatesBuild)
{
    // The validation runs a second time only on failure, to print the problems it found.
    EXPECT_TRUE(eng::Templates::ValidateAll("Prefabs/Pop-ups").empty())
        << ::testing::PrintToString(eng::Templates::ValidateAll("Prefabs/Pop-ups"));
}

} // namespace
} // namespace uitest
