// The settings panel on an island scene, built from its shipped template: the slides and the close
// rule, the switches, the flag, the notification categories, the links, the cache clear, the social
// buttons and the support report with its checks, its replies and its cooldown.
#include <gtest/gtest.h>

#include <httplib.h>

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/asset_bundle_cache.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "core/unix_time.h"
#include "core/vibrate_manager.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/games_service.h"
#include "engine/platform/social.h"
#include "engine/platform/url_opener.h"
#include "engine/store.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "periphery/push_manager.h"
#include "periphery/settings_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "support/devserver_process.h"
#include "support/game_clock.h"
#include "support/kept_reports.h"
#include "support/golden.h"
#include "support/island_fixture.h"
#include "support/reply_pending.h"
#include "support/ui_tap.h"
#include "support/scratch.h"
#include "ui/interface_manager.h"
#include "ui/no_internet_window.h"
#include "ui/simple_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky {
// These are declared by hand, so they must stay in namespace sky, outside the test namespace, and
// match their definitions.
void RegisterWindowComponents();
void RegisterPeripheryComponents();
void RegisterAssetComponents();
}  // namespace sky

namespace sky::test {
namespace {

// The local server's clock is fixed to this moment, and the cooldown tests count their offsets
// from it.
constexpr std::int64_t kSettingsNow = 1'700'000'000;

constexpr std::string_view kSettingsConfig = R"({
  "storage": {"3": {"preview": "coins", "type": "Material", "title": "Coins"}},
  "crafting": {}, "levels": [{"experience": 0}], "ach": {}
})";

// A stand-in game server whose every answer is REPLY; it counts the reports it was sent (the
// game's other requests may come to it too).
class AnsweringServer {
 public:
  // The constructor returns only once the server is listening, so a request sent right afterwards
  // finds it ready.
  explicit AnsweringServer(std::string reply) : reply_(std::move(reply)) {
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      // The body is URL-encoded: %22 is a quote and %3A a colon, so this looks for "act":"report".
      // Other requests get the same reply but are not counted.
      if (req.body.find("%22act%22%3A%22report%22") != std::string::npos) ++received_;
      res.set_content(reply_, "text/plain");
    });
    // The port is bound before the thread starts, so url() already knows it. Letting the system
    // choose keeps several servers from colliding.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~AnsweringServer() {
    // Stopping makes listen_after_bind return, which lets the join finish. A std::thread destroyed
    // while still joinable would end the whole program.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int received() const { return received_; }

 private:
  std::string reply_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Atomic, because the server's thread raises it while the test's thread reads it.
  std::atomic<int> received_{0};
};

// Gives each test an island with the real panel, a local game server and a switchable connection.
// The settings, the quick check and the language table outlive the fixture object, so whatever
// SetUp changes there TearDown must put back.
class SettingsPanel : public IslandTest {
 protected:
  SettingsPanel() : IslandTest(kSettingsConfig) {}
  void SetUp() override {
    IslandTest::SetUp();
    // The same size as the stored pictures are compared at.
    eng::Device::SetScreenSize(720, 1280);
    eng::Platform::Reset();
    RegisterWindowComponents();
    RegisterPeripheryComponents();
    RegisterAssetComponents();
    // The local game server on a fixed clock answers the clock and keeps the reports.
    ASSERT_TRUE(server.start({"--time", std::to_string(kSettingsNow)})) << server.error();
    // The settings are read as a copy, changed and set back whole; changing the copy alone has no
    // effect.
    GameSettings s = GameSettings::Get();
    s.serverUrl = s.statisticsUrl = s.publicPageUrl = server.url("/");
    GameSettings::Set(s);
    // The check reads the member at each call, so a test can go offline at any moment by changing
    // it. It captures the fixture, which is why TearDown removes it.
    NetworkManager::SetQuickCheckOverride([this] { return online; });
    // The shipped English table: the pictures show the panel as a player reads it.
    std::ifstream table(AssetsRoot() / "bundles/lang/en.json");
    ASSERT_TRUE(Lang::SetTableFromJson(std::string(std::istreambuf_iterator<char>(table), {}), "en"));
    // Components, addresses and the language table come first, since the panel is built while the
    // island loads.
    LoadIsland();
    UnixTime* clock = UnixTime::instance();
    // The clock gets its time from the local server over a real connection, so frames are run
    // until the answer is in. Tests that store or compare times rely on this.
    RunRealUntil([clock] { return clock->IsTimeGet(); });
    ASSERT_EQ(clock->serverTime, kSettingsNow);
    panel = WindowManager::instance()->settingsWindow();
    ASSERT_TRUE(panel) << "the template makes the panel";
  }
  void TearDown() override {
    // Requests are shut down while the server that answers them is still up.
    WebRequestPost::Shutdown();
    NetworkManager::SetQuickCheckOverride({});
    GameSettings::ResetToDefaults();
    Lang::Clear();
    server.stop();
    IslandTest::TearDown();
  }
  void AddToScene(eng::GameObject*, eng::GameObject*) override {
    eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
    eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    eng::GameObject::Create("SocialFriendsManager")->AddComponent<SocialFriendsManager>();
    auto* r = eng::ui::Root::Create();
    auto* wmGo = eng::GameObject::Create("WindowManager");
    // The object stays inactive until its root and its prefab list are filled in, so the manager
    // comes alive with both. Activating it must remain the last step.
    wmGo->SetActive(false);
    auto* w = wmGo->AddComponent<WindowManager>();
    w->rootToParent = r->gameObject();
    // A window a test wants to look at has to be named here.
    w->windowsPrefabs = {"SettingsWindow", "SimpleWindow", "NoInternetWindow", "WaitToLoadWindow"};
    wmGo->SetActive(true);
  }

  // The panel opened as the HUD's button does, its opening slide played out.
  void Open() {
    // The call is a toggle, so this opens only a closed panel. The extra 0.1 s carries it past the
    // end of the slide; before that, the first opening ignores a close tap.
    panel->OpenClosePanel();
    RunSeconds(SettingsWindow::kSlideSeconds + 0.1);
  }
  void Close() {
    // The same toggle as in Open, so the panel must be open. Waiting out the slide matters because
    // the panel stays active until the slide ends.
    panel->OpenClosePanel();
    RunSeconds(SettingsWindow::kSlideSeconds + 0.1);
  }
  static std::size_t Listed(const Window* w) {
    // Counts rather than searches, because one window can stand in the list twice.
    const auto& open = WindowManager::instance()->openWindows;
    return static_cast<std::size_t>(
        std::count_if(open.begin(), open.end(), [w](const auto& h) { return h.get() == w->gameObject(); }));
  }
  // The message window's text when it stands open, else "".
  static std::string Message() {
    SimpleWindow* simple = WindowManager::instance()->simpleWindow();
    if (!simple || !simple->isShown() || !simple->messageLabel) return "";
    return simple->messageLabel->text();
  }
  static bool Offline() {
    NoInternetWindow* w = WindowManager::instance()->noInternetWindow();
    return w && w->isShown();
  }
  void Type(const std::string& email, const std::string& message) {
    panel->emailField->setValue(email);
    panel->msgField->setValue(message);
  }
  // Game frames, each once the replies on their way have come, until DONE or a minute of game time.
  static void RunRealUntil(const std::function<bool()>& done) { RunGameUntil(done, 60); }
  // Until the report's routine has ended.
  void WaitForReport() {
    RunFrames(1);
    // When nothing was sent, isSending is already false and the wait ends at once, so refused and
    // offline reports can go through here too.
    RunRealUntil([this] { return !panel->isSending(); });
    RunFrames(2);
  }
  // Asks for this device's reports, read back from the server itself rather than from anything the
  // panel claims.
  boost::json::value Reports() const { return testsupport::keptReports(server, eng::Device::UniqueId()); }
  // Moves only the game server's address; the statistics and public page addresses stay on the
  // local server.
  void PointAt(const std::string& url) {
    GameSettings s = GameSettings::Get();
    s.serverUrl = url;
    GameSettings::Set(s);
  }
  std::string SendLook() const {
    // Joins the picture and the enabled state into one text, such as "GreyBttn65 off", so a button
    // that looks grey but still takes taps fails the comparison.
    auto* sprite = panel->sendReportButton->GetComponent<eng::ui::Sprite>();
    return sprite->spriteName() + (panel->sendReportButton->isEnabled() ? " on" : " off");
  }

  bool online = true;
  // Belongs to the scene, not to the fixture. After another LoadIsland it must be fetched again.
  SettingsWindow* panel = nullptr;
  testsupport::DevServerProcess server;
};

TEST(SettingsFlag, EachLanguageHasItsFlagAndOtherCodesNone) {
  const struct {
    const char* code;
    const char* picture;
  } cases[] = {{"ru", "Russian"}, {"en", "EngLang"}, {"de", "German"},  {"pl", "Polish"},  {"es", "Spanish"},
               {"fr", "French"},  {"it", "Italian"}, {"nl", "Dutch"},   {"pt", "Portuguese"}, {"cn", "Chinese"},
               {"uk", nullptr},   {"", nullptr},     {"EN", nullptr}};
  for (const auto& c : cases) {
    // A missing flag is null on either side and becomes "none", so a failure prints a word. "EN"
    // has no flag because the codes are matched with their case.
    const char* got = SettingsWindow::FlagOf(c.code);
    EXPECT_STREQ(got ? got : "none", c.picture ? c.picture : "none") << c.code;
  }
}

TEST(SettingsReport, TheAddressAndTheMessageKeepToTheirBounds) {
  // Five letters is the shortest message accepted here: "hello" passes and "hell" does not. At the
  // other end 200 pass and 201 do not.
  const std::string ok5 = "hello";
  const struct {
    std::string email, message;
    const char* why;  // null: it may be sent
  } cases[] = {
      {"a@b", ok5, nullptr},
      {"A@B", ok5, nullptr},
      {"ab", ok5, SettingsWindow::kBadEmailKey},
      {"abc", ok5, SettingsWindow::kBadEmailKey},
      {"", ok5, SettingsWindow::kBadEmailKey},
      {"a@b", "hell", SettingsWindow::kBadMessageKey},
      {"a@b", "", SettingsWindow::kBadMessageKey},
      {"a@b", std::string(200, 'x'), nullptr},
      {"a@b", std::string(201, 'x'), SettingsWindow::kBadMessageKey},
      // Letters, not bytes: five Russian letters are ten bytes, two hundred are four hundred.
      {"a@b", "привет", nullptr},
      {"a@b", [] { std::string s; for (int i = 0; i < 200; ++i) s += "ж"; return s; }(), nullptr},
      {"a@b", [] { std::string s; for (int i = 0; i < 201; ++i) s += "ж"; return s; }(), SettingsWindow::kBadMessageKey},
      // A wrong address is named first.
      {"ab", "hey", SettingsWindow::kBadEmailKey},
  };
  for (const auto& c : cases) {
    std::string why;
    // The reason comes back through the pointer. It is compared only for refusals, since it has no
    // meaning when the report may be sent.
    const bool sent = SettingsWindow::CanSend(c.email, c.message, &why);
    EXPECT_EQ(sent, c.why == nullptr) << c.email << " / " << c.message.size();
    if (c.why) {
      EXPECT_EQ(why, c.why) << c.email << " / " << c.message.size();
    }
  }
}

TEST_F(SettingsPanel, ItSlidesInAndClosesOnlyOnceItsOpeningSlideHasEnded) {
  eng::GameObject* go = panel->gameObject();
  EXPECT_FALSE(go->activeSelf());
  panel->OpenClosePanel();
  EXPECT_TRUE(panel->isOpen);
  EXPECT_EQ(Listed(panel), 2u) << "its showing and its opening each list it";
  EXPECT_TRUE(InterfaceManager::instance()->isHide);
  // The panel slides from 600 when hidden down to 0 when open, so a height strictly between the
  // two proves it is still moving.
  RunSeconds(0.1);
  const float midway = go->localPosition().y;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 600);

  panel->OpenClosePanel();  // a close tap during the first opening slide
  EXPECT_TRUE(panel->isOpen) << "ignored";
  // With the 0.1 s already run, this goes past the end of the slide, where canClose turns true and
  // a close tap starts to count.
  RunSeconds(SettingsWindow::kSlideSeconds);
  EXPECT_TRUE(panel->canClose);
  EXPECT_FLOAT_EQ(go->localPosition().y, 0);
  EXPECT_EQ(Listed(panel), 2u);
  EXPECT_TRUE(panel->settings_Tab->activeSelf());

  // A close takes effect in two steps. The tap clears isOpen at once and drops one list entry; the
  // end of the slide hides the object and drops the other, so the list goes 2, 1, 0.
  panel->OpenClosePanel();
  EXPECT_FALSE(panel->isOpen);
  EXPECT_EQ(Listed(panel), 1u) << "the close tap takes one entry";
  EXPECT_TRUE(go->activeSelf()) << "the panel slides out";
  RunSeconds(SettingsWindow::kSlideSeconds + 0.1);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(Listed(panel), 0u) << "the end of the slide the other";
  EXPECT_EQ(go->localPosition().y, 600);
  EXPECT_FALSE(InterfaceManager::instance()->isHide) << "the HUD is back";

  // Tapped again while it slides out: it opens again and stays open.
  Open();
  panel->OpenClosePanel();
  RunSeconds(0.1);
  // This tap comes during the closing slide and is obeyed, unlike the one during the first
  // opening. The list goes from 2 to 1 at the close tap and back to 2 here.
  panel->OpenClosePanel();
  // Waits longer than a whole slide, so an end left over from the closing slide would have hidden
  // the panel by now.
  RunSeconds(SettingsWindow::kSlideSeconds + 0.2);
  EXPECT_TRUE(panel->isOpen);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FLOAT_EQ(go->localPosition().y, 0);
  EXPECT_EQ(Listed(panel), 2u);
}

TEST_F(SettingsPanel, TheTabsShowOneAtATime) {
  Open();
  const struct {
    std::function<void()> tap;
    // A pointer to a member lets the table name a field, which is then read from the panel at each
    // check.
    eng::GameObject* SettingsWindow::*shown;
  } cases[] = {
      {[this] { panel->OpenReportTab(); }, &SettingsWindow::report_Tab},
      {[this] { panel->OpenAdditionalTab(); }, &SettingsWindow::additional_Tab},
      {[this] { panel->OpenCrosspromoTab(); }, &SettingsWindow::crosspromo_Tab},
      {[this] { panel->OpenLanguageTab(); }, &SettingsWindow::language_Tab},
      {[this] { panel->CloseLanguageTabPanel(); }, &SettingsWindow::settings_Tab},
      {[this] { panel->OpenPushTab(); }, &SettingsWindow::push_Tab},
      {[this] { panel->ClosePushTabPanel(); }, &SettingsWindow::settings_Tab},
  };
  // The rows run as one sequence, each starting from the tab the row before left open. All six
  // tabs are checked after each tap, so a tab that was not hidden shows up.
  for (const auto& c : cases) {
    c.tap();
    for (auto tab : {&SettingsWindow::settings_Tab, &SettingsWindow::language_Tab, &SettingsWindow::additional_Tab,
                     &SettingsWindow::crosspromo_Tab, &SettingsWindow::report_Tab, &SettingsWindow::push_Tab})
      EXPECT_EQ((panel->*tab)->activeSelf(), tab == c.shown) << (panel->*tab)->name() << " after " << (panel->*c.shown)->name();
  }
  panel->OpenReportTab();
  // The open tab's button is pure white, while the others are dimmed to 210 of 255.
  EXPECT_EQ(panel->report_Button->color(), eng::Color::white());
  EXPECT_EQ(panel->settings_Button->color(), (eng::Color{210 / 255.0f, 210 / 255.0f, 210 / 255.0f, 1}));
  EXPECT_EQ(panel->settings_Button->width(), 177);
  EXPECT_EQ(panel->language_Button->width(), 130);
}

TEST_F(SettingsPanel, TheSwitchesFlipTheirOwnersAndShowTheirMarkers) {
  Open();
  SoundManager* sound = SoundManager::Instance();
  ASSERT_TRUE(sound->IsPlaySoundEfx());
  const struct {
    const char* name;
    std::function<void()> tap;
    std::function<bool()> on;
    eng::GameObject* SettingsWindow::*marker;
  } cases[] = {
      {"sound", [this] { panel->EnableSound(); }, [sound] { return sound->IsPlaySoundEfx(); },
       &SettingsWindow::soundButtonSprite},
      {"music", [this] { panel->EnableMusic(); }, [sound] { return sound->IsPlaySoundMusic(); },
       &SettingsWindow::musicButtonSprite},
      {"vibration", [this] { panel->EnableVibration(); }, [] { return VibrateManager::IsVibrationOn(); },
       &SettingsWindow::vibrationButtonSprite},
  };
  for (const auto& c : cases) {
    const bool before = c.on();
    // The marker is the sign for off, so it must always be the opposite of the state, also before
    // the first tap.
    EXPECT_EQ((panel->*c.marker)->activeSelf(), !before) << c.name;
    c.tap();
    EXPECT_EQ(c.on(), !before) << c.name;
    EXPECT_EQ((panel->*c.marker)->activeSelf(), before) << c.name << ": the marker shows exactly while off";
    // The second tap brings back the state the row began with, so the rows leave nothing behind
    // for the lines after the table.
    c.tap();
    EXPECT_EQ(c.on(), before) << c.name;
  }
  // The sound is on again at this point, so this tap turns it off. The read below defaults to 1,
  // so a key that was never stored would fail.
  panel->EnableSound();
  EXPECT_EQ(eng::Prefs::GetInt(SoundManager::kEfxKey, 1), 0) << "stored by the sound manager";

  panel->ShowHideFPS();
  // The counter is hidden by an alpha of 0 and shown again in black with an alpha of 1.
  EXPECT_EQ(panel->fpsLabel->color(), (eng::Color{1, 1, 1, 0}));
  panel->ShowHideFPS();
  EXPECT_EQ(panel->fpsLabel->color(), (eng::Color{0, 0, 0, 1}));
}

TEST_F(SettingsPanel, ACategorySwitchedOffAndOnIsStoredAndReadByThePlanner) {
  // Stored before the panel opens, because the switches are read on opening.
  eng::Prefs::SetInt(PushStateBridgeModel::kGoldenKey, 0);
  Open();
  // The fields hold the labels; the toggle sits on the label's parent.
  auto toggleOf = [](eng::ui::Label* label) { return label->gameObject()->parent()->GetComponent<eng::ui::Toggle>(); };
  EXPECT_FALSE(panel->goldenPushesbool) << "read on opening";
  EXPECT_FALSE(toggleOf(panel->goldenPushes)->value());
  EXPECT_TRUE(toggleOf(panel->FieldsPushes)->value()) << "a missing key counts as on";

  PushStateBridgeModel* bridge = PushStateBridgeModel::instance();
  panel->OpenPushTab();
  toggleOf(panel->FieldsPushes)->OnClick();
  // The default is the opposite of the expected value, here and after the second click, so a key
  // that was never written cannot pass.
  EXPECT_EQ(eng::Prefs::GetInt(PushStateBridgeModel::kFieldsKey, 1), 0);
  EXPECT_FALSE(bridge->CheckPushesType("FieldTile")) << "the planner re-read the switches";
  EXPECT_TRUE(bridge->CheckPushesType("Animal"));
  toggleOf(panel->FieldsPushes)->OnClick();
  EXPECT_EQ(eng::Prefs::GetInt(PushStateBridgeModel::kFieldsKey, 0), 1);
  EXPECT_TRUE(bridge->CheckPushesType("FieldTile"));

  // The handler's names; any other does nothing.
  const struct {
    const char* push;
    const char* key;
  } cases[] = {{"AnimalPushes", PushStateBridgeModel::kAnimalKey},
               {"GoldenPushes", PushStateBridgeModel::kGoldenKey},
               {"PetsPushes", PushStateBridgeModel::kPetsKey},
               {"FieldsPushes", PushStateBridgeModel::kFieldsKey}};
  for (const auto& c : cases) {
    const int before = eng::Prefs::GetInt(c.key, 1);
    panel->OnPushToogleClick(c.push);
    // One minus the old value flips the switch. Golden was stored as 0 and must become 1; the
    // fields key stands at 1 after the clicks above and must become 0.
    EXPECT_EQ(eng::Prefs::GetInt(c.key, 1), 1 - before) << c.push;
  }
  // The list of keys is taken before the unknown names are tried, so a key made up from such a
  // name would show.
  const auto keys = eng::Prefs::Keys();
  panel->OnPushToogleClick("Other");
  panel->OnPushToogleClick("");
  EXPECT_EQ(eng::Prefs::Keys(), keys);
}

TEST_F(SettingsPanel, TheLinksOpenOnlyWebPages) {
  Open();
  eng::platform::LocalUrlOpener* opener = eng::Platform::LocalUrl();
  panel->OpenPrivacyPolicy();
  EXPECT_TRUE(panel->isOpen) << "the privacy policy leaves the panel open";
  panel->OpenCommunity();
  EXPECT_FALSE(panel->isOpen) << "the community page closes it";
  // The slide has to end before the next Open, since that call toggles.
  RunSeconds(SettingsWindow::kSlideSeconds + 0.1);
  Open();
  panel->OpenDeveloper();
  RunSeconds(SettingsWindow::kSlideSeconds + 0.1);
  const GameSettings& s = GameSettings::Get();
  // The opener keeps the addresses in order, so this also checks that each button leads to its own
  // page.
  EXPECT_EQ(opener->Opened(), (std::vector<std::string>{s.privacyPolicyUrl, s.communityPageUrl, s.developerPageUrl}));

  // Settings set in code are not checked: the panel checks again.
  GameSettings bad = GameSettings::Get();
  // GameSettings::Set takes any text, so the panel is the last check before an address reaches the
  // opener.
  bad.communityPageUrl = "javascript:alert(1)";
  bad.privacyPolicyUrl = "file:///etc/passwd";
  GameSettings::Set(bad);
  LogCapture log;
  Open();
  panel->OpenPrivacyPolicy();
  panel->OpenCommunity();
  // The three are the pages opened earlier; the two bad addresses add none.
  EXPECT_EQ(opener->Opened().size(), 3u) << "nothing else opened";
  EXPECT_TRUE(log.has(eng::log::Level::Error, "not an http or https page"));
  // And the settings file refuses them at once.
  EXPECT_FALSE(GameSettings::Override("developerPageUrl", "intent://x"));
  // Override writes to the shared settings, and the reset in TearDown undoes it.
  EXPECT_TRUE(GameSettings::Override("developerPageUrl", "https://example.org/studio"));
}

TEST_F(SettingsPanel, TheCacheIsClearedOnceTheEngineAgrees) {
  // A download on the wire holds the cache: the clear is asked again every frame until it ends.
  BundleCache& cache = BundleCache::instance();
  // Holds the download's completion. Until the test calls it the load counts as in flight, which
  // is what makes the cache refuse to clear.
  eng::net::Completion pending;
  cache.setFetch([&](const std::string&, eng::net::Progress, eng::net::Completion done) { pending = std::move(done); });
  // Nothing is fetched from this address, because the replaced fetch only keeps the completion.
  auto request = cache.Load("http://127.0.0.1:9/b1", 1, "", BundleCache::Mode::Fetch, "b1");
  ASSERT_EQ(cache.inFlight(), 1);
  // Both records must survive while the clear is refused and be emptied once it succeeds.
  // Forgetting them too early would leave stored bundles without their versions.
  eng::Prefs::SetString(SettingsWindow::kBundleVersionKey, "{\"b1\": 1}");
  eng::Prefs::SetString(SettingsWindow::kSidToBundleKey, "{\"500\": \"b1\"}");

  Open();
  LogCapture log;
  panel->OpenAdditionalTab();
  panel->ClearCache();
  RunFrames(2);
  EXPECT_TRUE(WaitToLoadWindow::instance()->IsWaiting()) << "the wait window";
  // Counts the refusals in the log so far. The clear is asked once a frame, so two frames give at
  // least two.
  auto refusals = [&] {
    return std::count_if(log.lines().begin(), log.lines().end(),
                         [](const auto& l) { return l.text.find("not cleared") != std::string::npos; });
  };
  EXPECT_GE(refusals(), 2);
  EXPECT_EQ(eng::Prefs::GetString(SettingsWindow::kBundleVersionKey), "{\"b1\": 1}") << "nothing forgotten yet";

  ASSERT_TRUE(pending);
  // Ends the download with an empty result. Its success does not matter here, only that nothing is
  // in flight any more.
  pending(eng::net::HttpResult{});
  // The cache may need some further turns to let go. The limit of 600 turns makes a load that
  // never ends fail the checks below instead of hanging the test.
  for (int i = 0; i < 600 && cache.inFlight() > 0; ++i) {
    eng::Platform::Flush();
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Taken after the cache is free, so any later rise would mean the panel still asks.
  const auto refused = refusals();
  RunFrames(2);
  EXPECT_EQ(refusals(), refused) << "asked no more once done";
  EXPECT_EQ(eng::Prefs::GetString(SettingsWindow::kBundleVersionKey), "");
  EXPECT_EQ(eng::Prefs::GetString(SettingsWindow::kSidToBundleKey), "");
  EXPECT_EQ(Message(), "");
  // Just past the 2 s of the wait window, but still before the message. The two must not stand
  // open together, so the text is checked to be empty here and present only 0.6 s later.
  RunSeconds(2.1);
  EXPECT_FALSE(WaitToLoadWindow::instance()->IsWaiting()) << "closed after 2 s";
  EXPECT_EQ(Message(), "");
  RunSeconds(0.6);
  EXPECT_EQ(Message(), Lang::localeDictionary()[SettingsWindow::kCacheMessageKey]) << "then the message";
  EXPECT_FALSE(panel->isClearing());
}

TEST_F(SettingsPanel, TheSocialButtonsFollowTheLoginAndTheLogoutForgetsIt) {
  auto* social = eng::Platform::LocalSocial();
  Open();
  EXPECT_FALSE(panel->fbConnected);
  EXPECT_EQ(panel->FbLabel->text(), Lang::localeDictionary()[SettingsWindow::kFbLoggedOutKey]);
  EXPECT_EQ(panel->backFB->spriteName(), "RedBttn65");
  EXPECT_EQ(panel->backGp->spriteName(), "RedBttn65");

  // Offline, the login closes the panel and tells so.
  online = false;
  panel->LoginFB();
  EXPECT_FALSE(panel->isOpen);
  EXPECT_TRUE(Offline());
  // Hidden by hand, so the next look at this window does not find the old one.
  WindowManager::instance()->noInternetWindow()->gameObject()->SetActive(false);
  RunSeconds(SettingsWindow::kSlideSeconds + 0.1);
  online = true;

  // Online, the login asks the social network and closes the panel.
  social->Init([] {});
  eng::Platform::Flush();
  social->ScriptLogin(eng::platform::LocalSocialNetwork::Script::Succeed);
  Open();
  panel->LoginFB();
  EXPECT_FALSE(panel->isOpen);
  // The login's answer arrives through the flush and is then handled in a frame, hence both in
  // each turn. After 30 turns without a login the assertion below stops the test.
  for (int i = 0; i < 30 && !social->IsLoggedIn(); ++i) {
    eng::Platform::Flush();
    RunFrames(1);
  }
  EXPECT_GE(social->Count("LogIn"), 1u);
  ASSERT_TRUE(social->IsLoggedIn());
  RunSeconds(SettingsWindow::kSlideSeconds + 0.1);
  // Gives the logout something to forget: a player id and two flags set to 1.
  SocialNetworking::instance()->platformId = "fb-1";
  eng::Prefs::SetInt(SettingsWindow::kNeedConnectFbKey, 1);
  eng::Prefs::SetInt(SettingsWindow::kNeedSyncSaveKey, 1);
  Open();
  EXPECT_TRUE(panel->fbConnected);
  EXPECT_EQ(panel->FbLabel->text(), Lang::localeDictionary()[SettingsWindow::kFbLoggedInKey]);
  EXPECT_EQ(panel->backFB->spriteName(), "GreenBttn65");
  EXPECT_EQ(panel->FbButton->normalSprite, "GreenBttn65");

  // The same button logs out when the player is logged in.
  panel->LoginFB();
  EXPECT_FALSE(panel->isOpen);
  // The default of 9 tells a stored 0 from a deleted key: the logout has to write the 0.
  EXPECT_EQ(eng::Prefs::GetInt(SettingsWindow::kNeedConnectFbKey, 9), 0);
  EXPECT_EQ(eng::Prefs::GetInt(SettingsWindow::kNeedSyncSaveKey, 9), 0);
  // The id must be present but empty; without any value this would read "unset".
  EXPECT_EQ(SocialNetworking::instance()->platformId.value_or("unset"), "");
}

TEST_F(SettingsPanel, TheGamesServiceButtonSignsOutAndNeverSignsIn) {
  auto* games = eng::Platform::LocalGames();
  const struct {
    const char* name;
    bool signedIn, online;
    bool offlineWindow;
    bool signedInAfter;
  } cases[] = {
      {"signed out, online: no sign-in call", false, true, false, false},
      {"signed out, offline", false, false, true, false},
      {"signed in: signed out", true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    games->SetSignedIn(c.signedIn);
    // The platform object serves all rows, so its call log is cleared to make the sign-in count
    // belong to this row alone.
    games->ClearCalls();
    // Set before the panel opens, because its buttons take their look on opening.
    online = c.online;
    Open();
    EXPECT_EQ(panel->gpConnected, c.signedIn);
    EXPECT_EQ(panel->backGp->spriteName(), c.signedIn ? "GreenBttn65" : "RedBttn65");
    panel->LoginGP();
    EXPECT_FALSE(panel->isOpen) << "the panel closes";
    EXPECT_EQ(Offline(), c.offlineWindow);
    EXPECT_EQ(games->IsSignedIn(), c.signedInAfter);
    EXPECT_EQ(games->Count("SignIn"), 0u);
    // The offline row leaves this window open, and the next row must start without it.
    WindowManager::instance()->noInternetWindow()->gameObject()->SetActive(false);
    RunSeconds(SettingsWindow::kSlideSeconds + 0.1);
  }
}

TEST_F(SettingsPanel, TheReportsRepliesAndTheOfflineCase) {
  AnsweringServer silent("");
  const std::string local = server.url("/");
  // The accepted report must stay last. It starts the cooldown, which greys the button and stores
  // the send time, and the rows before it expect neither.
  const struct {
    const char* name;
    std::function<std::string()> server;  // the address to send to
    bool online;
    const char* message;  // the message window's key, or null for none
    bool cooldown;
  } cases[] = {
      {"failed", [] { return std::string("http://127.0.0.1:9/"); }, true, SettingsWindow::kReportFailedKey, false},
      {"empty", [&] { return silent.url(); }, true, nullptr, false},
      {"offline", [&] { return local; }, false, nullptr, false},
      {"accepted", [&] { return local; }, true, SettingsWindow::kReportThanksKey, true},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PointAt(c.server());
    online = c.online;
    panel->OpenReportTab();
    // Typed anew for each row, with capitals, so that the kept report can show the change to lower
    // case.
    Type("Player@Mail.org", "Hello support");
    panel->SendReport();
    WaitForReport();
    EXPECT_EQ(Offline(), !c.online);
    EXPECT_EQ(Message(), c.message ? Lang::localeDictionary()[c.message] : std::string());
    EXPECT_EQ(eng::Prefs::HasKey(SettingsWindow::kReportSendTimeKey), c.cooldown);
    EXPECT_EQ(panel->msgField->value(), c.cooldown ? "" : "Hello support") << "kept unless accepted";
    EXPECT_EQ(SendLook(), c.cooldown ? "GreyBttn65 off" : "YellowBttn65 on");
    // Closed after each row, or the next one would read this row's message.
    if (SimpleWindow* simple = WindowManager::instance()->simpleWindow(); simple->isShown()) simple->CloseWindow();
    WindowManager::instance()->noInternetWindow()->gameObject()->SetActive(false);
  }
  // Only the row with the empty reply was sent here.
  EXPECT_EQ(silent.received(), 1);
  const boost::json::value kept = Reports();
  ASSERT_TRUE(kept.is_array());
  // Four taps leave one kept report: the first went to a dead address, the second to the other
  // server and the third nowhere.
  ASSERT_EQ(kept.as_array().size(), 1u) << "offline sends nothing: " << boost::json::serialize(kept);
  const auto& report = kept.as_array()[0].as_object();
  EXPECT_EQ(report.at("email").as_string(), "player@mail.org") << "in lower case";
  EXPECT_EQ(report.at("msg").as_string(), "hello support");
  EXPECT_EQ(report.at("aka").as_string(), "user") << "no display name yet";
  // The send time and 300 s: the clock ran on while the failed request waited.
  const int until = eng::Prefs::GetInt(SettingsWindow::kReportSendTimeKey);
  // The end of the cooldown is stored, not the moment of sending. It is checked as a range from
  // the fixture's start to the present, each plus 300.
  EXPECT_GE(until, kSettingsNow + 300);
  EXPECT_LE(until, UnixTime::instance()->serverTime + 300);
}

TEST_F(SettingsPanel, AReportCutOffByAClosedPanelCanBeSentAgain) {
  AnsweringServer silent("");
  PointAt(silent.url());
  Open();
  panel->OpenReportTab();
  Type("a@b.c", "Hello support");
  panel->SendReport();
  // The reply may already have come, in which case the routine could be over; the state is checked
  // only while the answer is still out.
  if (testsupport::LastReplyPending()) {
    EXPECT_TRUE(panel->isSending());
  }
  Close();  // the panel goes before the answer is looked at
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // Hiding the panel cuts its routine off, and the sending mark must go with it, or no later
  // report could be sent.
  EXPECT_FALSE(panel->isSending());

  // The second report goes to the server that keeps them. The first went to the silent one, so
  // exactly one is expected in the end.
  PointAt(server.url("/"));
  Open();
  panel->OpenReportTab();
  Type("a@b.c", "Hello again");
  panel->SendReport();
  WaitForReport();
  EXPECT_EQ(Message(), Lang::localeDictionary()[SettingsWindow::kReportThanksKey]);
  ASSERT_TRUE(Reports().is_array());
  EXPECT_EQ(Reports().as_array().size(), 1u);
}

TEST_F(SettingsPanel, AWrongReportIsNotSentAndSaysWhy) {
  // This server would accept anything, so a wrong report that slipped through would be counted
  // below.
  AnsweringServer accepts("ok");
  PointAt(accepts.url());
  Open();
  panel->OpenReportTab();
  const struct {
    const char* email;
    std::string message;
    const char* key;
  } cases[] = {{"ab", "Hello support", SettingsWindow::kBadEmailKey},
               {"a@b", "Hi", SettingsWindow::kBadMessageKey},
               {"a@b", std::string(201, 'x'), SettingsWindow::kBadMessageKey}};
  for (const auto& c : cases) {
    Type(c.email, c.message);
    panel->SendReport();
    WaitForReport();
    EXPECT_EQ(Message(), Lang::localeDictionary()[c.key]) << c.email;
    // Closed so that the next row reads its own message and not this one.
    WindowManager::instance()->simpleWindow()->CloseWindow();
  }
  EXPECT_EQ(accepts.received(), 0);

  // The counter: its length over 200, red above.
  Type("a@b", std::string(200, 'x'));
  EXPECT_EQ(panel->simvolCount->text(), "200/200");
  const eng::Color normal = panel->simvolCount->color();
  // The field takes the 201st letter. The counter only warns; the refusal comes with the send.
  Type("a@b", std::string(201, 'x'));
  EXPECT_EQ(panel->simvolCount->text(), "201/200");
  EXPECT_EQ(panel->simvolCount->color(), panel->redFont.fontColor);
  EXPECT_NE(normal, panel->redFont.fontColor);
}

TEST_F(SettingsPanel, TheSendButtonWaitsFiveMinutesAfterAReportAlsoAfterARestart) {
  UnixTime* clock = UnixTime::instance();
  const struct {
    std::int64_t now;
    const char* look;
  } cases[] = {{kSettingsNow, "GreyBttn65 off"},
               {kSettingsNow + 299, "GreyBttn65 off"},
               {kSettingsNow + 300, "YellowBttn65 on"}};
  // A report sent at kSettingsNow.
  eng::Prefs::SetInt(SettingsWindow::kReportSendTimeKey, static_cast<int>(kSettingsNow + 300));
  eng::Prefs::Save();
  Open();
  for (const auto& c : cases) {
    clock->serverTime = c.now;
    // Opening the tab again is what renews the button's look; moving the clock alone is not relied
    // on.
    panel->OpenReportTab();
    EXPECT_EQ(SendLook(), c.look) << c.now - kSettingsNow;
  }
  // A new start: the island loads again and its panel is made anew from the store.
  LoadIsland();
  // The reload makes new objects, so both the clock and the panel are fetched again; the old
  // pointers must not be used.
  clock = UnixTime::instance();
  clock->serverTime = kSettingsNow + 100;
  // The time is marked as known by hand, so the test need not wait for the server's answer.
  clock->SetTimeGet(true);
  panel = WindowManager::instance()->settingsWindow();
  Open();
  panel->OpenReportTab();
  EXPECT_EQ(SendLook(), "GreyBttn65 off");
  clock->serverTime = kSettingsNow + 301;
  panel->OpenReportTab();
  EXPECT_EQ(SendLook(), "YellowBttn65 on");
}

TEST_F(SettingsPanel, TheHiddenClearButtonWritesItsKeyAndLoadsNothing) {
  EXPECT_FALSE(panel->clearPrefsButton->activeSelf()) << "hidden at creation";
  LogCapture log;
  // The button only leaves a mark in the store and names a scene in a warning. The two frames give
  // a scene change time to happen, so the window manager still being there means something.
  panel->ClearKeyValueStore();
  RunFrames(2);
  EXPECT_EQ(eng::Prefs::GetInt(SettingsWindow::kClearPrefsKey), 1);
  EXPECT_TRUE(log.has(eng::log::Level::Warning, "PregameWithReporter"));
  EXPECT_TRUE(WindowManager::instance()) << "the island stays";
}

TEST_F(SettingsPanel, MatchesTheStoredPictures) {
  Open();
  // Gives the panel a further second at rest, so the picture does not catch it in motion.
  RunSeconds(1);
  ExpectFrameMatchesGolden("settings_tab", 720, 1280);

  // Real taps on the widgets are used here, so the layout and the hit areas are tested along with
  // the handlers.
  TapWidget(panel->report_Button->gameObject());
  ASSERT_TRUE(panel->report_Tab->activeSelf());
  Type("player@mail.org", "The bakery stopped baking bread.");
  TapWidget(panel->sendReportButton->gameObject());
  WaitForReport();
  // The thanks message is closed and given 0.6 s to go, so that the picture shows the panel alone
  // with its greyed send button.
  WindowManager::instance()->simpleWindow()->CloseWindow();
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("settings_report_sent", 720, 1280);
}

}  // namespace
}  // namespace sky::test
