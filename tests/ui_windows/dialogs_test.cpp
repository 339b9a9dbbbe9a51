// The generic dialogs, the quit and no-internet windows, and screenshots of the two dialogs.
#include <gtest/gtest.h>

#include "support/help_searches.h"
#include "support/golden.h"

#include <cstdlib>
#include <filesystem>

#include "core/lang.h"
#include "core/network_manager.h"
#include "core/sound_manager.h"
#include "core/unix_time.h"
#include "offers/purchase_window.h"
#include "production/production_window.h"
#include "progression/helper.h"
#include "engine/audio/sound.h"
#include "engine/input/world_input.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "ui/interface_manager.h"
#include "ui/hold_window.h"
#include "ui/lithe_window.h"
#include "ui/no_internet_window.h"
#include "ui/quit_window.h"
#include "ui/simple_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "windows_fixture.h"

namespace sky::test {
namespace {

using Button = SimpleArgs::button;
using Names = std::vector<std::string>;

// Opens the dialogs in the steps the tests rely on: camera off, object active, then the
// initialiser. The helpers are public because the case lambdas below call them through a
// DialogsTest reference, which C++ does not allow for protected members from a derived test class.
class DialogsTest : public WindowsTest {
 public:
  SimpleWindow* OpenSimple(const std::string& message) {
    // True turns the camera off, which is what CameraOff() reports later. The tests can then see
    // whether closing the window gives it back.
    window_services::SwitchCamera(true);
    SimpleWindow* w = wm->simpleWindow();
    w->gameObject()->SetActive(true);
    w->Initialization("Title", message, "", false, "");
    return w;
  }
  // The sprite ID is more than a picture name: it comes back as sid in the arguments of the close
  // events.
  HoldWindow* OpenHold(std::vector<ButtonHoldWindow> buttons, const std::string& spriteID = "") {
    window_services::SwitchCamera(true);
    HoldWindow* w = wm->holdWindow();
    w->gameObject()->SetActive(true);
    w->Initialization("Title", "Message", buttons, spriteID, "");
    return w;
  }
  // Goes through the button's own click, so the link between button and window is tested too.
  // Tests that call OKClick or CloseWindow directly skip that link.
  static void Press(eng::GameObject* go) { go->GetComponent<eng::ui::Button>()->OnClick(); }
};

// "&" breaks the line only in the message window's ordinary notice.
TEST_F(DialogsTest, AmpersandIsALineBreakOnlyInTheNotice) {
  struct Case {
    const char* what;
    std::function<std::string(DialogsTest&)> shown;
    const char* expected;
  } cases[] = {
      {"notice", [](DialogsTest& t) { return t.OpenSimple("two&words")->messageLabel->text(); }, "two\nwords"},
      {"reward form",
       [](DialogsTest& t) {
         SimpleWindow* w = t.wm->simpleWindow();
         w->InitializationForSingle("T", "two&words", nullptr, "");
         return w->messageLabel->text();
       },
       "two&words"},
      {"choice dialog",
       [](DialogsTest& t) {
         // OpenHold has already filled the dialog with its own texts, so the second Initialization
         // has to replace them before the label is read.
         HoldWindow* w = t.OpenHold({{"OK", Button::OK}});
         w->Initialization("T", "two&words", {{"OK", Button::OK}}, "", "");
         return w->descriptionText->text();
       },
       "two&words"},
  };
  for (auto& c : cases) EXPECT_EQ(c.shown(*this), c.expected) << c.what;
}

// An empty sprite name brings up the stock picture at 196 x 213. A given name changes the picture
// on the same defaultSprite, and the height stays 213.
TEST_F(DialogsTest, NoticeDefaultPictures) {
  SimpleWindow* w = OpenSimple("m");
  EXPECT_TRUE(w->defaultSprite->gameObject()->activeSelf());
  EXPECT_FALSE(w->sprite->gameObject()->activeSelf());
  EXPECT_EQ(w->defaultSprite->spriteName(), "AddMeBttn");
  EXPECT_FLOAT_EQ(w->defaultSprite->width(), 196);
  EXPECT_FLOAT_EQ(w->defaultSprite->height(), 213);
  w->Initialization("T", "m", "tip_fur", false, "");
  EXPECT_EQ(w->defaultSprite->spriteName(), "tip_fur");
  EXPECT_FLOAT_EQ(w->defaultSprite->height(), 213);
}

// Activating the object alone leaves the HUD as it is; Initialization sends the single "off". Code
// that only activates the window would therefore leave the HUD on screen.
TEST_F(DialogsTest, NoticeShowsAndHidesWithoutTheHudBeforeItsInitialiser) {
  SimpleWindow* w = wm->simpleWindow();
  w->gameObject()->SetActive(true);
  EXPECT_TRUE(TakeHud().empty()) << "the opening leaves the HUD to the initialiser";
  w->Initialization("T", "m", "", false, "");
  EXPECT_EQ(TakeHud(), Names{"off"});
  EXPECT_EQ(OpenNames(), Names{"SimpleWindow(Clone)"});
}

// The close button gives ID 1 through both events, CloseSimpleEvent first and the level event
// second. CloseWindowEvent runs twice for the one press, so its handlers have to bear a repeated
// call.
TEST_F(DialogsTest, NoticeCloseButtonReportsCancelTwiceAndCloseEventTwice) {
  SimpleWindow* w = OpenSimple("m");
  std::vector<std::string> order;
  w->CloseSimpleEvent.Add([&](eng::GameObject*, const SimpleArgs& a) {
    order.push_back("simple:" + std::to_string(static_cast<int>(a.buttonID)));
  });
  w->CloseSimpleEventLevel.Add([&](eng::GameObject*, const SimpleArgs& a) {
    order.push_back("level:" + std::to_string(static_cast<int>(a.buttonID)));
  });
  int closeEvents = 0;
  w->CloseWindowEvent.Add([&](Window*) { ++closeEvents; });
  Press(w->closeBttn);
  EXPECT_EQ(order, (Names{"simple:1", "level:1"}));
  EXPECT_EQ(closeEvents, 2);
  EXPECT_TRUE(OpenNames().empty());
  EXPECT_FALSE(hud->isHide);
  EXPECT_FALSE(CameraOff());
}

// OK reports to the level event first, the reverse of the close button, and then to
// CloseSimpleEvent unless the particles are on.
TEST_F(DialogsTest, NoticeOkWhileProductionShinesReportsOnlyTheLevelEvent) {
  // The registry's production window, its upgrade button's particles on or off.
  eng::GameObject* productionGo = eng::GameObject::Create("ProductionWindow");
  // The window itself stays inactive, so its particles are never active in the hierarchy. What the
  // notice goes by is therefore the particles' own active flag.
  productionGo->SetActive(false);
  auto* production = productionGo->AddComponent<ProductionWindow>();
  production->upgradeButtonParticles = eng::GameObject::Create("Particles", productionGo);
  wm->windowsInRoot["ProductionWindow"] = eng::Handle<Window>(production);
  for (bool shining : {false, true}) {
    production->upgradeButtonParticles->SetActive(shining);
    SimpleWindow* w = OpenSimple("m");
    Names order;
    auto t1 = w->CloseSimpleEvent.Add([&](eng::GameObject*, const SimpleArgs&) { order.push_back("simple"); });
    auto t2 = w->CloseSimpleEventLevel.Add([&](eng::GameObject*, const SimpleArgs&) { order.push_back("level"); });
    Press(w->okBttn);
    EXPECT_EQ(order, shining ? Names{"level"} : (Names{"level", "simple"})) << shining;
    // Both handlers hold a reference to this round's order list, which ends with the round. Left
    // in place, they would write to a dead object on the next press.
    w->CloseSimpleEvent.Remove(t1);
    w->CloseSimpleEventLevel.Remove(t2);
  }
}

// The item comes from the last Initialization: OpenSimple passes none, the second call passes
// "25". The search is still absent 0.4 seconds after closing and has run by 0.6.
TEST_F(DialogsTest, NoticeStartsTheItemHelpHalfASecondAfterClosing) {
  HelpSearches searches;
  SimpleWindow* w = OpenSimple("m");
  w->Initialization("T", "m", "", false, "25");
  w->CloseWindow();
  RunSeconds(0.4);
  EXPECT_TRUE(searches.ended.empty());
  RunSeconds(0.2);
  EXPECT_EQ(searches.Items(), Names{"25"});
}

TEST_F(DialogsTest, NoticeHandsOverToThePurchaseWindowOnlyWhenAlone) {
  PurchaseWindow& purchases = *PurchaseWindow::instance();
  // Clears the record of openings, so the counts of 1 below come from this test alone.
  PurchaseWindow::ForgetOpenings();
  Window* purchase = PurchaseWindow::instance();
  SimpleWindow* w = OpenSimple("m");
  w->OpenWindowAfter(purchase);
  w->CloseWindow();
  EXPECT_EQ(purchases.opened, 1);
  EXPECT_EQ(purchases.lastView, "Energy");
  EXPECT_EQ(OpenNames(), Names{"PurchaseWindow(Clone)"});
  // The HUD stays hidden through the hand-over, because the purchase window is now the open one.
  EXPECT_TRUE(hud->isHide);
  purchase->CloseWindow();
  // With another window open nothing opens, and the hand-over is forgotten.
  Window* other = wm->GetWindow("ProtoB");
  other->gameObject()->SetActive(true);
  w = OpenSimple("m");
  w->OpenWindowAfter(purchase);
  w->CloseWindow();
  EXPECT_EQ(purchases.opened, 1);
  // The target is cleared even though it was not opened. Otherwise a later close of the same
  // notice could bring up a purchase window nobody asked for any more.
  EXPECT_FALSE(w->windowToOpen);
  EXPECT_EQ(OpenNames(), Names{"ProtoB(Clone)"});
}

// The generated buttons stand where the dialog's layout puts them; a third is not shown.
TEST_F(DialogsTest, ChoiceButtonPositions) {
  // A single button stands near the middle. With two, the first goes to the right at x 90 and the
  // second to the left at -115.
  struct Case {
    int count;
    std::vector<eng::Vec3> positions;
  } cases[] = {
      {1, {{13.1f, -154.87f, 0}}},
      {2, {{90, -154, 0}, {-115, -154.8688f, 0}}},
      {3, {{90, -154, 0}, {-115, -154.8688f, 0}}},
  };
  for (auto& c : cases) {
    std::vector<ButtonHoldWindow> buttons;
    for (int i = 0; i < c.count; ++i) buttons.emplace_back("B" + std::to_string(i), Button::OK);
    HoldWindow* w = OpenHold(buttons);
    // Checked against the number of positions, not the count asked for: three requested buttons
    // still give two.
    ASSERT_EQ(w->buttonsGO.size(), c.positions.size()) << c.count;
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
      eng::GameObject* b = w->buttonsGO[i].get();
      EXPECT_EQ(b->localPosition(), c.positions[i]) << c.count << " buttons, #" << i;
      EXPECT_TRUE(b->activeSelf());
      EXPECT_EQ(b->GetComponentInChildren<eng::ui::Label>(true)->text(), "B" + std::to_string(i));
    }
    w->CloseWindow();
  }
}

// Initialising an open dialog again has to remove the buttons of the first call, or the old A and
// B would stay beside the new C.
TEST_F(DialogsTest, ChoiceReshownWithoutCloseReplacesItsButtons) {
  HoldWindow* w = OpenHold({{"A", Button::OK}, {"B", Button::CANCEL}});
  w->Initialization("T", "M", {{"C", Button::SHOP}}, "", "");
  // Gives the removed buttons a frame to be destroyed before the children are counted.
  RunFrames(1);
  EXPECT_EQ(w->buttonsGO.size(), 1u);
  int generated = 0;
  // The list alone could be right while old buttons remained in the window, so the generated
  // objects are counted by name as well.
  for (eng::GameObject* c : w->gameObject()->children())
    if (c->name().find("ButtonTemplate(Clone)") != std::string::npos) ++generated;
  EXPECT_EQ(generated, 1);
}

TEST_F(DialogsTest, ChoiceReportsToTheStaticEventThenItsOwnCallbacks) {
  Names order;
  int token = 0;
  // Handlers are found again by this key, an address plus a name, since two std::function objects
  // cannot be compared. An equal address with another name is a different handler, and an empty
  // key matches none.
  const eng::HandlerKey key{&token, "OnClose"};
  HoldWindow::CloseSimpleEvent().Add(key, [&](eng::GameObject*, const SimpleArgs& a) {
    order.push_back("static:" + std::to_string(static_cast<int>(a.buttonID)) + ":" + a.sid);
  });
  EXPECT_TRUE(HoldWindow::IsEventHandlerRegistered(key));
  EXPECT_FALSE(HoldWindow::IsEventHandlerRegistered(eng::HandlerKey{&token, "Other"}));
  EXPECT_FALSE(HoldWindow::IsEventHandlerRegistered(eng::HandlerKey{}));
  HoldWindow* w = OpenHold({{"Buy", Button::SHOP}, {"No", Button::CANCEL}}, "25");
  CloseDelegate own{eng::HandlerKey{&order, "Own"}, [&](eng::GameObject*, const SimpleArgs& a) {
                      order.push_back("own:" + std::to_string(static_cast<int>(a.buttonID)) + ":" + a.sid);
                    }};
  // The + and - operators do the work of adding and removing the callback; the assignment only
  // completes the expression.
  wm->holdWindow(*w + own);
  EXPECT_EQ(wm->holdWindow(), w) << "assigning changes nothing";
  Press(w->buttonsGO[0].get());
  // 3 is SHOP, and 25 is the sprite ID given to OpenHold. The static event comes before the
  // dialog's own callbacks.
  EXPECT_EQ(order, (Names{"static:3:25", "own:3:25"}));
  EXPECT_TRUE(OpenNames().empty());
  // Removed with "-", the own callback hears nothing more; removing an unknown one changes nothing.
  order.clear();
  wm->holdWindow(*w - own);
  // This delegate has an empty callback; only its key counts when removing.
  wm->holdWindow(*w - CloseDelegate{eng::HandlerKey{&order, "Never"}, {}});
  // The static event belongs to no single window and outlives this test, while the handler refers
  // to the local order list. It has to be removed before the test ends.
  HoldWindow::CloseSimpleEvent().Remove(key);
  EXPECT_FALSE(HoldWindow::IsEventHandlerRegistered(key));
  OpenHold({{"OK", Button::OK}});
  Press(w->closeBttn);
  EXPECT_TRUE(order.empty());
}

// The choice dialog gives the camera back without looking for other open windows, unlike the quit
// window below. The HUD does take them into account and stays hidden while ProtoA is open.
TEST_F(DialogsTest, ChoiceClosingSwitchesTheCameraOnEvenUnderAnotherWindow) {
  Window* other = wm->GetWindow("ProtoA");
  other->gameObject()->SetActive(true);
  HoldWindow* w = OpenHold({{"OK", Button::OK}});
  EXPECT_TRUE(CameraOff());
  w->OKClick();
  EXPECT_FALSE(CameraOff());
  EXPECT_TRUE(hud->isHide);
  EXPECT_EQ(OpenNames(), Names{"ProtoA(Clone)"});
}

// With no button list given, the dialog gets one OK button, and the callback receives ID 0 for it.
TEST_F(DialogsTest, CreateHoldWindowShowsOneOkButtonAndCallsBack) {
  Names got;
  wm->CreateHoldWindow("T", "M", CloseDelegate{eng::HandlerKey{&got, "Got"},
                                               [&](eng::GameObject*, const SimpleArgs& a) {
                                                 got.push_back(std::to_string(static_cast<int>(a.buttonID)));
                                               }},
                       "");
  HoldWindow* w = wm->holdWindow();
  ASSERT_EQ(w->buttonsGO.size(), 1u);
  EXPECT_EQ(w->buttonsGO[0]->GetComponentInChildren<eng::ui::Label>(true)->text(), "OK");
  EXPECT_TRUE(CameraOff());
  Press(w->buttonsGO[0].get());
  EXPECT_EQ(got, Names{"0"});
}

// The expected "37" is two texts joined: button ID 3 for SHOP and the sid "7". The second opening
// and its OK add nothing, so the callback was dropped after the first close.
TEST_F(DialogsTest, AppChoiceHookRunsItsCallbackOnce) {
  Names got;
  ChoiceDialog d{"T", "M", "7", {{"Shop", DialogButton::SHOP}}};
  HoldWindow::ShowOnce(wm, d, [&](const DialogClose& c) { got.push_back(std::to_string(c.buttonID) + c.sid); });
  HoldWindow* w = wm->holdWindow();
  Press(w->buttonsGO[0].get());
  OpenHold({{"OK", Button::OK}});
  w->OKClick();
  EXPECT_EQ(got, Names{"37"});
}

TEST_F(DialogsTest, QuitWindowOnTheBackKey) {
  Window* other = wm->GetWindow("ProtoA");
  other->gameObject()->SetActive(true);
  window_services::SwitchCamera(true);
  // Throws away what opening ProtoA recorded, so that the empty list below speaks for the quit
  // window alone.
  TakeHud();
  QuitWindow::OpenOnBackKey();
  QuitWindow* q = wm->quitWindow();
  ASSERT_TRUE(q->gameObject()->activeSelf());
  EXPECT_EQ(OpenNames(), Names{"ProtoA(Clone)"}) << "the quit window is never listed";
  EXPECT_TRUE(TakeHud().empty());
  EXPECT_EQ(q->messageLabel->text(), "Leave the islands?");
  q->NotQuit();
  EXPECT_FALSE(q->gameObject()->activeSelf());
  EXPECT_TRUE(CameraOff()) << "another window is still open";
  other->CloseWindow();
  // Alone, cancel frees the camera; a given action runs instead of quitting.
  QuitWindow::OpenOnBackKey();
  int ran = 0;
  // The action given here takes the place of quitting, so no quit is requested. The camera is
  // still freed, as no other window is open.
  q->Init([&] { ++ran; }, {}, "Warning");
  EXPECT_EQ(q->messageLabel->text(), "Warning");
  q->Quit();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(eng::Application::quitRequested());
  EXPECT_FALSE(CameraOff());
  // Opened again without Init, the window no longer uses the earlier action, and Quit goes to the
  // application.
  QuitWindow::OpenOnBackKey();
  q->Quit();
  RunFrames(1);
  EXPECT_TRUE(eng::Application::quitRequested());
}

TEST_F(DialogsTest, NoInternetRetryAsksForTheTimeHalfASecondLater) {
  // Makes the quick check report no connection. It has to be in place before the clock is first
  // asked for, since the clock's own check is what opens the window.
  NetworkManager::SetQuickCheckOverride([] { return false; });
  UnixTime* clock = UnixTime::instance();
  RunFrames(2);
  NoInternetWindow* w = wm->noInternetWindow();
  ASSERT_TRUE(w->gameObject()->activeSelf()) << "the clock's failed check opens the window";
  EXPECT_EQ(OpenNames(), Names{"NoInternetWindow(Clone)"});
  EXPECT_TRUE(CameraOff());
  EXPECT_TRUE(hud->isHide);
  int asked = 0;
  // The retry action counts its calls and then starts the real time check, so the test sees both
  // when it runs and what a second failure does.
  w->Open([&] {
    ++asked;
    return clock->CheckServerTimeWebRequest();
  });
  Press(w->retryBttn);
  EXPECT_FALSE(w->gameObject()->activeSelf());
  ASSERT_NE(WaitToLoadWindow::instance(), nullptr);
  EXPECT_TRUE(WaitToLoadWindow::instance()->IsWaiting());
  EXPECT_TRUE(Logged("OPEN WAIT TO LOAD W"));
  // The wait window covers the pause between the press and the retry. After 0.45 seconds nothing
  // has been asked, and after 0.55 the action has run once.
  RunSeconds(0.45);
  EXPECT_EQ(asked, 0);
  RunSeconds(0.1);
  EXPECT_EQ(asked, 1);
  RunFrames(2);
  EXPECT_TRUE(w->gameObject()->activeSelf()) << "still offline: the window opens again";
  EXPECT_FALSE(WaitToLoadWindow::instance()->IsWaiting()) << "its showing closes the wait window";
}

TEST_F(DialogsTest, NoInternetTimeReplyClosesOnlyAShownWindow) {
  NoInternetWindow* w = wm->noInternetWindow();
  // Opened without a retry action; the time reply alone has to close it.
  w->Open({});
  RunFrames(1);
  UnixTime::OnServerTimeSync().Invoke();
  EXPECT_FALSE(w->gameObject()->activeSelf());
  EXPECT_TRUE(OpenNames().empty());
  // Drops the sounds played so far, so a click from the first closing cannot be taken for one from
  // the second reply.
  SoundManager::Sounds().clearPlayed();
  UnixTime::OnServerTimeSync().Invoke();
  EXPECT_TRUE(PlayedClips().empty()) << "a reply while hidden plays no click";
}

// The background follows the same rule as the tooltip's: the printed size plus the label's offset,
// here 10 and 8, rounded.
TEST_F(DialogsTest, LitheWindowSizesItsBackgroundToTheText) {
  auto* go = eng::ui::AddChild(root->gameObject(), "Tip");
  auto* tip = go->AddComponent<LitheWindow>();
  auto* labelGo = eng::ui::AddChild(go, "Label");
  labelGo->setLocalPosition({-10, 8, 0});
  tip->labelText = labelGo->AddComponent<eng::ui::Label>();
  tip->labelText->setOverflow(eng::ui::Label::Overflow::ResizeFreely);
  tip->background = eng::ui::AddChild(go, "Bg")->AddComponent<eng::ui::Sprite>();
  tip->tipParent = root->gameObject();
  // The arguments are pairs of a name and its value, so each value has to follow its own name.
  tip->Initialize({"text", std::string("Hello there"), "pos", eng::Vec3{5, 6, 0}});
  const eng::Vec2 printed = tip->labelText->printedSize();
  EXPECT_FLOAT_EQ(tip->background->width(), std::nearbyint(printed.x + 10));
  EXPECT_FLOAT_EQ(tip->background->height(), std::nearbyint(printed.y + 8));
  EXPECT_EQ(go->localPosition(), (eng::Vec3{5, 6, 0}));
  // The label needs the greater depth, or the background would cover the text.
  EXPECT_GT(tip->labelText->depth(), tip->background->depth());
  const float before = tip->background->width();
  tip->SetText("Hello there, a longer text");
  EXPECT_GT(tip->background->width(), before);
}

// Screenshots of the two dialogs, compared with the stored pictures.
class DialogScreenshots : public DialogsTest, public ::testing::WithParamInterface<const char*> {};

// The parameter picks the dialog and also names the stored picture, such as win_simple. Any value
// other than "simple" takes the choice dialog branch.
TEST_P(DialogScreenshots, MatchTheStoredPicture) {
  const std::string which = GetParam();
  // A fixed text table, so the button captions in the picture do not depend on another language or
  // an earlier test.
  Lang::SetTable({{"flash:1382952380242", "OK"}}, "en");
  if (which == "simple") {
    SimpleWindow* w = OpenSimple("The barn is full.&Build a storehouse to keep more goods.");
    w->titleLabel->setText("Storage full");
  } else {
    OpenHold({{"Buy", Button::SHOP}, {"Close", Button::CANCEL}});
    wm->holdWindow()->titleWindow->setText("Not enough");
    wm->holdWindow()->descriptionText->setText("You need 3 more planks. Buy them for 5 gems?");
  }
  // Both pictures are taken at the same moment, 0.7 seconds after opening.
  RunSeconds(0.7);
  sky::test::ExpectFrameMatchesGolden("win_" + which, 720, 1280);
}

// A new name here needs its own stored picture, and its own branch above unless it shows the
// choice dialog.
INSTANTIATE_TEST_SUITE_P(Windows, DialogScreenshots, ::testing::Values("simple", "hold"));

}  // namespace
}  // namespace sky::test
