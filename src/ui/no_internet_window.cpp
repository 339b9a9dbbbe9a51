/*
 * Shows the lost connection window and repeats the request when the player presses retry.
 * CheckInternet closes the window and, after kRetryDelay, WaitCheckInternet sends the request; a
 * server time sync closes the window if it is on screen. In the loader scene the window is simply
 * activated and deactivated, while elsewhere it goes through the base Window and takes turns with
 * the wait window.
 */
#include "ui/no_internet_window.h"

#include "core/asset_bundle_loader.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "ui/wait_to_load_window.h"

namespace sky {

using namespace window_services;

namespace {

// The loader scene's window, held by the clock through a handle (the window may go first).
class LoaderWindowHook : public NoInternetWindowHook {
 public:
  explicit LoaderWindowHook(NoInternetWindow* w) : window_(w) {}
  void Open(std::function<bool()> retry) override {
    if (NoInternetWindow* w = window_.get()) w->Open(std::move(retry));
  }

 private:
  eng::Handle<NoInternetWindow> window_;
};

}  // namespace

std::shared_ptr<NoInternetWindowHook> NoInternetWindow::LoaderHook(NoInternetWindow* window) {
  return std::make_shared<LoaderWindowHook>(window);
}

bool NoInternetWindow::InLoaderScene() { return eng::SceneManager::ActiveSceneName() == UnixTime::kLoaderScene; }

void NoInternetWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("message", message);
  v.Field("updateLabel", updateLabel);
  v.Field("retryBttn", retryBttn);
  v.Field("furrySprite", furrySprite);
}

void NoInternetWindow::Awake() {
  if (!retryBttn) return;
  auto* button = retryBttn->GetComponent<eng::ui::Button>();
  if (!button) button = retryBttn->AddComponent<eng::ui::Button>();
  button->onClick.Add([this] { CheckInternet(); });
}

void NoInternetWindow::Start() {
  if (updateLabel) updateLabel->setText(Text("flash:1463996579636"));
  // The token guards against subscribing twice and is what OnDestroy needs to unsubscribe. Without
  // that removal a later sync would call into a destroyed window.
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add(eng::HandlerKey{this, "OnSync"}, [this] { OnSync(); });
}

void NoInternetWindow::OnDestroy() {
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

void NoInternetWindow::Open(std::function<bool()> retry) {
  // Stored before the window is activated, and kept after it closes, since the delayed check runs
  // only then. An empty function makes that check ask the clock instead.
  retry_ = std::move(retry);
  if (gameObject()) gameObject()->SetActive(true);
}

void NoInternetWindow::OnShown() {
  spriteForLoad = kPicture;
  // If the picture cannot be loaded, the sprite is released and the window opens without it.
  if (furrySprite && !furrySprite->Load(spriteForLoad)) furrySprite->Release();
  const bool island = !InLoaderScene();
  if (island) {
    // The wait window goes first, so the two are not up together; OnHidden opens it again.
    if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
  }
  if (message) message->setText(Text("flash:1449738261804"));
  if (island) {
    PlaySound(kOpenSound);
    SwitchCamera(true);
    Window::OnShown();
  }
  AddToOpenWindows();
}

void NoInternetWindow::OnHidden() {
  UnloadSprite();
  if (!InLoaderScene()) {
    eng::log::error("OPEN WAIT TO LOAD W");
    if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
    Window::OnHidden();
    RemoveFromOpenWindows();
  }
  RemoveFromOpenWindows();
}

void NoInternetWindow::CloseWindow() {
  if (!InLoaderScene()) {
    Window::CloseWindow();
    return;
  }
  // The loader scene skips the base close and only deactivates the object.
  if (gameObject()) gameObject()->SetActive(false);
  RemoveFromOpenWindows();
}

void NoInternetWindow::CheckInternet() {
  CloseWindow();
  // A delayed call, not a routine: it runs although the window is hidden by then.
  Invoke("WaitCheckInternet", kRetryDelay, [this] { WaitCheckInternet(); });
}

void NoInternetWindow::WaitCheckInternet() {
  bool sent = false;
  if (retry_) {
    // Runs a copy, because the retry may call Open again and replace retry_ while it is still
    // running.
    auto retry = retry_;
    sent = retry();
  } else if (UnixTime* clock = UnixTime::instance()) {
    sent = clock->CheckServerTimeWebRequest();
  }
  // The loader restarts only if a request really went out, and only in its own scene; a retry that
  // returns false changes nothing here.
  if (sent && InLoaderScene())
    if (AssetBundleLoader* loader = AssetBundleLoader::existing()) loader->Restart();
}

void NoInternetWindow::OnSync() {
  // Only a shown window closes: a reply while it is hidden would play a click and switch the HUD
  // and the camera under whatever else is on screen.
  if (isShown()) CloseWindow();
}

void NoInternetWindow::UnloadSprite() {
  if (furrySprite) furrySprite->Release();
  // The name is cleared along with the picture; OnShown sets and loads it again at the next
  // opening.
  spriteForLoad.clear();
}

void NoInternetWindow::InvokeOnDisable() { SwitchCamera(true); }

}  // namespace sky
