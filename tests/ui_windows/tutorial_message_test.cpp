// The tutorial's speech window: the monologue's portrait, name and text by the quest's character,
// the dialogue's speakers, texts and hint line, when each button comes, and its press moving the
// tutorial on.
#include <gtest/gtest.h>

#include <string>

#include "core/app.h"
#include "core/lang.h"
#include "engine/camera.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "save/user_controller.h"
#include "support/golden.h"
#include "tutorial/message_window.h"
#include "tutorial/tutorial_components.h"
#include "tutorial/tutorial_manager.h"
#include "ui/window_manager.h"
#include "windows_fixture.h"

namespace sky::test {
namespace {

// Monolog and Dialog put the one shared window through a quest's message. Cases run one after
// another on the same window, and some of them expect what an earlier case left in it.
class TutorialMessage : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    RegisterTutorialComponents();
    // Quest 85 names a character that has no portrait and 86 names none at all, the two ways in
    // which a monologue can lack a speaker of its own.
    eng::Resources::AddText("dataJSON/game", R"({"quests": {
        "80": {"description": "q:80", "character": "2"},
        "83": {"description": "q:83", "character": "3"},
        "85": {"description": "q:85", "character": "7"},
        "86": {"description": "q:86"}}})");
    App::ResetGameJson();
    App::SerializeJSON();
    Lang::SetTable({{"q:80", "Marlow offers a hand."}, {"q:83", "The spring is dry."}, {"q:85", "Someone else."},
                    {"q:86", "Nobody's words."}, {"flash:1409671213710", "Marlow"}, {"personages:3:name", "Csander"},
                    {"storage:162:title", "Prince"}, {"storage:163:title", "Princess"},
                    {"flash:1449657394474", "Tap to go on"}, {"flash:1412586827063", "Where am I?"},
                    {"flash:1412587105954", "A helper came."}, {"flash:1412587116523", "Work goes faster."},
                    {"flash:1412587129583", "Our worker!"}, {"flash:1412587156479", "He clears the land."},
                    {"flash:1412587175126", "The market trades."}, {"flash:1412587193487", "Coins for us."},
                    {"flash:1412587235047", "To the market!"}},
                   "en");
    window = MessageWindow::instance();
    ASSERT_TRUE(window);
  }
  void TearDown() override {
    App::ResetGameJson();
    Lang::Clear();
    WindowsTest::TearDown();
  }
  void Monolog(int quest) {
    window->gameObject()->SetActive(true);
    window->InitializeMonolog(quest);
  }
  // Unlike the monologue, the dialogue is filled by a coroutine that goes on over later frames, so
  // a test has to run frames before it looks at the buttons.
  void Dialog(int quest) {
    window->gameObject()->SetActive(true);
    window->StartCoroutine(window->InitializeDialog(quest), "InitializeDialog");
  }
  // Seconds until GO shows, in steps of a frame; -1 when it did not within 3 s.
  static double SecondsUntilShown(eng::GameObject* go) {
    // Looks before each frame is run, so an object already shown gives 0 and one that shows after
    // 48 frames gives 48 / 60 = 0.8. The limit is 180 frames, or 3 s.
    for (int frame = 0; frame < 180; ++frame) {
      if (go->activeSelf()) return frame / 60.0;
      RunFrames(1);
    }
    // Lies below the lower bound of every case, so a button that never comes fails the comparison.
    return -1;
  }

  MessageWindow* window = nullptr;
};

TEST_F(TutorialMessage, TheMonologueShowsTheCharacterOfTheQuest) {
  // The order matters: 85 and 86 expect the dragon and "Csander" that 83 left behind, so a case
  // put between them must not bring a portrait of its own.
  struct Case {
    int quest;
    std::string sprite, name, text;
    float height;
  } cases[] = {
      {80, "minion", "Marlow", "Marlow offers a hand.", 208},
      {83, "dragon", "Csander", "The spring is dry.", 299},
      // Characters outside 1 to 6, and none, keep the portrait and name of the last message.
      {85, "dragon", "Csander", "Someone else.", 299},
      {86, "dragon", "Csander", "Nobody's words.", 299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest);
    Monolog(c.quest);
    EXPECT_TRUE(window->monolog->activeSelf());
    EXPECT_FALSE(window->dialog->activeSelf());
    EXPECT_EQ(window->monologSprite->spriteName(), c.sprite);
    EXPECT_FLOAT_EQ(window->monologSprite->height(), c.height);
    EXPECT_EQ(window->monologTitleLabel->text(), c.name);
    EXPECT_EQ(window->monologLabel->text(), c.text);
    EXPECT_FALSE(window->monologButton->activeSelf()) << "no button while the bubble grows";
    // The two waits stand on either side of 0.305 s: at 0.28 the button must still be hidden, at
    // 0.33 it must be there.
    RunSeconds(0.28);
    EXPECT_FALSE(window->monologButton->activeSelf());
    RunSeconds(0.05);
    EXPECT_TRUE(window->monologButton->activeSelf()) << "the button after 0.305 s";
    // Hidden again, so that the next case opens the window anew and its button starts out hidden.
    window->gameObject()->SetActive(false);
  }
  const MessageWindow::Portrait* minion = MessageWindow::PortraitOf("2");
  ASSERT_TRUE(minion);
  // The loop ended on the dragon, so this also shows that a known character brings its own
  // portrait and position back.
  Monolog(80);
  EXPECT_EQ(window->monologSprite->gameObject()->localPosition(), minion->position);
}

TEST_F(TutorialMessage, TheDialogueOffersItsButtonOnceItsBubblesHaveGrown) {
  // A dialogue with one bubble offers its button at 0.805 s; a second bubble adds 0.8 s, which
  // makes 1.605. Quest 95 has to stay right after 92, because its head and name are the ones 92
  // set.
  struct Case {
    int quest;
    std::string head, name, first, second;
    bool hint;       // the tap hint line, with the prince alone
    double button;   // seconds until the one button shows
  } cases[] = {
      {0, "HeadPrince2", "Prince", "Where am I?", "", true, 0.805},
      {91, "HeadPrincess2", "Princess", "A helper came.", "Work goes faster.", false, 1.605},
      {93, "HeadPrincess2", "Princess", "The market trades.", "Coins for us.", false, 1.605},
      // A dialogue without texts still shows its two bubbles, empty, and its button.
      {1, "HeadPrincess2", "Princess", "", "", false, 1.605},
      {92, "HeadPrincess2", "Princess", "Our worker!", "He clears the land.", false, 1.605},
      // Right after 92: the prince speaks under the princess's head and name.
      {95, "HeadPrincess2", "Princess", "To the market!", "", true, 0.805},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest);
    Dialog(c.quest);
    // Lets the routine take its first steps before the checks. This frame is not seen by
    // SecondsUntilShown, so it is added back below as 1/60 s.
    RunFrames(1);
    EXPECT_FALSE(window->monolog->activeSelf());
    EXPECT_TRUE(window->dialog->activeSelf());
    EXPECT_EQ(window->firstSprite->spriteName(), c.head);
    EXPECT_EQ(window->firstSprite->gameObject()->localScale().x, -1) << "mirrored";
    EXPECT_EQ(window->firstTitleLabel->text(), c.name);
    // With the hint line the button belongs to the first bubble, otherwise to the second. The one
    // not expected must stay hidden throughout.
    eng::GameObject* button = c.hint ? window->firstDialogButton : window->secondDialogButton;
    eng::GameObject* other = c.hint ? window->secondDialogButton : window->firstDialogButton;
    // Each wait of the routine ends on a frame: a frame's slack per step.
    const double shownAfter = SecondsUntilShown(button) + 1 / 60.0;
    // For 0.805 the accepted range is 0.785 to 0.885 s; for 1.605 it is 1.585 to 1.685 s. The
    // upper side is wider because waits end late, on a frame.
    EXPECT_GE(shownAfter, c.button - 0.02);
    EXPECT_LE(shownAfter, c.button + 0.08);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(window->firstDialogLabel->text(), c.first);
    EXPECT_EQ(window->secondDialog->activeSelf(), !c.hint) << "the prince alone has one bubble";
    if (!c.hint) {
      EXPECT_EQ(window->secondDialogLabel->text(), c.second);
      EXPECT_EQ(window->secondTitleLabel->text(), "Prince");
    } else {
      EXPECT_TRUE(window->tutorialTapText->activeSelf());
      EXPECT_EQ(window->tutorialTapText->GetComponentInChildren<eng::ui::Label>()->text(), "Tap to go on");
    }
    window->gameObject()->SetActive(false);
  }
}

TEST_F(TutorialMessage, ThePressHidesTheWindowAndMovesTheTutorialOnOnce) {
  auto* user = eng::GameObject::Create("UserController")->AddComponent<UserController>();
  // Phase 6 waits for a tap on the chest and shows no message, so the window stays hidden after the press.
  user->tutorialPhase = 5;
  auto* tutorial = eng::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
  eng::Camera* hudCamera = root->uiCamera();
  // The tutorial gets the same camera whose event mask is checked below; the UI layer's bit in
  // that mask tells whether the HUD takes input.
  tutorial->uiCamera = hudCamera;
  tutorial->DisableGUI(true);
  Monolog(80);
  EXPECT_FALSE(eng::LayerMask::Contains(hudCamera->eventMask, eng::LayerMask::kUI)) << "HUD input is the tutorial's";
  // Past the 0.305 s after which the monologue's button shows, so the UI layer must be back in the
  // mask.
  RunSeconds(0.4);
  EXPECT_TRUE(eng::LayerMask::Contains(hudCamera->eventMask, eng::LayerMask::kUI)) << "the button hands it back";
  (void)PlayedClips();
  // One press does three things: it hides the window, moves the phase from 5 to exactly 6 and
  // plays the closing sound as the latest clip.
  window->Click();
  EXPECT_FALSE(window->isShown());
  EXPECT_EQ(user->tutorialPhase, 6);
  EXPECT_EQ(PlayedClips().back(), Window::kCloseSound);
}

TEST_F(TutorialMessage, MatchesTheStoredPictures) {
  // The stored pictures contain these sentences, which differ from those of SetUp, so a change of
  // wording here also changes what the frames are compared with.
  Lang::SetTable({{"q:80", "A cheerful helper offers a hand."}, {"flash:1409671213710", "Marlow"},
                  {"storage:162:title", "Prince"}, {"storage:163:title", "Princess"},
                  {"flash:1412587105954", "A helper has come to us. Listen to what he says."},
                  {"flash:1412587116523", "With a helper the work goes faster."}},
                 "en");
  Monolog(80);
  RunSeconds(0.5);
  ExpectFrameMatchesGolden("tutorial_monolog_80", 720, 1280);
  window->gameObject()->SetActive(false);
  Dialog(91);
  // Longer than the 1.605 s that a dialogue with two bubbles needs, so both bubbles and the button
  // are in the picture.
  RunSeconds(2);
  ExpectFrameMatchesGolden("tutorial_dialog_91", 720, 1280);
}

}  // namespace
}  // namespace sky::test
