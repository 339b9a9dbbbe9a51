/*
 * Turns a controller and action name into a server request and brings the reply back to the
 * caller's callback. DefaultRequestBuilder picks a factory, the factory an action, and the action
 * builds the fields; RequestManager then lists the request under a new id and hands it to a
 * handler. The handler sends it and creates a game object whose coroutine polls for the reply. The
 * reply travels back through two events, from waiting object to handler to manager, which finds
 * the entry by id, runs the callback and removes the entry.
 */
#include "core/request_managers.h"

#include <algorithm>
#include <stdexcept>

#include "core/app.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "save/user_controller.h"

namespace sky {

using Networking::Managers::RequestComplete;
using Networking::Managers::RequestData;
using Networking::Managers::RequestDataManager;
using Networking::Managers::RequestManager;
using Networking::Managers::ServerFieldsManager;

// ---- waiting object ---------------------------------------------------------------------------

eng::Routine CoroWaiting::TrySentDataWebRequestCoro(WebRequestResultPtr res) {
  while (!res->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  OnCoroEventComplete(res);
}

// Listeners are told first and the game object is destroyed last; each waiting object serves one
// request, so it has no use after reporting.
void CoroWaiting::OnCoroEventComplete(const WebRequestResultPtr& result) {
  if (!CoroEventComplete.Empty()) CoroEventComplete.Invoke(result);
  eng::Destroy(gameObject());
}

// ---- handler ----------------------------------------------------------------------------------

void DefaultCoroRequestHandler::StartWebRequest(RequestFields actionDic,
                                                const Networking::Data::IControllerData& controllerData) {
  const auto* data = dynamic_cast<const DefaultControllerData*>(&controllerData);
  if (!data) {
    eng::log::warning("controllerData is not DefaultControllerData");
    return;
  }
  // actionDic is this method's own copy, so the two routing names are added without changing the
  // caller's fields.
  actionDic.Add(ServerFieldsManager::ActionName, data->ActionName);
  actionDic.Add(ServerFieldsManager::ControllerName, data->ControllerName);
  auto handle = WebRequestPost::StartSocketWebRequest(actionDic, WebRequestPost::RouteType::NULL_);

  // The handler is not a component and cannot run a coroutine itself, so each request gets a game
  // object of its own to poll on.
  auto* waiting = eng::GameObject::Create("")->AddComponent<CoroWaiting>();
  // The waiting object's subscription keeps this handler alive until it has reported.
  waiting->CoroEventComplete.Add([self = shared_from_this()](const WebRequestResultPtr& r) {
    self->CoroWaitingOnCoroEventComplete(r);
  });
  waiting->StartCoroutine(waiting->TrySentDataWebRequestCoro(std::move(handle)), "TrySentDataWebRequestCoro");
}

void DefaultCoroRequestHandler::CoroWaitingOnCoroEventComplete(const WebRequestResultPtr& result) {
  eng::log::info("CoroWaitingOnCoroEventComplete result:" +
                 eng::log::cut(result ? result->resultString() : std::string()));
  // The id given at construction travels with the result, since it is all the manager has to match
  // a reply to its list entry.
  OnCoroEventComplete(CoroHandlerResultData{_id, result});
}

void DefaultCoroRequestHandler::OnCoroEventComplete(const CoroHandlerResultData& result) {
  if (!CoroEventComplete.Empty()) CoroEventComplete.Invoke(result);
}

// ---- factories and builder --------------------------------------------------------------------

std::unique_ptr<Networking::Factorys::IFactoryAction> UnitRequestFactoryController::CreateController(
    const std::string& controllerName) {
  // Controller names are matched exactly and "mfloors" is the one known here; for another name the
  // null result makes CreateRequest return without sending or calling back.
  if (controllerName == "mfloors") return std::make_unique<FloorsFactoryActions>();
  eng::log::warning("Missing Controller Implementaion with:" + eng::log::cut(controllerName));
  return nullptr;
}

DefaultRequestBuilder& DefaultRequestBuilder::Instance() { return eng::Lazy<DefaultRequestBuilder>::Get(); }

// For "mfloors" and "mkick" this goes through FloorsFactoryActions to FloorMKickAction and on to
// StartRequest. If a step on the way yields nothing, the method returns early: no list entry is
// made and the callback is dropped uncalled.
void DefaultRequestBuilder::CreateRequest(const std::string& controllerName, const std::string& actionName,
                                          RequestUnit unit, const Networking::Data::IItemRequestData& item,
                                          RequestComplete callback) {
  auto factory = UnitRequestFactoryController().CreateController(controllerName);
  if (!factory) return;
  DefaultControllerData controllerData(controllerName, actionName);
  std::optional<RequestFields> fields;
  // An action the factory does not know raises; it ends the building here, not the frame.
  try {
    // Both the lookup of the action and the building of its fields are inside the try, so an
    // exception from either is logged with the controller data and stops this request alone.
    auto action = factory->GetAction(controllerData);
    if (!action) return;
    fields = action->Request(controllerData, item, unit);
  } catch (const std::exception& e) {
    eng::log::error("DefaultRequestBuilder: " + eng::log::cut(controllerData.ToString()) + ": " + e.what());
    return;
  }
  if (!fields) return;
  RequestManager::Instance().StartRequest(*fields, controllerData, std::move(callback));
}

// ---- managers ---------------------------------------------------------------------------------

namespace Networking::Managers {

ServerFieldsManager& ServerFieldsManager::Instance() { return eng::Lazy<ServerFieldsManager>::Get(); }

RequestDataManager& RequestDataManager::Instance() { return eng::Lazy<RequestDataManager>::Get(); }

std::function<std::string()>& RequestDataManager::userIdSource() {
  static std::function<std::string()> source;
  return source;
}

// Sources are tried in order: a function set through userIdSource, then the loaded player's id,
// then the device.
std::string RequestDataManager::UserId() const {
  if (userIdSource()) return userIdSource()();
  if (const UserController* uc = UserController::instance()) return uc->userID;
  // Before the player's state exists: the device's id, which the social network makes the player's.
  return eng::Device::UniqueId();
}

std::string RequestDataManager::WorldId() const { return eng::SceneManager::ActiveSceneName(); }

std::string RequestDataManager::GetSidId(RequestUnit unit) const { return unit ? unit->GetSid() : std::string(); }

// Gives the placement id as text, or an empty string after a warning when the unit is null or has
// no replace component. The warning names the unit's game object, or "null" if there is none.
std::string RequestDataManager::GetReplaceId(RequestUnit unit) const {
  const IReplace* replace = unit ? unit->ReplaceComponent() : nullptr;
  if (!replace) {
    std::string name = unit && unit->gameObject() ? unit->gameObject()->name() : std::string("null");
    eng::log::warning("Missing Replace Component in unit:" + eng::log::cut(name));
    return {};
  }
  return std::to_string(replace->GetPlacementId());
}

std::string RequestDataManager::GetMid(const Data::IItemRequestData& itemData) const {
  if (const auto* d = dynamic_cast<const DefaultItemRequestData*>(&itemData)) return d->MId;
  eng::log::warning("itemData is not DefaultItemRequestData");
  return {};
}

RequestManager& RequestManager::Instance() { return eng::Lazy<RequestManager>::Get(); }

int RequestManager::CurId() { return Instance().curId_; }

// The counter is raised before use, so with curId_ at 7 the new entry gets "8" and CurId() then
// returns 8. The returned reference points into a heap object owned through the list, so it
// survives the list growing but not the entry's removal.
RequestData& RequestManager::AddRequestToList(RequestComplete callback) {
  ++curId_;
  auto data = std::make_shared<RequestData>();
  data->Id = std::to_string(curId_);
  data->Callback = std::move(callback);
  requestList_.push_back(data);
  return *data;
}

void RequestManager::StartRequest(const RequestFields& actionDic, const DefaultControllerData& contrData,
                                  RequestComplete callback) {
  // The entry is listed before anything is sent, and the handler's event is subscribed before
  // StartWebRequest, so a reply finds both in place however soon it comes.
  RequestData& data = AddRequestToList(std::move(callback));
  auto handler = std::make_shared<DefaultCoroRequestHandler>(data.Id);
  handler->CoroEventComplete.Add([this](const CoroHandlerResultData& r) { CoroRequestHandlerOnCoroEventComplete(r); });
  handler->StartWebRequest(actionDic, contrData);
}

RequestData* RequestManager::GetRequestDataFromList(const std::string& id) {
  for (auto& d : requestList_)
    if (d->Id == id) return d.get();
  return nullptr;
}

// Matches by address, not by id, so the argument must be the listed object itself; a copy with the
// same Id is reported as missing.
void RequestManager::DeleteRequestFromList(const RequestData& requestData) {
  auto it = std::find_if(requestList_.begin(), requestList_.end(),
                         [&](const std::shared_ptr<RequestData>& d) { return d.get() == &requestData; });
  if (it == requestList_.end()) {
    eng::log::warning("Missing requestData with Id:" + eng::log::cut(requestData.Id));
    return;
  }
  requestList_.erase(it);
}

void RequestManager::CoroRequestHandlerOnCoroEventComplete(const CoroHandlerResultData& result) {
  std::shared_ptr<RequestData> data;
  for (auto& d : requestList_)
    if (d->Id == result.Id) {
      data = d;
      break;
    }
  if (!data) {
    eng::log::warning("Missing requestData with Id:" + eng::log::cut(result.Id));
    return;
  }
  // Stored before the callback runs, because the callback receives only the entry and reads the
  // reply from it.
  data->RequestResult = result.Result;
  // Held here: the callback may start requests of its own, which grow the list.
  if (data->Callback) {
    // An exception derived from std::exception is logged here, so a failing callback does not keep
    // its entry from being removed below.
    try {
      data->Callback(*data);
    } catch (const std::exception& e) {
      eng::log::error("RequestManager: the callback of request " + eng::log::cut(data->Id) + " failed: " + e.what());
    }
  }
  // Removal comes after the callback, so the entry can still be found by id while the callback
  // runs. The local shared pointer keeps the object valid through the erase.
  DeleteRequestFromList(*data);
}

}  // namespace Networking::Managers

// ---- the material tower's kick ----------------------------------------------------------------

RequestFields MkickData::GetDictionary() const {
  RequestFields f;
  f.Add(ServerFieldsManager::UIdName, UId);
  f.Add(ServerFieldsManager::WIdName, WId);
  f.Add(ServerFieldsManager::SIdName, SId);
  f.Add(ServerFieldsManager::IdName, Id);
  f.Add(ServerFieldsManager::MIdName, MId);
  return f;
}

std::optional<RequestFields> FloorMKickAction::Request(const Networking::Data::IControllerData& controllerData,
                                                       const Networking::Data::IItemRequestData& requestData,
                                                       RequestUnit unit) {
  // Only the type is checked; the action takes nothing from the controller data, whose names the
  // request handler adds later.
  if (!dynamic_cast<const DefaultControllerData*>(&controllerData)) {
    eng::log::warning("controllerData is not DefaultControllerData");
    return std::nullopt;
  }
  const auto* item = dynamic_cast<const DefaultItemRequestData*>(&requestData);
  if (!item) {
    eng::log::warning("requestData is not DefaultItemRequestData");
    return std::nullopt;
  }
  auto& rdm = RequestDataManager::Instance();
  MkickData data;
  data.UId = rdm.UserId();
  // A unit without a replace component gives an empty id here and the request is still built; only
  // a wrong type of controller or item data stops it.
  data.Id = rdm.GetReplaceId(unit);
  data.SId = rdm.GetSidId(unit);
  data.WId = rdm.WorldId();
  data.MId = item->MId;
  RequestFields fields = data.GetDictionary();
  for (const auto& [key, value] : fields)
    eng::log::info("Key:" + eng::log::cut(key) + "\tValue:" + eng::log::cut(value));
  return fields;
}

std::unique_ptr<Networking::Actions::IAction> FloorsFactoryActions::GetAction(
    const Networking::Data::IControllerData& controllerData) {
  if (const auto* data = dynamic_cast<const DefaultControllerData*>(&controllerData)) {
    if (data->ActionName == "mkick") return std::make_unique<FloorMKickAction>();
    eng::log::warning("Missing IAction with action:" + eng::log::cut(data->ActionName));
  } else {
    eng::log::info("Missing ControllerData implement");
  }
  // Reached for an unknown action as well as for foreign controller data, so this method never
  // returns null. CreateRequest catches the exception and logs it.
  throw std::logic_error("not implemented");
}

}  // namespace sky
