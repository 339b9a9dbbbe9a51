/*
 * Shows a button while a watched character works and stops them all on a tap. Once the units have
 * loaded, Initialization subscribes to each CharWorking in the scene; their events then show the
 * button at once or start waitForStop, which hides it after looking at all of them. The tokens are
 * kept so that OnDestroy can detach the lambdas, which hold a plain this.
 */
#include "workers/stop_characters_actions.h"

#include "core/sound_manager.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "units/unit_pool.h"
#include "workers/char_working.h"

namespace sky {

void StopCharactersActions::Start() {
  button = GetComponent<eng::ui::Button>();
  if (eng::ui::Button* b = button.get())
    clickToken_ = b->onClick.Add([this] { StartCoroutine(OnClick(), "OnClick"); });
  Show(false);
  loadToken_ = UnitPool::OnAllUnitsLoad().Add([this] { Initialization(); });
}

void StopCharactersActions::OnDestroy() {
  UnitPool::OnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  if (eng::ui::Button* b = button.get()) b->onClick.Remove(clickToken_);
  // Characters already gone give null here and are skipped.
  for (auto& [character, token] : tokens_)
    if (CharWorking* c = character.get()) c->WorkingEvent.Remove(token);
  tokens_.clear();
}

void StopCharactersActions::Show(bool on) { gameObject()->SetActive(on); }

bool StopCharactersActions::Shown() const { return gameObject()->activeSelf(); }

void StopCharactersActions::Initialization() {
  for (CharWorking* c : eng::FindObjectsOfType<CharWorking>(true)) {
    WorkingCharacters.emplace_back(c);
    tokens_.emplace_back(c, c->WorkingEvent.Add([this](CharWorking* s, const WorkingEventArgs& e) {
      HandleWorkingEvent(s, e);
    }));
  }
  // Later signals (units placed after the load) watch no one new.
  UnitPool::OnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
}

void StopCharactersActions::HandleWorkingEvent(CharWorking*, const WorkingEventArgs& e) {
  if (e.IsWorking && !Shown()) Show(true);
  else if (!e.IsWorking && Shown()) StartCoroutine(waitForStop(), "waitForStop");
}

eng::Routine StopCharactersActions::waitForStop() {
  co_await eng::NextFrame();
  // A stop event speaks for one character alone. With two at work and one stopping, the other
  // still answers IsWorking here, so the button stays.
  for (const eng::Handle<CharWorking>& c : WorkingCharacters)
    if (c && c->IsWorking()) co_return;
  Show(false);
}

eng::Routine StopCharactersActions::OnClick() {
  co_await eng::NextFrame();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle(kClickSound);
  Show(false);
  for (const eng::Handle<CharWorking>& c : WorkingCharacters)
    if (CharWorking* w = c.get()) w->StopAllWorkActions();
}

}  // namespace sky
