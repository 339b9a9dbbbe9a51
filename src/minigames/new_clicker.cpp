#include "minigames/new_clicker.h"

#include "input/camera_control.h"
#include "minigames/clicker_manager.h"
#include "minigames/clicker_sender.h"
#include "minigames/clicker_windows.h"

namespace sky {

void NewKeks::VisitFields(eng::FieldVisitor& v) {
  v.Field("sid", sid);
  v.Field("backSprite", backSprite);
  v.Field("windowAlphaBack", windowAlphaBack);
  v.Field("fallingObjects", fallingObjects);
}

void NewClicker::Awake() { window = GetComponent<ClickerSystemWindow>(); }

void NewClicker::Init(const ClickerSOData& data, const ClickerConcreteSaveData& save, std::function<void()> openShop,
                      NewKeks* keksTemplate) {
  if (!window) window = GetComponent<ClickerSystemWindow>();
  clickerData = data;
  clickerSaveData = save;
  OpenShop = std::move(openShop);
  maxLevels = data.maxLevel - 1;
  currLevel = save.currentLevel > maxLevels ? 0 : save.currentLevel;
  started = false;
  currClick = 0;
  needClick = GetClicksByLevel(currLevel);
  leftTime = GetTimeByLevel(currLevel);
  if (!window) return;
  window->Init(
      data, [this](int sid) { return UseBooster(sid); }, [this](int sid) { return BuyBooster(sid); }, OpenShop,
      &clickerSaveData, [this] { StopLevel(); });
  if (keksTemplate) {
    window->SetBack(keksTemplate->backSprite);
    window->SetAlphaBack(keksTemplate->windowAlphaBack);
  }
  window->SetHint(std::to_string(needClick));
  window->UpdateClickCount(std::to_string(currClick) + "/" + std::to_string(needClick));
  window->UpdateTimer(std::to_string(leftTime));
}

bool NewClicker::UseBooster(int /*sid*/) { return false; }

bool NewClicker::BuyBooster(int /*sid*/) { return false; }

void NewClicker::StopLevel() {
  started = false;
  if (ClickerManager* m = ClickerManager::instance()) m->AddConcreteClickerSaveData(clickerSaveData);
}

int NewClicker::GetTimeByLevel(int level) const {
  return level >= 0 && level < static_cast<int>(clickerData.time.size()) ? clickerData.time[level] : 0;
}

int NewClicker::GetClicksByLevel(int level) const {
  return level >= 0 && level < static_cast<int>(clickerData.clicks.size()) ? clickerData.clicks[level] : 0;
}

void ClickerSender::OnHelp() {
  eng::GameObject* character = gameObject()->parent();
  if (CameraControl* cam = CameraControl::instance(); cam && character) cam->MoveTo(character);
}

}  // namespace sky
