#include "minigames/zoo_cat.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "input/hand.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/spawn_manager.h"

namespace sky {
namespace json = boost::json;

int ZooCat::PlayerLevel() {
  const UserController* uc = UserController::instance();
  return uc ? uc->userLevel : 0;
}

void ZooCat::Start() {
  if (type.empty()) ReadNameAndType();
  curModel = {};
  curModel.ReadData(sid);
  // Counted by its spawner, so a caught cat is replaced and no more stand than the rule allows.
  AddToSpawner();
}

void ZooCat::Clicked() {
  if (FriendWorld() || leaving_) return;
  CreateHand();
}

void ZooCat::CreateHand() {
  feeding::RaiseHand(*this, curModel, needSid, "ZooCat",
                     [](float w, float h) { return eng::Vec3{-w / 1.5f, std::max(h * 0.9f, 0.9f) + 1.5f, 0}; });
}

void ZooCat::ShowLvlNotEnoughWindow() { feeding::ShowLevelTooLow(); }

void ZooCat::Complete() {
  if (needSid.empty() || leaving_) return;
  // The player's level may have moved to a range that does not ask for this item: then nothing is
  // taken and the hand stays as it is.
  const InvaderModel::InvaderModelLvl* level = curModel.GetInvaderModel(curModel.GetInvaderLvlModel(PlayerLevel()));
  if (!level || !level->RequirementFor(needSid)) return;
  curModel.IsCollected = true;
  // One piece, whatever count the hand showed.
  if (Stock* stock = Stock::instance()) stock->Take(static_cast<int>(eng::json::parseInt64(needSid).value_or(0)), 1);
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("invader", "kill", sid, kReportDelay);
  GenerateTreasure();
  DestroyObject();
}

void ZooCat::GenerateTreasure() { feeding::PayLoot(*this, curModel); }

void ZooCat::TreasureDropView(const std::map<int, int>& drop) { feeding::DropView(*this, drop); }

void ZooCat::DestroyObject() {
  if (leaving_) return;
  leaving_ = true;
  Replace::GenerateParticle(kLeaveParticle, gameObject(), {}, 5, {});
  for (auto* c : gameObject()->GetComponents<eng::Collider>()) c->SetEnabled(false);
  // Gone from the save at once: a restart within the leave finds no cat to feed again.
  if (UserController* uc = UserController::instance()) uc->DestroyUnit(gameObject());
  StartCoroutine(Leave(), "DestroyObject");
}

eng::Routine ZooCat::Leave() {
  co_await eng::Wait(kLeaveTime);
  eng::GameObject* root = gameObject()->parent() ? gameObject()->parent() : gameObject();
  // A hand still shown over it goes back to its park, not down with it.
  if (Hand* hand = Hand::instance(); hand && hand->gameObject()->IsChildOf(root)) hand->HideHand();
  if (Replace* rep = replace()) rep->FreeAfterDelete();
  Remove();
  eng::Destroy(root);
}

void ZooCat::NotEnough() {
  window_services::SwitchCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, needSid) : nullptr;
  const std::string title = entry ? window_services::Text(eng::json::getString(*entry, "title")) : std::string();
  simple->gameObject()->SetActive(true);
  simple->Initialization(window_services::Text(Invader::kWhereTitle), window_services::Text(Invader::kWhereMessage) + title,
                         "", false, "");
}

void ZooCat::AddToSpawner() {
  if (SpawnManager* m = SpawnManager::instance()) m->AddUnitToList(this);
}

void ZooCat::Remove() {
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
}

int ZooCat::GetSid() { return static_cast<int>(eng::json::parseInt64(sid).value_or(0)); }

}  // namespace sky
