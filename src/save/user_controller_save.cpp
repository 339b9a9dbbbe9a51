// Saving the player's state: the "User" document and the island documents, in one transaction.
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "progression/achivement_manager.h"
#include "minigames/boss_spawner.h"
#include "events/calendar_window_controller.h"
#include "minigames/clicker_manager.h"
#include "quests/daily_quest_manager.h"
#include "events/event_system_manager.h"
#include "social/freebie_manager.h"
#include "social/friends_manager.h"
#include "events/game_rating_manager.h"
#include "workers/instance_manager.h"
#include "progression/mbox_manager.h"
#include "periphery/notification_manager.h"
#include "quests/quest_manager.h"
#include "offers/rewarded_video_manager.h"
#include "offers/sales_manager.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "trade/trade_manager.h"
#include "world/world_manager.h"
#include "save/save_document.h"
#include "save/user_controller.h"
#include "save/user_controller_documents.h"

namespace sky {
namespace json = boost::json;

namespace {

using Part = std::optional<json::value>;

json::object countsToJson(const std::map<int, int>& counts) {
  json::object o;
  o.reserve(counts.size());
  for (const auto& [sid, count] : counts) o.emplace(std::to_string(sid), count);
  return o;
}

json::object textsToJson(const OrderedDict<std::string>& texts) {
  json::object o;
  o.reserve(texts.Count());
  for (const auto& [key, text] : texts) o.emplace(key, text);
  return o;
}

template <class T>
Part textPart(const std::optional<T>& text) {
  if (!text) return std::nullopt;
  return json::value(*text);
}

json::array intsToJson(const std::vector<int>& list) {
  json::array a;
  a.reserve(list.size());
  for (int i : list) a.emplace_back(i);
  return a;
}

}  // namespace

void UserController::BuildUserDocument() {
  json::object& user = userData();
  const json::object& last = docs_->lastSavedUser;
  auto keep = [&](std::string_view member) {
    if (const json::value* v = last.if_contains(member)) user[member] = *v;
  };
  // A part that is not held (nullopt), or whose feature failed to load or to build it, keeps its
  // last saved value, so that one broken feature never costs the player the rest of a save.
  auto put = [&](std::string_view member, auto&& build) {
    if (carried_.contains(member)) return keep(member);
    try {
      Part part = build();
      if (part)
        user[member] = std::move(*part);
      else
        keep(member);
    } catch (const std::exception& e) {
      eng::log::error("UserController: saving \"" + std::string(member) + "\" failed (" + e.what() +
                      "); its last saved value is kept");
      keep(member);
    }
  };
  Stock* stock = Stock::instance();

  if (isTreasureIsland == 1) put("islandStock", [&] { return Part(countsToJson(stock->GetStockByWorldState(1))); });
  put("shop", [&] { return Part(countsToJson(stock->shopData)); });
  put("stock", [&] { return Part(countsToJson(stock->GetStockByWorldState(0))); });
  put("shipHold", [&] { return Part(countsToJson(stock->shipSidAndCount)); });
  put("shipLevel", [&] { return Part(shipLevel); });
  put("shipUpgrade", [&] { return Part(shipUpgrade); });
  put("trades2", [] {
    const TradeManager* trades = TradeManager::instance();
    return trades ? Part(trades->GetSaveData()) : Part();
  });
  put("buyedCharacters", [&] {
    json::object roster;
    openCharacters.saveData(roster);
    return Part(std::move(roster["buyedCharacters"]));
  });
  put("instances", [&] { return Part(textsToJson(instanceData)); });
  put("openZones", [&] { return Part(intsToJson(openZones)); });
  put("levels", [&] { return Part(userLevel); });
  put("quests", [&] { return Part(textsToJson(questData)); });
  put("achivements", [] { return AchivementManager::instance()->achivementsSaveData(); });
  put("event", [] { return EventSystemManager::instance()->GetEventSaveData(); });
  put("Clicker", [] {
    const ClickerManager* clicker = ClickerManager::instance();
    return clicker ? clicker->GetSaveData() : Part();
  });
  put("boss", [] { return BossSpawner::saveData(); });
  for (const char* archive : {"actions", "sales", "bigsale", "bulks"})
    put(archive, [archive] { return SalesManager::instance()->ArchiveSaveData(archive); });
  put("tPhase", [&] { return Part(tutorialPhase); });
  put("lastLevel", [&] { return Part(json::value(loadedLevelName)); });
  put("mBox", [] {
    MBoxManager* chests = MBoxManager::instance();
    return chests ? chests->GetChestData() : std::nullopt;
  });
  put("portLevel", [&] { return Part(portLevel); });
  put("endedInst", [] {
    const std::optional<std::vector<int>> ended = InstanceManager::instance()->FinishedForSave();
    return ended ? Part(intsToJson(*ended)) : Part();
  });
  // Before the scene's prompts have read the save (or without them) the saved answers are kept.
  const NotificationManager* prompts = NotificationManager::instance();
  const bool promptsRead = prompts && prompts->HasReadSave();
  put("showRateWind", [&] { return promptsRead ? Part(json::value(prompts->GetRateShow())) : Part(); });
  put("showFBWind", [&] { return promptsRead ? Part(json::value(prompts->GetFBShow())) : Part(); });
  put("newUpdateQuests", [] { return Part(intsToJson(QuestManager::instance()->GetNewQuests())); });
  put("calendarGifts", [] { return CalendarWindowController::GetCalendarDataToSave(); });
  put("collectedReward", [] { return CalendarWindowController::GetRewardDataToSave(); });
  put("freebie", [] {
    const FreebieManager* ladder = FreebieManager::instance();
    return textPart(ladder ? ladder->GetLastRewardToSave() : std::nullopt);
  });
  put("ResourcesUpdateCapacity2837", [] { return Part(eng::Prefs::GetInt("ResourcesUpdateCapacity2837", 0)); });
  put("newSale", [] { return Part(json::value(eng::Prefs::GetString("newSale", ""))); });
  put("rewardedVideo", []() -> Part {
    const RewardedVideoManager* m = RewardedVideoManager::instance();
    return m ? m->GetSaveData() : Part();
  });
  put("gameRatingSave", []() -> Part {
    const GameRatingManager* rating = GameRatingManager::instance();
    return rating ? rating->gameRatingSaveData() : std::nullopt;
  });
  // The quest rewards not yet paid by their window.
  put("questRewards", []() -> Part {
    std::optional<json::array> kept = QuestManager::instance()->KeptRewardsSaveData();
    if (!kept) return std::nullopt;
    return json::value(std::move(*kept));
  });

  // Members of a later version, or of features this build leaves out, go back as they came.
  for (const auto& [member, value] : last)
    if (!save_document::IsUserMember(member) && !user.contains(member)) user[member] = value;
}

bool UserController::BuildIslandTexts(std::vector<std::pair<std::string, std::string>>& sets,
                                      std::vector<std::string>& deletes) {
  App* app = App::instance();
  if (!app || !app->needChangeWorld) {
    sets.emplace_back("CurrentSceneChanges", eng::json::serialize(ToJson(currentUnitChanges)));
    return true;
  }
  // A travel: the island being left goes into the document of all islands, the destination's
  // document becomes the current one. Should that fail, the pending changes are put back (merging
  // them again later does no harm) so that nothing made on this island is lost.
  const UnitRecords pending = currentUnitChanges;
  try {
    MergeUnitData();
    docs_->allWorldsData.Put(json::object(docs_->allWorldsData.FreshArena()));
    docs_->currentWorldData.Put(json::object(docs_->currentWorldData.FreshArena()));
    allWorldsData()["worlds"] = WorldManager::instance()->GetWorldData(allWorldsData().storage());
    sets.emplace_back("AllWorlds", eng::json::serialize(allWorldsData()));

    const std::string& destination = app->changeWorldName;
    const json::value* visited = eng::json::path(userWorldsJsonFile(), {"worlds", destination});
    if (visited) {
      // Even a damaged one goes on as it was stored: the destination's load refuses it and saves nothing over it.
      if (!visited->is_object())
        eng::log::error("UserController: the stored world " + eng::log::cut(destination) +
                        " is not a world document; it is carried over as stored");
      currentWorldData()[destination] = *visited;
    } else {
      auto fresh = eng::json::parse(WorldManager::ReadNewWorld(destination));
      const json::value* world = fresh ? eng::json::find(*fresh, destination) : nullptr;
      if (world && world->is_object()) {
        currentWorldData()[destination] = *world;
      } else {
        eng::log::warning("UserController: world " + eng::log::cut(destination) +
                          " has no built-in document; it starts empty");
        currentWorldData()[destination] = WorldManager::EmptyWorld();
      }
    }
    sets.emplace_back("UserCurrendWorld", eng::json::serialize(currentWorldData()));
    deletes.emplace_back("CurrentSceneChanges");
    return true;
  } catch (const std::exception& e) {
    currentUnitChanges = pending;
    eng::log::error(std::string("UserController: the island documents of the travel cannot be built (") + e.what() +
                    "); nothing is saved");
    return false;
  }
}

bool UserController::SaveUserData() {
  if (tutorialPhase != -1) return false;
  if (DontSave) {
    if (!refusalLogged_)
      eng::log::error("UserController: saving is off in this scene; no save writes over the stored documents");
    refusalLogged_ = true;
    return false;
  }
  userData().clear();
  // Cleared, and their arenas (an island's worth of nodes) given back.
  docs_->currentWorldData.Put(json::object(docs_->currentWorldData.FreshArena()));
  docs_->allWorldsData.Put(json::object(docs_->allWorldsData.FreshArena()));

  // Every text first; nothing reaches the store until all of them exist.
  std::vector<std::pair<std::string, std::string>> sets;
  std::vector<std::string> deletes;
  // A travel merges the pending unit changes into the documents; a failed save puts them back.
  const UnitRecords pending = currentUnitChanges;
  if (!IsFriendWorld() && !BuildIslandTexts(sets, deletes)) return false;
  try {
    BuildUserDocument();
    sets.emplace_back("User", eng::json::serialize(userData()));
    if (App* app = App::instance(); app && !app->changeWorldName.empty())
      sets.emplace_back("LastSceneName", app->changeWorldName);

    // The whole save, its flush included, is all or none: a write that throws halfway leaves the
    // store holding what it held before, so no later flush commits half of this save.
    eng::PrefsBatch batch;
    for (const auto& [key, text] : sets) eng::Prefs::SetString(key, text);
    for (const auto& key : deletes) eng::Prefs::DeleteKey(key);
    // Their own keys join the same transaction.
    try {
      FriendsManager::instance()->SaveFriendData();
      DailyQuestManager::instance()->SaveDailyQuestsData();
    } catch (const std::exception& e) {
      eng::log::error(std::string("UserController: saving the friends or the daily quests failed: ") + e.what());
    }
    if (!eng::Prefs::Save()) {
      // The batch puts the store's held changes back as they were: no later flush commits this save
      // (on a travel, its island documents without the rest of the travel).
      currentUnitChanges = pending;
      eng::log::error("UserController: the store refused the save; nothing of it is stored, the next save tries again");
      return false;
    }
    batch.Keep();
  } catch (const std::exception& e) {
    currentUnitChanges = pending;
    eng::log::error(std::string("UserController: the save failed halfway (") + e.what() + "); nothing of it is stored");
    return false;
  }
  docs_->lastSavedUser = userData();
  return true;
}

void UserController::SaveAndSyncUserData() {
  SaveUserData();
  const bool friendWorld = IsFriendWorld();
  eng::log::info(std::string("App.instance.isFriendWorld: ") + (friendWorld ? "True" : "False"));
  if (friendWorld) return;
  if (SocialNetworking* social = SocialNetworking::instance()) social->SyncUserData();
}

}  // namespace sky
