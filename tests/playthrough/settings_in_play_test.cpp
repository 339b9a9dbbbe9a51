// The settings panel as a player meets it on the home island, through the pointer stream: the HUD's
// settings button slides it in, the sound goes off, the fields' notifications go off in the
// notifications tab, a report is typed and sent (the local server keeps it and the send button
// greys), the settings button slides the panel out, and on reopening the sound is still off.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <functional>
#include <string>

#include "core/sound_manager.h"
#include "engine/device.h"
#include "engine/net/http.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/push_manager.h"
#include "periphery/settings_window.h"
#include "playthrough_fixture.h"
#include "support/kept_reports.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class SettingsInPlay : public PlaythroughTest {
 protected:
  SettingsInPlay() { keepShots_ = true; }
  static SettingsWindow* Panel() { return WindowManager::instance()->settingsWindow(); }
  // The panel's widget of that name.
  static eng::GameObject* Part(const std::string& name) {
    // Walks the panel's tree depth first, parent before children, and keeps the first match; a
    // later widget of the same name is ignored. No match gives null, which TapObject turns into a
    // failure. The lambda is held in a std::function so that it can call itself.
    eng::GameObject* found = nullptr;
    std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* o) {
      if (!found && o->name() == name) found = o;
      for (eng::GameObject* c : o->children()) walk(c);
    };
    walk(Panel()->gameObject());
    return found;
  }
  // The two frames let the tap be handled before the caller checks its effect.
  static void TapObject(eng::GameObject* go) {
    ASSERT_TRUE(go);
    Tap(ScreenOfWidget(go));
    RunFrames(2);
  }
  boost::json::value Reports() const { return testsupport::keptReports(server, eng::Device::UniqueId()); }
};

TEST_F(SettingsInPlay, SoundOffFieldsOffAndAReportSent) {
  ASSERT_TRUE(StartGame());
  TakeReward();
  TakeLevelUp();
  eng::GameObject* settingsButton = eng::FindObject("SettingsButton");
  ASSERT_TRUE(settingsButton);

  TapObject(settingsButton);
  SettingsWindow* panel = Panel();
  ASSERT_TRUE(panel && panel->isOpen) << "the settings button slides the panel in";
  // isOpen is already set as the slide begins, while canClose is checked only after its end, so
  // this tap, a few frames in, falls within the slide. The 0.2 s below is a margin past that end.
  TapObject(settingsButton);
  EXPECT_TRUE(panel->isOpen) << "a tap during the opening slide is ignored";
  RunSeconds(SettingsWindow::kSlideSeconds + 0.2);
  ASSERT_TRUE(panel->canClose);
  Shot("settings_open");

  SoundManager* sound = SoundManager::Instance();
  // The sound has to start on, or the check after the tap would prove nothing.
  ASSERT_TRUE(sound->IsPlaySoundEfx());
  TapObject(Part("EnableSound"));
  EXPECT_FALSE(sound->IsPlaySoundEfx()) << "the sound is off";
  EXPECT_TRUE(panel->soundButtonSprite->activeSelf()) << "with its marker";
  Shot("settings_sound_off");

  TapObject(panel->push_Button->gameObject());
  ASSERT_TRUE(panel->push_Tab->activeSelf());
  TapObject(panel->FieldsPushes->gameObject()->parent());
  // The default of 1 is what a missing key would give, so a 0 shows that the tap wrote the
  // setting.
  EXPECT_EQ(eng::Prefs::GetInt(PushStateBridgeModel::kFieldsKey, 1), 0);
  EXPECT_FALSE(PushStateBridgeModel::instance()->CheckPushesType("FieldTile")) << "the planner holds the fields";
  Shot("settings_notifications");
  TapObject(Part("ClosePushTabPanel"));
  ASSERT_TRUE(panel->settings_Tab->activeSelf());

  TapObject(panel->report_Button->gameObject());
  ASSERT_TRUE(panel->report_Tab->activeSelf());
  // The tap gives the field the focus, and Type then writes into it, so each field is tapped
  // before its text. The message has 28 characters with its spaces and full stop, hence 28/200.
  TapObject(panel->emailField->gameObject());
  eng::ui::InputField::Type("Player@Example.org");
  TapObject(panel->msgField->gameObject());
  eng::ui::InputField::Type("The hen stopped laying eggs.");
  EXPECT_EQ(panel->simvolCount->text(), "28/200");
  Shot("settings_report_typed");
  TapObject(panel->sendReportButton->gameObject());
  // Both must hold: the request has finished and the window with the answer is up.
  ASSERT_TRUE(RunUntil([&] { return !panel->isSending() && WindowManager::instance()->simpleWindow()->isShown(); }, 10))
      << "the server answers";
  const boost::json::value kept = Reports();
  ASSERT_TRUE(kept.is_array() && kept.as_array().size() == 1) << boost::json::serialize(kept);
  // Typed with capitals, both texts are kept in lower case. The ASSERT above on exactly one report
  // keeps index 0 valid.
  EXPECT_EQ(kept.as_array()[0].at("email").as_string(), "player@example.org");
  EXPECT_EQ(kept.as_array()[0].at("msg").as_string(), "the hen stopped laying eggs.");
  EXPECT_EQ(panel->sendReportButton->GetComponent<eng::ui::Sprite>()->spriteName(), "GreyBttn65");
  EXPECT_FALSE(panel->sendReportButton->isEnabled()) << "the button greys";
  EXPECT_EQ(panel->msgField->value(), "");
  RunSeconds(0.6);
  Shot("settings_report_sent");
  SimpleWindow* thanks = WindowManager::instance()->simpleWindow();
  TapObject(thanks->okBttn);
  EXPECT_FALSE(thanks->isShown());

  // isOpen falls at once, while the panel's object is expected to be switched off only after the
  // slide, so that check waits for the slide to end.
  TapObject(settingsButton);
  EXPECT_FALSE(panel->isOpen) << "the settings button slides it out";
  RunSeconds(SettingsWindow::kSlideSeconds + 0.2);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(WindowManager::instance()->openWindows.empty());
  Shot("settings_closed");

  TapObject(settingsButton);
  RunSeconds(SettingsWindow::kSlideSeconds + 0.2);
  EXPECT_TRUE(panel->isOpen);
  EXPECT_FALSE(sound->IsPlaySoundEfx()) << "still off";
  EXPECT_TRUE(panel->soundButtonSprite->activeSelf());
  // The panel was last left on the report tab, so this shows that opening it picks the settings
  // tab afresh.
  EXPECT_TRUE(panel->settings_Tab->activeSelf()) << "it opens on the settings tab";
  Shot("settings_reopened");
}

}  // namespace
}  // namespace sky::test
