#pragma once
// The settings panel: it slides in over the island from above on the HUD's settings button and
// slides out on the next tap, once its first opening slide has ended. Tabs: settings (sound, music,
// vibration, the frame-rate label, the social and games-service logins, the language flag),
// language (the language list), additional (links and the cache clear), cross-promotion, report
// (a message to support) and notifications (the four categories of local notifications).
//
// It opens and closes itself with its own slides, not by the window registry's usual path: while
// open it stands twice in WindowManager::openWindows (its showing adds it, the opening adds it once
// more); the close tap removes one entry and the end of the closing slide the other.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "ui/window.h"

namespace eng::ui {
class Button;
class InputField;
class Label;
class Sprite;
class Toggle;
class TweenPosition;
class Widget;
}  // namespace eng::ui

namespace sky {

class ChangeButtonSprite;
class ChooseLangWindow;

class SettingsWindow : public Window {
  SKY_COMPONENT(SettingsWindow)

 public:
  static constexpr const char* kTemplateName = "SettingsWindow";
  static constexpr float kSlideSeconds = 0.4f;
  // Where the closed panel waits, above the screen's top.
  static constexpr eng::Vec3 kClosedPosition{0, 600, 0};
  static constexpr const char* kReportSendTimeKey = "reportSendTime";
  static constexpr std::int64_t kReportCooldownSeconds = 300;
  static constexpr const char* kClearPrefsKey = "clearPrefs";
  static constexpr const char* kNeedConnectFbKey = "needConnectFB";
  static constexpr const char* kNeedSyncSaveKey = "needSyncSave";
  static constexpr const char* kBundleVersionKey = "bundleVersionData";
  static constexpr const char* kSidToBundleKey = "sidToBundleNameDependency";
  static constexpr const char* kClearPrefsScene = "PregameWithReporter";

  // Texts of the answers and checks.
  static constexpr const char* kCacheTitleKey = "flash:1382952379893";
  static constexpr const char* kCacheMessageKey = "flash:1481705374526";
  static constexpr const char* kReportTitleKey = "flash:1463148656786";
  static constexpr const char* kBadEmailKey = "flash:1482404158319";
  static constexpr const char* kBadMessageKey = "flash:1482404213918";
  static constexpr const char* kReportFailedKey = "flash:1382952379662";
  static constexpr const char* kReportThanksKey = "flash:1482404364828";
  static constexpr const char* kFbLoggedInKey = "flash:1452700679818";
  static constexpr const char* kFbLoggedOutKey = "flash:1452700870874";
  static constexpr const char* kGpSignedInKey = "flash:1452700764196";
  static constexpr const char* kGpSignedOutKey = "flash:1452700829632";
  static constexpr const char* kPrivacyKey = "flash:1700000000101";
  static constexpr const char* kCrosspromoKey = "flash:1700000000102";
  static constexpr const char* kBackKey = "flash:1382952380298";

  // The flag picture of a language code; null for a code outside the table.
  static const char* FlagOf(const std::string& code);
  // Whether a report may go: the e-mail (lower-cased) has at least 3 characters and an "@", the
  // message (lower-cased) more than 4 and at most 200 characters. Otherwise the text key saying
  // what is wrong is written to WHY.
  static bool CanSend(const std::string& email, const std::string& message, std::string* why = nullptr);

  // ---- Tabs ----
  eng::GameObject* settings_Tab = nullptr;
  eng::GameObject* language_Tab = nullptr;
  eng::GameObject* additional_Tab = nullptr;
  eng::GameObject* crosspromo_Tab = nullptr;
  eng::GameObject* report_Tab = nullptr;
  eng::GameObject* push_Tab = nullptr;
  eng::ui::Sprite* settings_Button = nullptr;
  eng::ui::Sprite* language_Button = nullptr;
  eng::ui::Sprite* additional_Button = nullptr;
  eng::ui::Sprite* crosspromo_Button = nullptr;
  eng::ui::Sprite* report_Button = nullptr;
  eng::ui::Sprite* push_Button = nullptr;
  std::vector<ChangeButtonSprite*> Tabs;

  // ---- Panel state ----
  bool isOpen = false;
  bool canClose = false;
  eng::ui::TweenPosition* tweenOpen = nullptr;
  eng::ui::TweenPosition* tweenClose = nullptr;
  std::vector<eng::GameObject*> closeColliders;

  // ---- Switches ----
  eng::GameObject* soundButtonSprite = nullptr;  // the "off" markers
  eng::GameObject* musicButtonSprite = nullptr;
  eng::GameObject* vibrationButtonSprite = nullptr;
  bool showFPS = true;
  eng::ui::Label* fpsLabel = nullptr;
  eng::ui::Sprite* flagButtonSprite = nullptr;

  // ---- Social ----
  eng::ui::Button* FbButton = nullptr;
  eng::ui::Sprite* backFB = nullptr;
  eng::ui::Sprite* icoFB = nullptr;
  eng::ui::Label* FbLabel = nullptr;
  bool fbConnected = false;
  eng::ui::Button* GpButton = nullptr;
  eng::ui::Sprite* backGp = nullptr;
  eng::ui::Sprite* icoGp = nullptr;
  eng::ui::Label* GpLabel = nullptr;
  bool gpConnected = false;
  eng::ui::Label* userIdLabel = nullptr;

  // ---- Notifications ----
  bool animalPushesbool = true;
  bool goldenPushesbool = true;
  bool fieldsPushesbool = true;
  bool petsPushesbool = true;
  eng::ui::Label* animalPushes = nullptr;
  eng::ui::Label* goldenPushes = nullptr;
  eng::ui::Label* FieldsPushes = nullptr;
  eng::ui::Label* PetsPushes = nullptr;

  // ---- Report ----
  eng::ui::InputField* msgField = nullptr;
  eng::ui::InputField* emailField = nullptr;
  eng::ui::Button* sendReportButton = nullptr;
  eng::ui::Label* simvolCount = nullptr;
  FontColors redFont{eng::Color::black(), eng::Color{0.85f, 0.1f, 0.1f, 1}};
  FontColors normFont{eng::Color::black(), eng::Color{0.37f, 0.22f, 0.02f, 1}};
  int maxCharCount = 200;

  // ---- Other ----
  ChooseLangWindow* chooseLang = nullptr;
  eng::GameObject* clearPrefsButton = nullptr;
  eng::ui::Label* communityLabel = nullptr;
  eng::ui::Label* developerLabel = nullptr;
  eng::ui::Label* privacyLabel = nullptr;
  eng::ui::Label* windowTitle = nullptr;
  eng::ui::Label* settingsButtonText = nullptr;
  eng::ui::Label* clearCacheText = nullptr;
  eng::ui::Label* clearCacheTabSettings = nullptr;
  eng::ui::Label* additionalButtonText = nullptr;
  eng::ui::Label* emailText = nullptr;
  eng::ui::Label* reportButtonText = nullptr;
  eng::ui::Label* sendReportLabel = nullptr;
  eng::ui::Label* messageTitle = nullptr;
  eng::ui::Label* pushesLabel = nullptr;
  eng::ui::Label* crosspromoButtonText = nullptr;
  eng::ui::Label* languageTabTitleLabel = nullptr;
  eng::ui::Label* pushTabTitleLabel = nullptr;
  eng::ui::Label* reportEmailTitleLabel = nullptr;
  eng::ui::Label* crosspromoText = nullptr;
  // The language and notification tabs' back buttons.
  std::vector<eng::ui::Label*> backLabels;

  // The settings button, the language list after a choice, and the panel's own link and login
  // buttons: slides the panel in, or out when it is open and may close.
  void OpenClosePanel();

  // ---- Button handlers ----
  void OpenSettingsTab();
  void OpenLanguageTab();
  void OpenAdditionalTab();
  void OpenCrosspromoTab();
  void OpenPushTab();
  void OpenReportTab();
  void CloseLanguageTabPanel();
  void ClosePushTabPanel();
  void SetTab(int ind);
  void EnableSound();
  void EnableMusic();
  void EnableVibration();
  void ShowHideFPS();
  void LoginFB();
  void LoginGP();
  void OpenCommunity();
  void OpenDeveloper();
  void OpenPrivacyPolicy();
  void ClearCache();
  void SendReport();
  void UpdateCharLabel();
  void OnPushToogleClick(const std::string& push);
  void ClearKeyValueStore();
  // The ends of the opening and the closing slide.
  void CanClose();
  void DisableWindow();

  void CheckSocialButtons();
  void ReadFromSavePushes();
  void CheckButtonState();
  void SwitchLanguageFlag();

  // Whether the routines of the cache clear and the report are running.
  bool isClearing() const { return clearing_; }
  bool isSending() const { return sending_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

 protected:
  void OnShown() override;
  // Its routines end with the showing: a report or a clear cut off by a close is over.
  void OnHidden() override {
    sending_ = false;
    clearing_ = false;
  }

 private:
  void EnsureSlides();
  void TabsChange(eng::GameObject* tab, eng::ui::Sprite* picture);
  void ShowOffMarkers();
  void SetTexts();
  void BindButtons();
  void OpenPage(const std::string& url, const char* what);
  void ShowMessage(const char* titleKey, const char* messageKey);
  static void OpenNoInternet();
  eng::Routine Clear();
  eng::Routine Send(std::string email, std::string message);

  bool clearing_ = false;
  bool sending_ = false;
  bool togglesBySettings_ = false;
  double fpsSince_ = 0;
  int fpsFrames_ = 0;
};

}  // namespace sky
