#pragma once
// Tells the player that the game cannot reach its server and offers a retry. The clock opens it;
// it closes itself at every server time reply. In an island scene it hands over to the wait window
// while the retry runs; in the loader scene it only hides and unlists itself.
#include <functional>
#include <memory>
#include <string>

#include "core/unix_time.h"
#include "engine/event.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Texture;
}  // namespace eng::ui

namespace sky {

class NoInternetWindow : public Window, public NoInternetWindowHook {
  SKY_COMPONENT(NoInternetWindow)

 public:
  static constexpr const char* kPicture = "BigSprites/ErrorWork";
  static constexpr double kRetryDelay = 0.5;

  eng::ui::Label* message = nullptr;
  eng::ui::Label* updateLabel = nullptr;
  eng::GameObject* retryBttn = nullptr;
  std::string spriteForLoad;  // the picture shown at this opening, unloaded at the hiding
  eng::ui::Texture* furrySprite = nullptr;

  // The clock's way in: shows the window; RETRY asks for the time again (the clock's own request
  // when none is given).
  void Open(std::function<bool()> retry) override;

  void CloseWindow() override;
  // The retry button: close, then WaitCheckInternet 0.5 seconds later.
  void CheckInternet();
  void WaitCheckInternet();
  // At every server time reply: closes the window when it is shown.
  void OnSync();
  void UnloadSprite();
  void InvokeOnDisable();

  // The loader scene's window as the clock holds it.
  static std::shared_ptr<NoInternetWindowHook> LoaderHook(NoInternetWindow* window);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  static bool InLoaderScene();
  std::function<bool()> retry_;
  eng::EventToken syncToken_ = 0;
};

}  // namespace sky
