#pragma once
// A small layered framework for unit requests: a builder turns a controller name into a factory,
// the factory into an action, the action into request fields; a handler sends them and a
// throw-away waiting object polls the reply; the manager keeps the pending requests by id and
// hands each finished one to its caller. One controller is implemented: "mfloors" with "mkick",
// the material tower's own kick. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/web_request_post.h"
#include "engine/event.h"
#include "engine/object.h"

namespace sky {

class IUnit;
// A unit is passed as what App reads of it (the unit base class derives from IUnit).
using RequestUnit = const IUnit*;

namespace Networking {
namespace Data {
class IControllerData {
 public:
  virtual ~IControllerData() = default;
};
class IItemRequestData {
 public:
  virtual ~IItemRequestData() = default;
};
class IActionData {
 public:
  virtual ~IActionData() = default;
  virtual RequestFields GetDictionary() const = 0;
};
}  // namespace Data

namespace Actions {
class IAction {
 public:
  virtual ~IAction() = default;
  // The request fields, or nullopt when there is nothing to send.
  virtual std::optional<RequestFields> Request(const Data::IControllerData& controllerData,
                                               const Data::IItemRequestData& requestData, RequestUnit unit) = 0;
};
}  // namespace Actions

namespace Factorys {
class IFactoryAction {
 public:
  virtual ~IFactoryAction() = default;
  // May throw for an action it does not know (after its log line).
  virtual std::unique_ptr<Actions::IAction> GetAction(const Data::IControllerData& controllerData) = 0;
};
class IFactoryController {
 public:
  virtual ~IFactoryController() = default;
  virtual std::unique_ptr<IFactoryAction> CreateController(const std::string& controllerName) = 0;
};
}  // namespace Factorys

namespace Managers {
struct RequestData;
using RequestComplete = std::function<void(RequestData&)>;

struct RequestData {
  std::string Id;
  WebRequestResultPtr RequestResult;  // none until completion
  RequestComplete Callback;
};
}  // namespace Managers

namespace Handlers {
class ICoroRequestHandler {
 public:
  virtual ~ICoroRequestHandler() = default;
  virtual void StartWebRequest(RequestFields actionDic, const Data::IControllerData& controllerData) = 0;
};
}  // namespace Handlers

namespace Builders {
class IRequestBuilder {
 public:
  virtual ~IRequestBuilder() = default;
  virtual void CreateRequest(const std::string& controllerName, const std::string& actionName, RequestUnit unit,
                             const Data::IItemRequestData& itemRequestData, Managers::RequestComplete callback) = 0;
};
}  // namespace Builders
}  // namespace Networking

class DefaultControllerData : public Networking::Data::IControllerData {
 public:
  DefaultControllerData(std::string controllerName, std::string actionName)
      : ControllerName(std::move(controllerName)), ActionName(std::move(actionName)) {}
  std::string ControllerName;
  std::string ActionName;
  std::string ToString() const { return "ControllerName:" + ControllerName + "\tActionName:" + ActionName; }
};

class DefaultItemRequestData : public Networking::Data::IItemRequestData {
 public:
  explicit DefaultItemRequestData(std::string mId = {}) : MId(std::move(mId)) {}
  std::string MId;  // the material's item id as decimal text
};

struct CoroHandlerResultData {
  std::string Id;
  WebRequestResultPtr Result;
};

// Polls one request's handle and reports once; its object is created for the request and
// destroys itself right after reporting.
class CoroWaiting : public eng::Component {
 public:
  using RoutineComplete = std::function<void(const WebRequestResultPtr&)>;
  eng::Event<const WebRequestResultPtr&> CoroEventComplete;

  eng::Routine TrySentDataWebRequestCoro(WebRequestResultPtr res);
  virtual void OnCoroEventComplete(const WebRequestResultPtr& result);
};

class DefaultCoroRequestHandler : public Networking::Handlers::ICoroRequestHandler,
                                  public std::enable_shared_from_this<DefaultCoroRequestHandler> {
 public:
  using DefaultCoroRequestHandlerComplete = std::function<void(const CoroHandlerResultData&)>;
  explicit DefaultCoroRequestHandler(std::string id) : _id(std::move(id)) {}

  // Appends "act" and "ctr", sends with no callback and hands the handle to a waiting object.
  // Must be held by a shared_ptr: the waiting object keeps the handler alive until it reports.
  void StartWebRequest(RequestFields actionDic, const Networking::Data::IControllerData& controllerData) override;
  virtual void OnCoroEventComplete(const CoroHandlerResultData& result);
  void CoroWaitingOnCoroEventComplete(const WebRequestResultPtr& result);

  eng::Event<const CoroHandlerResultData&> CoroEventComplete;
  const std::string& id() const { return _id; }

 private:
  std::string _id;
};

class UnitRequestFactoryController : public Networking::Factorys::IFactoryController {
 public:
  std::unique_ptr<Networking::Factorys::IFactoryAction> CreateController(const std::string& controllerName) override;
};

class DefaultRequestBuilder : public Networking::Builders::IRequestBuilder {
 public:
  static DefaultRequestBuilder& Instance();
  void CreateRequest(const std::string& controllerName, const std::string& actionName, RequestUnit unit,
                     const Networking::Data::IItemRequestData& item,
                     Networking::Managers::RequestComplete callback) override;
};

namespace Networking::Managers {

class ServerFieldsManager {
 public:
  static constexpr const char* ControllerName = "ctr";
  static constexpr const char* ActionName = "act";
  static constexpr const char* UIdName = "uID";
  static constexpr const char* WIdName = "wID";
  static constexpr const char* SIdName = "sID";
  static constexpr const char* IdName = "id";
  static constexpr const char* MIdName = "mID";
  static ServerFieldsManager& Instance();
};

class RequestDataManager {
 public:
  static RequestDataManager& Instance();

  // A test's own user id in place of UserController.userID.
  static std::function<std::string()>& userIdSource();

  std::string UserId() const;   // UserController.userID (the device's id before the player's state exists)
  std::string WorldId() const;  // the active scene's name
  std::string GetSidId(RequestUnit unit) const;
  std::string GetReplaceId(RequestUnit unit) const;
  std::string GetMid(const Data::IItemRequestData& itemData) const;
};

class RequestManager {
 public:
  static RequestManager& Instance();

  void StartRequest(const RequestFields& actionDic, const DefaultControllerData& contrData, RequestComplete callback);
  RequestData& AddRequestToList(RequestComplete callback);
  // The first pending request with that id, or null.
  RequestData* GetRequestDataFromList(const std::string& id);
  void DeleteRequestFromList(const RequestData& requestData);
  void CoroRequestHandlerOnCoroEventComplete(const CoroHandlerResultData& result);

  const std::vector<std::shared_ptr<RequestData>>& RequestList() const { return requestList_; }
  static int CurId();

 private:
  std::vector<std::shared_ptr<RequestData>> requestList_;
  int curId_ = 0;
};

}  // namespace Networking::Managers

// The material tower's request (friend-kick buildings): only "mkick" is implemented.
class MkickData : public Networking::Data::IActionData {
 public:
  std::string UId, WId, SId, Id, MId;
  RequestFields GetDictionary() const override;
};

class FloorMKickAction : public Networking::Actions::IAction {
 public:
  std::optional<RequestFields> Request(const Networking::Data::IControllerData& controllerData,
                                       const Networking::Data::IItemRequestData& requestData,
                                       RequestUnit unit) override;
};

class FloorsFactoryActions : public Networking::Factorys::IFactoryAction {
 public:
  std::unique_ptr<Networking::Actions::IAction> GetAction(
      const Networking::Data::IControllerData& controllerData) override;
};

}  // namespace sky
