/*
 * Runs the sliding settings panel: its tab pages, switches, social logins, links, cache clearing,
 * push categories and report form. Awake builds the two slides, fills the labels and binds the
 * template's buttons by object name; after that OpenClosePanel starts one slide or the other, and
 * the slides' ends call CanClose and DisableWindow. isOpen, canClose and the colliders of the
 * close buttons together decide what a tap on the panel's button does. Push choices and the
 * report's waiting time are kept in eng::Prefs and read back when the panel or the report tab
 * opens. Clear and Send are routines that wait over several frames, each with a flag that refuses
 * a second start meanwhile.
 */
#include "periphery/settings_window.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "core/asset_bundle_cache.h"
#include "core/asset_bundle_loader.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "core/unix_time.h"
#include "core/vibrate_manager.h"
#include "core/web_request_post.h"
#include "core/language_window.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/time.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "periphery/push_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "ui/no_internet_window.h"
#include "ui/simple_window.h"
#include "ui/tabs.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

constexpr eng::Color kTabGrey{210 / 255.0f, 210 / 255.0f, 210 / 255.0f, 1};
constexpr float kTabWidth = 177, kTabHeight = 48;
// The language button has a size of its own, so TabsChange sizes it apart from the other tab
// buttons.
constexpr float kLanguageButtonWidth = 130, kLanguageButtonHeight = 83;

// ASCII letters lowered; other bytes (the rest of UTF-8 text) kept as they are.
std::string lowered(std::string text) {
  // A plain range test does not depend on the locale. Every byte of a multi-byte UTF-8 character
  // is 0x80 or above, so none can fall between 'A' and 'Z' and be damaged.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Characters, not bytes: a Russian message counts its letters.
std::size_t characters(const std::string& text) {
  // UTF-8 continuation bytes look like 10xxxxxx, so the mask 0xC0 leaves 0x80 for them and they
  // are not counted. Two Cyrillic letters take four bytes, two of them continuations, and count as
  // 2.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The pages come from settings; only web pages are handed to the platform.
bool isWebPage(const std::string& url) {
  const std::string low = lowered(url.substr(0, 8));
  return (low.rfind("http://", 0) == 0 && url.size() > 7) || (low.rfind("https://", 0) == 0 && url.size() > 8);
}

// The close buttons keep their look while their colliders are off.
void setCollidersOn(const std::vector<eng::GameObject*>& objects, bool on) {
  for (eng::GameObject* go : objects) {
    if (!go) continue;
    // A Button is asked first and switches its collider itself; only an object without one has its
    // WidgetCollider switched directly.
    if (auto* button = go->GetComponent<eng::ui::Button>()) {
      // Switched on with its look: a button shown while its collider was off took the disabled one.
      if (on)
        button->setIsEnabled(true);
      else
        button->SetColliderEnabled(false);
    }
    else if (auto* c = go->GetComponent<eng::ui::WidgetCollider>())
      c->SetEnabled(on);
  }
}

// Gives the object a Button if it has none, so a template object needs only the right name to
// become clickable. The function is taken by value because BindButtons may hand the same handler
// to several objects.
void bindClick(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  if (!button) button = go->AddComponent<eng::ui::Button>();
  button->onClick.Add(std::move(fn));
}


}  // namespace

// The match is exact: "de" gives "German", while "DE" or an unlisted code gives null, on which
// SwitchLanguageFlag leaves the picture as it was. The result points to a string literal, so it
// stays valid after the call.
const char* SettingsWindow::FlagOf(const std::string& code) {
  static constexpr std::pair<const char*, const char*> kFlags[] = {
      {"ru", "Russian"}, {"en", "EngLang"}, {"de", "German"},  {"pl", "Polish"},     {"es", "Spanish"},
      {"fr", "French"},  {"it", "Italian"}, {"nl", "Dutch"},   {"pt", "Portuguese"}, {"cn", "Chinese"},
  };
  for (const auto& [c, picture] : kFlags)
    if (code == c) return picture;
  return nullptr;
}

// Checks the address first, so when both are wrong the address is what gets reported. The reason
// is a text key for ShowMessage; why may be null and is left untouched when the report can be
// sent.
bool SettingsWindow::CanSend(const std::string& email, const std::string& message, std::string* why) {
  const std::string mail = lowered(email);
  const std::string msg = lowered(message);
  // Only the length and the presence of '@' are tested: "a@b" passes with 3 characters, "a@" fails
  // with 2.
  if (characters(mail) < 3 || mail.find('@') == std::string::npos) {
    if (why) *why = kBadEmailKey;
    return false;
  }
  // Messages of 5 to 200 characters pass, both ends included. Spaces count like letters, and 200
  // Cyrillic letters pass although they take 400 bytes.
  const std::size_t length = characters(msg);
  if (length <= 4 || length > 200) {
    if (why) *why = kBadMessageKey;
    return false;
  }
  return true;
}

// Gives the visitor the base window's fields, then the members a template can fill, each under its
// own name. Running state such as isOpen, clearing_ and sending_ is left out.
void SettingsWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("settings_Tab", settings_Tab);
  v.Field("language_Tab", language_Tab);
  v.Field("additional_Tab", additional_Tab);
  v.Field("crosspromo_Tab", crosspromo_Tab);
  v.Field("report_Tab", report_Tab);
  v.Field("push_Tab", push_Tab);
  v.Field("settings_Button", settings_Button);
  v.Field("language_Button", language_Button);
  v.Field("additional_Button", additional_Button);
  v.Field("crosspromo_Button", crosspromo_Button);
  v.Field("report_Button", report_Button);
  v.Field("push_Button", push_Button);
  v.Field("Tabs", Tabs);
  v.Field("closeColliders", closeColliders);
  v.Field("soundButtonSprite", soundButtonSprite);
  v.Field("musicButtonSprite", musicButtonSprite);
  v.Field("vibrationButtonSprite", vibrationButtonSprite);
  v.Field("fpsLabel", fpsLabel);
  v.Field("flagButtonSprite", flagButtonSprite);
  v.Field("FbButton", FbButton);
  v.Field("backFB", backFB);
  v.Field("icoFB", icoFB);
  v.Field("FbLabel", FbLabel);
  v.Field("GpButton", GpButton);
  v.Field("backGp", backGp);
  v.Field("icoGp", icoGp);
  v.Field("GpLabel", GpLabel);
  v.Field("userIdLabel", userIdLabel);
  v.Field("animalPushes", animalPushes);
  v.Field("goldenPushes", goldenPushes);
  v.Field("FieldsPushes", FieldsPushes);
  v.Field("PetsPushes", PetsPushes);
  v.Field("msgField", msgField);
  v.Field("emailField", emailField);
  v.Field("sendReportButton", sendReportButton);
  v.Field("simvolCount", simvolCount);
  v.Field("maxCharCount", maxCharCount);
  v.Field("chooseLang", chooseLang);
  v.Field("clearPrefsButton", clearPrefsButton);
  v.Field("communityLabel", communityLabel);
  v.Field("developerLabel", developerLabel);
  v.Field("privacyLabel", privacyLabel);
  v.Field("windowTitle", windowTitle);
  v.Field("settingsButtonText", settingsButtonText);
  v.Field("clearCacheText", clearCacheText);
  v.Field("clearCacheTabSettings", clearCacheTabSettings);
  v.Field("additionalButtonText", additionalButtonText);
  v.Field("emailText", emailText);
  v.Field("reportButtonText", reportButtonText);
  v.Field("sendReportLabel", sendReportLabel);
  v.Field("messageTitle", messageTitle);
  v.Field("pushesLabel", pushesLabel);
  v.Field("crosspromoButtonText", crosspromoButtonText);
  v.Field("languageTabTitleLabel", languageTabTitleLabel);
  v.Field("pushTabTitleLabel", pushTabTitleLabel);
  v.Field("reportEmailTitleLabel", reportEmailTitleLabel);
  v.Field("crosspromoText", crosspromoText);
  v.Field("backLabels", backLabels);
}

// ---- Creation ----

void SettingsWindow::EnsureSlides() {
  // Awake and OpenClosePanel both call this, and the second call ends here. OpenClosePanel uses
  // both slides without a null check, so it relies on this having run.
  if (tweenOpen && tweenClose) return;
  // The two slides, their ends bound to CanClose and DisableWindow.
  eng::GameObject* go = gameObject();
  tweenOpen = go->AddComponent<eng::ui::TweenPosition>();
  tweenClose = go->AddComponent<eng::ui::TweenPosition>();
  for (eng::ui::TweenPosition* t : {tweenOpen, tweenClose}) {
    // Off until OpenClosePanel plays one; otherwise both would be moving the same object from the
    // moment they are added.
    t->SetEnabled(false);
    t->duration = kSlideSeconds;
    t->method = eng::Ease::OutCubic;
  }
  // The closing slide is the opening one with its ends swapped, so the panel leaves the way it
  // came.
  tweenOpen->from = kClosedPosition;
  tweenOpen->to = {0, 0, 0};
  tweenClose->from = {0, 0, 0};
  tweenClose->to = kClosedPosition;
  tweenOpen->SetOnFinished([this] { CanClose(); });
  tweenClose->SetOnFinished([this] { DisableWindow(); });
}

void SettingsWindow::Awake() {
  // The limit shown by the counter. CanSend and UpdateCharLabel compare with a literal 200, so a
  // new limit has to be set in all three places.
  maxCharCount = 200;
  EnsureSlides();
  if (clearPrefsButton) clearPrefsButton->SetActive(false);
  isOpen = false;
  // Starts as shown, so the first ShowHideFPS hides the label.
  showFPS = true;
  ShowOffMarkers();
  SwitchLanguageFlag();
  SetTexts();
  BindButtons();
  // The close buttons stay dead until the opening slide ends and CanClose switches them on.
  setCollidersOn(closeColliders, false);
}

// Pairs each label with its text key and writes the looked-up text. A label the template does not
// have is null and is skipped, so templates may carry only some of them.
void SettingsWindow::SetTexts() {
  const std::pair<eng::ui::Label*, const char*> texts[] = {
      {communityLabel, "flash:1455700400240"},     {developerLabel, "flash:1455716069545"},
      {privacyLabel, kPrivacyKey},       {windowTitle, "flash:1481105374528"},
      {settingsButtonText, "flash:1481105374528"}, {clearCacheText, "flash:1481105499281"},
      {clearCacheTabSettings, "flash:1481105499281"}, {additionalButtonText, "flash:1481110193785"},
      {emailText, "flash:1481293950880"},          {reportButtonText, "flash:1482403152500"},
      {sendReportLabel, "flash:1382952380137"},    {messageTitle, "flash:1482403439048"},
      {animalPushes, "flash:1482161747164"},       {goldenPushes, "flash:1482162248494"},
      {FieldsPushes, "flash:1482161627399"},       {PetsPushes, "flash:1482162217470"},
      {pushesLabel, "flash:1482161215341"},        {crosspromoButtonText, "flash:1481203128805"},
      {languageTabTitleLabel, "flash:1456305584110"}, {pushTabTitleLabel, "flash:1509621027652"},
      {reportEmailTitleLabel, "flash:1482404158319"}, {crosspromoText, kCrosspromoKey},
  };
  for (const auto& [label, key] : texts)
    if (label) label->setText(Text(key));
  for (eng::ui::Label* label : backLabels)
    if (label) label->setText(Text(kBackKey));
}

void SettingsWindow::BindButtons() {
  // The buttons' objects are named after their handlers on the template.
  const std::pair<const char*, std::function<void()>> handlers[] = {
      {"OpenSettingsTab", [this] { OpenSettingsTab(); }},
      {"OpenLanguageTab", [this] { OpenLanguageTab(); }},
      {"OpenAdditionalTab", [this] { OpenAdditionalTab(); }},
      {"OpenCrosspromoTab", [this] { OpenCrosspromoTab(); }},
      {"OpenPushTab", [this] { OpenPushTab(); }},
      {"OpenReportTab", [this] { OpenReportTab(); }},
      {"CloseLanguageTabPanel", [this] { CloseLanguageTabPanel(); }},
      {"ClosePushTabPanel", [this] { ClosePushTabPanel(); }},
      {"EnableSound", [this] { EnableSound(); }},
      {"EnableMusic", [this] { EnableMusic(); }},
      {"EnableVibration", [this] { EnableVibration(); }},
      {"ShowHideFPS", [this] { ShowHideFPS(); }},
      {"LoginFB", [this] { LoginFB(); }},
      {"LoginGP", [this] { LoginGP(); }},
      {"OpenCommunity", [this] { OpenCommunity(); }},
      {"OpenDeveloper", [this] { OpenDeveloper(); }},
      {"OpenPrivacyPolicy", [this] { OpenPrivacyPolicy(); }},
      {"ClearCache", [this] { ClearCache(); }},
      {"SendReport", [this] { SendReport(); }},
      {"ClearKeyValueStore", [this] { ClearKeyValueStore(); }},
      {"ClosePanel", [this] { OpenClosePanel(); }},
      {"Cross", [this] { OpenClosePanel(); }},
  };
  // Walks the whole tree under the panel, the panel's own object included. It is a std::function
  // so that the lambda can call itself by name, and the reference captures hold because it is used
  // only within this call.
  std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* o) {
    // The names must match exactly. Each object bearing a listed name is bound, not just the
    // first, so several buttons of one name all work.
    for (const auto& [name, fn] : handlers)
      if (o->name() == name) bindClick(o, fn);
    for (eng::GameObject* child : o->children()) walk(child);
  };
  walk(gameObject());
  // Each category's toggle is on the parent of its label.
  const std::pair<eng::ui::Label*, const char*> toggles[] = {
      {animalPushes, "AnimalPushes"}, {goldenPushes, "GoldenPushes"}, {FieldsPushes, "FieldsPushes"},
      {PetsPushes, "PetsPushes"}};
  for (const auto& [label, push] : toggles) {
    // Any missing link (no label, no object, no parent, no Toggle) gives null here or below, and
    // that category is left unbound.
    eng::GameObject* holder = label && label->gameObject() ? label->gameObject()->parent() : nullptr;
    auto* toggle = holder ? holder->GetComponent<eng::ui::Toggle>() : nullptr;
    if (!toggle) continue;
    std::string name = push;
    // The new state is ignored because OnPushToogleClick flips its own flag. While
    // togglesBySettings_ is up the change comes from ReadFromSavePushes, not from a tap; taking it
    // for one would flip the stored choice.
    toggle->onChange.Add([this, name](bool) {
      if (!togglesBySettings_) OnPushToogleClick(name);
    });
  }
  // Keeps the character counter in step with the text as it is edited.
  if (msgField) msgField->onChange.Add([this](const std::string&) { UpdateCharLabel(); });
}

// ---- Opening and closing ----

void SettingsWindow::OpenClosePanel() {
  PlaySound(kCloseSound);
  eng::GameObject* go = gameObject();
  // A panel that someone else hid (the registry's close-all) counts as closed.
  EnsureSlides();
  // Opens when closed or hidden, closes otherwise. isOpen falls as soon as the closing slide
  // starts, so a tap during that slide comes here and opens the panel again.
  if (!isOpen || !go->activeSelf()) {
    SwitchCamera(true);
    HudOff();
    // Tapped again during the closing slide: the slide stops here, so its end cannot hide the
    // panel that is opening.
    tweenClose->SetEnabled(false);
    go->SetActive(true);
    // Rewound first, so the panel enters from kClosedPosition even if an earlier slide was stopped
    // halfway.
    tweenOpen->ResetToBeginning();
    tweenOpen->PlayForward();
    isOpen = true;
    AddToOpenWindows();
    // The page, the social buttons and the push toggles are set anew at each opening, since logins
    // and stored values may have changed while the panel was closed.
    TabsChange(settings_Tab, settings_Button);
    CheckSocialButtons();
    ReadFromSavePushes();
    return;
  }
  // Refused while canClose is false; CanClose sets it when an opening slide ends.
  if (!canClose) return;
  // Stopped before the closing slide starts, so that two tweens never move the panel at once.
  tweenOpen->SetEnabled(false);
  tweenClose->ResetToBeginning();
  tweenClose->PlayForward();
  isOpen = false;
  RemoveFromOpenWindows();
  setCollidersOn(closeColliders, false);
}

void SettingsWindow::CanClose() {
  canClose = true;
  setCollidersOn(closeColliders, true);
}

// Runs at the end of the closing slide, so the panel stays visible until it has left the screen.
void SettingsWindow::DisableWindow() {
  RemoveFromOpenWindows();
  // The panel has taken itself off the open list just above, so it does not count itself here. If
  // another window is open by now, say the offline notice after a failed login, the HUD stays off
  // and the camera stays switched.
  if (NoWindowOpen()) {
    HudOn();
    SwitchCamera(false);
  }
  gameObject()->SetActive(false);
  gameObject()->setLocalPosition(kClosedPosition);
  // All tabs are released before the first is pressed, so the next opening starts with a single
  // active tab.
  for (ChangeButtonSprite* tab : Tabs)
    if (tab) tab->MakeUnactive();
  if (!Tabs.empty() && Tabs.front()) Tabs.front()->MakeActive();
}

// Puts the panel at its closed position and refreshes the player's id, which keeps its old text
// while there is no UserController.
void SettingsWindow::OnShown() {
  gameObject()->setLocalPosition(kClosedPosition);
  AddToOpenWindows();
  PlaySound(kOpenSound);
  if (userIdLabel)
    if (UserController* uc = UserController::instance()) userIdLabel->setText(uc->userID);
}

// ---- Tabs ----

void SettingsWindow::TabsChange(eng::GameObject* tab, eng::ui::Sprite* picture) {
  PlaySound(kCloseSound);
  // All pages go off before the chosen one goes on, so at most one is visible. Pages and buttons
  // the template lacks are null and skipped.
  for (eng::GameObject* t : {settings_Tab, language_Tab, additional_Tab, crosspromo_Tab, report_Tab, push_Tab})
    if (t) t->SetActive(false);
  // The language button is not in this list: it is never greyed, only given its own size below.
  for (eng::ui::Sprite* b : {settings_Button, additional_Button, crosspromo_Button, report_Button, push_Button})
    if (b) {
      b->setColor(kTabGrey);
      b->SetDimensions(kTabWidth, kTabHeight);
    }
  if (language_Button) language_Button->SetDimensions(kLanguageButtonWidth, kLanguageButtonHeight);
  if (tab) tab->SetActive(true);
  // Must follow the greying loop, or the chosen button would end up grey like the rest.
  if (picture) picture->setColor(eng::Color::white());
}

void SettingsWindow::OpenSettingsTab() { TabsChange(settings_Tab, settings_Button); }
void SettingsWindow::OpenLanguageTab() { TabsChange(language_Tab, language_Button); }
void SettingsWindow::OpenAdditionalTab() { TabsChange(additional_Tab, additional_Button); }
void SettingsWindow::OpenCrosspromoTab() { TabsChange(crosspromo_Tab, crosspromo_Button); }
void SettingsWindow::OpenPushTab() { TabsChange(push_Tab, push_Button); }

void SettingsWindow::OpenReportTab() {
  TabsChange(report_Tab, report_Button);
  // The waiting time after a report may have run out since the last look, so the button is judged
  // again each time the tab opens.
  CheckButtonState();
}

// Goes back to the settings page by switching the two pages only; unlike TabsChange it plays no
// sound and leaves the button colours alone.
void SettingsWindow::CloseLanguageTabPanel() {
  if (language_Tab) language_Tab->SetActive(false);
  if (settings_Tab) settings_Tab->SetActive(true);
}

void SettingsWindow::ClosePushTabPanel() {
  if (push_Tab) push_Tab->SetActive(false);
  if (settings_Tab) settings_Tab->SetActive(true);
}

void SettingsWindow::SetTab(int ind) {
  // The sign is tested before the cast, as -1 turned into size_t would be a huge index. An index
  // out of range or an empty slot does nothing.
  if (ind >= 0 && ind < static_cast<int>(Tabs.size()) && Tabs[static_cast<std::size_t>(ind)])
    Tabs[static_cast<std::size_t>(ind)]->MakeActive();
}

// ---- Switches ----

void SettingsWindow::ShowOffMarkers() {
  // The sprites mark what is off, so each is shown when its setting is off. Without a SoundManager
  // the sound and music marks are hidden.
  SoundManager* sound = SoundManager::Instance();
  if (soundButtonSprite) soundButtonSprite->SetActive(sound && !sound->IsPlaySoundEfx());
  if (musicButtonSprite) musicButtonSprite->SetActive(sound && !sound->IsPlaySoundMusic());
  if (vibrationButtonSprite) vibrationButtonSprite->SetActive(!VibrateManager::IsVibrationOn());
}

void SettingsWindow::EnableSound() {
  // Played before the switch, so the click goes by the setting as it was before the tap. The marks
  // are redrawn last, from the new state.
  PlaySound(kCloseSound);
  if (SoundManager* sound = SoundManager::Instance()) sound->SetPlaySoundEfx(!sound->IsPlaySoundEfx());
  ShowOffMarkers();
}

void SettingsWindow::EnableMusic() {
  PlaySound(kCloseSound);
  if (SoundManager* sound = SoundManager::Instance()) sound->SetPlaySoundMusic(!sound->IsPlaySoundMusic());
  ShowOffMarkers();
}

void SettingsWindow::EnableVibration() {
  PlaySound(kCloseSound);
  VibrateManager::SetVibrationOn(!VibrateManager::IsVibrationOn());
  ShowOffMarkers();
}

void SettingsWindow::ShowHideFPS() {
  showFPS = !showFPS;
  // Hidden through zero alpha rather than by deactivating it, so Update goes on counting frames
  // and the number is current when it is shown again.
  if (fpsLabel) fpsLabel->setColor(showFPS ? eng::Color{0, 0, 0, 1} : eng::Color{1, 1, 1, 0});
}

void SettingsWindow::Update() {
  // The frame-rate label counts the frames of each half second.
  static constexpr double kSpan = 0.5;
  if (!fpsLabel) return;
  // Unscaled time, so slowing or stopping the game's clock does not distort the rate.
  const double now = eng::Time::unscaledTime();
  // Zero means no span has begun; the first frame begins one.
  if (fpsSince_ <= 0) fpsSince_ = now;
  ++fpsFrames_;
  if (now - fpsSince_ >= kSpan) {
    // Divides by the time that really passed, which is at least kSpan and so never zero; adding
    // 0.5 before the cast rounds to nearest. For example, 31 frames in 0.516 s give 60.08, shown
    // as "60 FPS".
    fpsLabel->setText(std::to_string(static_cast<int>(fpsFrames_ / (now - fpsSince_) + 0.5)) + " FPS");
    fpsFrames_ = 0;
    fpsSince_ = now;
  }
}

void SettingsWindow::SwitchLanguageFlag() {
  const char* picture = FlagOf(Lang::GetCurrLanguage());
  if (picture && flagButtonSprite) flagButtonSprite->setSpriteName(picture);
}

// ---- Social buttons ----

void SettingsWindow::CheckSocialButtons() {
  SocialNetworking* social = SocialNetworking::instance();
  // LoginFB and LoginGP act on these two flags, so a tap does what the painted button promised.
  // Without a SocialNetworking both count as disconnected.
  fbConnected = social && social->IsLoggedToFB();
  gpConnected = social && social->CheckConectionToGooglePlay();
  auto paint = [](bool on, eng::ui::Label* label, const char* onKey, const char* offKey, eng::ui::Sprite* back,
                  eng::ui::Button* button) {
    const char* look = on ? "GreenBttn65" : "RedBttn65";
    if (label) label->setText(Text(on ? onKey : offKey));
    if (back) back->setSpriteName(look);
    // The button keeps a normal picture of its own, so it is given the same name as the back
    // sprite.
    if (button) button->normalSprite = look;
  };
  paint(fbConnected, FbLabel, kFbLoggedInKey, kFbLoggedOutKey, backFB, FbButton);
  paint(gpConnected, GpLabel, kGpSignedInKey, kGpSignedOutKey, backGp, GpButton);
}

void SettingsWindow::OpenNoInternet() {
  if (WindowManager* wm = WindowManager::instance())
    if (NoInternetWindow* offline = wm->noInternetWindow()) offline->gameObject()->SetActive(true);
}

void SettingsWindow::LoginFB() {
  // Goes by fbConnected as read when the panel last opened. Each of the three ways (log in,
  // offline, log out) closes the panel, and the next opening repaints the button.
  if (!fbConnected) {
    if (NetworkManager::checkInternetQuick()) {
      if (SocialFriendsManager* friends = SocialFriendsManager::instance()) friends->ConnectToFB();
      if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("social", "facebook", "1997", 0.5);
      OpenClosePanel();
    } else {
      OpenClosePanel();
      OpenNoInternet();
    }
    return;
  }
  // Logging out: both stored marks are zeroed before the disconnect, and the platform id is
  // emptied last.
  eng::Prefs::SetInt(kNeedConnectFbKey, 0);
  eng::Prefs::SetInt(kNeedSyncSaveKey, 0);
  if (SocialFriendsManager* friends = SocialFriendsManager::instance()) friends->Disconnect();
  OpenClosePanel();
  if (SocialNetworking* social = SocialNetworking::instance()) social->platformId = std::string();
}

void SettingsWindow::LoginGP() {
  SocialNetworking* social = SocialNetworking::instance();
  // The same three ways as LoginFB: connected means sign out, online means sign in, otherwise the
  // offline notice follows the closing panel.
  if (gpConnected) {
    if (social) social->DisconnectFromGooglePlay();
    OpenClosePanel();
  } else if (NetworkManager::checkInternetQuick()) {
    if (social) social->ConnectToGooglePlay();
    OpenClosePanel();
  } else {
    OpenClosePanel();
    OpenNoInternet();
  }
}

// ---- Links ----

void SettingsWindow::OpenPage(const std::string& url, const char* what) {
  // Anything else, such as an empty setting or "mailto:a@b", is logged under the name in what and
  // not opened.
  if (!isWebPage(url)) {
    eng::log::error(std::string("SettingsWindow: the ") + what + " address is not an http or https page; not opened");
    return;
  }
  eng::Platform::Url().Open(url);
}

void SettingsWindow::OpenCommunity() {
  OpenPage(GameSettings::Get().communityPageUrl, "community page");
  OpenClosePanel();
}

void SettingsWindow::OpenDeveloper() {
  OpenPage(GameSettings::Get().developerPageUrl, "developer page");
  OpenClosePanel();
}

// Unlike the community and developer links, this one leaves the panel open.
void SettingsWindow::OpenPrivacyPolicy() { OpenPage(GameSettings::Get().privacyPolicyUrl, "privacy policy"); }

// ---- Clearing the cache ----

void SettingsWindow::ClearCache() {
  // Clear raises the flag when it starts and drops it at its last step, so taps made while it
  // waits start nothing.
  if (clearing_) return;
  StartCoroutine(Clear(), "Clear");
}

eng::Routine SettingsWindow::Clear() {
  clearing_ = true;
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  // The cache refuses while a bundle is being downloaded into it: asked again every frame.
  while (!BundleCache::instance().Clear()) co_await eng::NextFrame();
  // Done only once the cache has really been emptied: the loader's list and the two stored entries
  // are blanked with it, so that they do not outlive the files they describe.
  AssetBundleLoader::ClearLoadedBundlesList();
  eng::Prefs::SetString(kBundleVersionKey, "");
  eng::Prefs::SetString(kSidToBundleKey, "");
  // Keeps the waiting window up for at least two seconds, even when the cache was cleared at once;
  // the shorter wait below separates its closing from the message.
  co_await eng::Wait(2.0);
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
  co_await eng::Wait(0.5);
  ShowMessage(kCacheTitleKey, kCacheMessageKey);
  clearing_ = false;
}

void SettingsWindow::ShowMessage(const char* titleKey, const char* messageKey) {
  SwitchCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  simple->gameObject()->SetActive(true);
  simple->Initialization(Text(titleKey), Text(messageKey), "tip_fur", false, "");
}

// ---- Notifications ----

void SettingsWindow::ReadFromSavePushes() {
  // The default is 1, so a category the player never touched counts as on.
  animalPushesbool = eng::Prefs::GetInt(PushStateBridgeModel::kAnimalKey, 1) > 0;
  goldenPushesbool = eng::Prefs::GetInt(PushStateBridgeModel::kGoldenKey, 1) > 0;
  fieldsPushesbool = eng::Prefs::GetInt(PushStateBridgeModel::kFieldsKey, 1) > 0;
  petsPushesbool = eng::Prefs::GetInt(PushStateBridgeModel::kPetsKey, 1) > 0;
  const std::pair<eng::ui::Label*, bool> toggles[] = {
      {animalPushes, animalPushesbool}, {goldenPushes, goldenPushesbool},
      {FieldsPushes, fieldsPushesbool}, {PetsPushes, petsPushesbool}};
  // Raised around the loop so that the handlers bound in BindButtons ignore these changes; it must
  // be lowered afterwards or real taps would be ignored as well.
  togglesBySettings_ = true;
  for (const auto& [label, on] : toggles) {
    eng::GameObject* holder = label && label->gameObject() ? label->gameObject()->parent() : nullptr;
    if (auto* toggle = holder ? holder->GetComponent<eng::ui::Toggle>() : nullptr) toggle->Set(on, false);
  }
  togglesBySettings_ = false;
}

// Flips the category's flag rather than taking the toggle's state, so the two agree only because
// ReadFromSavePushes sets both from the same stored value at each opening. An unknown name changes
// nothing.
void SettingsWindow::OnPushToogleClick(const std::string& push) {
  bool* flag = nullptr;
  const char* key = nullptr;
  if (push == "AnimalPushes") {
    flag = &animalPushesbool;
    key = PushStateBridgeModel::kAnimalKey;
  } else if (push == "GoldenPushes") {
    flag = &goldenPushesbool;
    key = PushStateBridgeModel::kGoldenKey;
  } else if (push == "PetsPushes") {
    flag = &petsPushesbool;
    key = PushStateBridgeModel::kPetsKey;
  } else if (push == "FieldsPushes") {
    flag = &fieldsPushesbool;
    key = PushStateBridgeModel::kFieldsKey;
  } else {
    return;
  }
  *flag = !*flag;
  // Stored before the bridge is told, so that the new choice is already in place when the list is
  // updated.
  eng::Prefs::SetInt(key, *flag ? 1 : 0);
  if (PushStateBridgeModel* bridge = PushStateBridgeModel::instance()) bridge->UpdatePushesList();
}

// ---- Report ----

void SettingsWindow::UpdateCharLabel() {
  if (!simvolCount || !msgField) return;
  // Counted by the same function as in CanSend, so the number shown is the number that is checked.
  const std::size_t length = characters(lowered(msgField->value()));
  simvolCount->setText(std::to_string(length) + "/" + std::to_string(maxCharCount));
  // Red starts at 201, the first length CanSend refuses as too long; a message that is too short
  // gets no colour.
  SetFontToLabel(simvolCount, length > 200 ? redFont : normFont);
}

void SettingsWindow::CheckButtonState() {
  UnixTime* clock = UnixTime::instance();
  const std::int64_t now = clock ? clock->GetNowTime() : 0;
  // Waits while now is below the stored time: with 1600 stored, 1599 still waits and 1600 does
  // not. With nothing stored the time is 0 and the button is free. Without a clock now is 0, so
  // any stored time keeps it waiting.
  const bool waiting = now < eng::Prefs::GetInt(kReportSendTimeKey, 0);
  if (!sendReportButton) return;
  const char* look = waiting ? "GreyBttn65" : "YellowBttn65";
  sendReportButton->normalSprite = look;
  if (auto* back = sendReportButton->GetComponent<eng::ui::Sprite>()) back->setSpriteName(look);
  sendReportButton->setIsEnabled(!waiting);
}

void SettingsWindow::SendReport() {
  // Send holds this flag until its reply arrives, so a second tap cannot post the same report
  // twice.
  if (sending_) return;
  const std::string email = emailField ? emailField->value() : std::string();
  const std::string message = msgField ? msgField->value() : std::string();
  std::string why;
  if (!CanSend(email, message, &why)) {
    ShowMessage(kReportTitleKey, why.c_str());
    return;
  }
  // Asked after the text check, so a wrong address or message is reported even when offline.
  if (!NetworkManager::checkInternetQuick()) {
    OpenNoInternet();
    return;
  }
  // The lowered text is what gets sent: "Help" goes out as "help", while letters outside ASCII
  // keep their case.
  StartCoroutine(Send(lowered(email), lowered(message)), "SendReport");
}

// The strings are taken by value because the routine outlives the call that starts it; references
// to SendReport's temporaries would dangle after the first wait.
eng::Routine SettingsWindow::Send(std::string email, std::string message) {
  sending_ = true;
  SocialNetworking* social = SocialNetworking::instance();
  RequestFields fields;
  fields.Add("ctr", "user");
  fields.Add("act", "report");
  fields.Add("uID", social ? social->uId : std::string());
  fields.Add("aka", social ? social->GetAka() : std::string("user"));
  fields.Add("email", std::move(email));
  fields.Add("msg", std::move(message));
  WebRequestResultPtr result = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
  while (!result->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  // Dropped before the reply is looked at, so every way out below leaves the form usable again.
  sending_ = false;
  const std::string& reply = result->resultString();
  // Three outcomes: "ERROR" shows the failure message, an empty reply ends silently, and any other
  // counts as received. Only the last empties the form and starts the waiting time, so after the
  // first two the text is still there to send again.
  if (reply == "ERROR") {
    ShowMessage(kReportTitleKey, kReportFailedKey);
    co_return;
  }
  if (reply.empty()) co_return;
  ShowMessage(kReportTitleKey, kReportThanksKey);
  UnixTime* clock = UnixTime::instance();
  const std::int64_t now = clock ? clock->GetNowTime() : 0;
  // The store holds ints, so the 64-bit time is narrowed here; CheckButtonState compares it with
  // the same clock.
  eng::Prefs::SetInt(kReportSendTimeKey, static_cast<int>(now + kReportCooldownSeconds));
  if (emailField) emailField->setValue("");
  if (msgField) msgField->setValue("");
  // Greys the button at once, without waiting for the tab to be opened again.
  CheckButtonState();
}

// ---- The hidden clear button ----

void SettingsWindow::ClearKeyValueStore() {
  // The mark is stored before the scene is loaded, so it is already there when the scene starts.
  eng::Prefs::SetInt(kClearPrefsKey, 1);
  // Asked first, so that where the scene is not registered the player stays in the current one and
  // only a warning is logged.
  if (!eng::SceneManager::IsRegistered(kClearPrefsScene)) {
    eng::log::warning(std::string("SettingsWindow: there is no scene ") + kClearPrefsScene + "; nothing is loaded");
    return;
  }
  eng::SceneManager::LoadScene(kClearPrefsScene);
}

}  // namespace sky
