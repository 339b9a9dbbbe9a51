#pragma once
// WorkersManager: who answers a tap on a map resource. On the treasure island, on a friend's island
// and for resources marked to be taken by heroes, the hero of the resource's kind kicks it; any
// other tap hires the first free worker through the worker job window, or offers a new worker when
// none is free. It keeps the heroes of the loaded island with their work components.
#include <map>
#include <set>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class CharWorking;
class Resource;
class UserController;
struct UserClickResourceEventArgs;

class WorkersManager : public eng::Component {
  SKY_COMPONENT(WorkersManager)
 public:
  struct PriorityCharWork {
    eng::Handle<CharWorking> charWork;
    int priority = 0;
  };
  // Shortest queue first.
  struct WorkersSort {
    int Compare(const CharWorking* x, const CharWorking* y) const;
  };

  // A table nothing fills: resource placement id -> the character working it.
  std::map<int, eng::Handle<CharWorking>> resourceWorker;
  std::vector<eng::Handle<CharWorking>> workersList;
  // Character placement id -> its priority; kept in the order characters were first loaded.
  std::vector<std::pair<int, PriorityCharWork>> priorTable;

  static constexpr double kRetrySeconds = 1;

  void LoadHeroesInfo();
  void handle_res_click(UserController* sender, const UserClickResourceEventArgs& e);
  void removeCharFromTable(const CharWorking* charWork);
  void putChar2Work(CharWorking* charWork, const Resource* res);
  bool isResourceHandligBy(const CharWorking* charWork, const Resource* resource) const;
  CharWorking* getChar4Work(const Resource* resource);

  void Awake() override;
  void OnDestroy() override;

 private:
  void GiveToHeroes(Resource* r);
  eng::EventToken loadToken_ = 0;
  eng::EventToken clickToken_ = 0;
  eng::Handle<UserController> clickSource_;
  std::map<const CharWorking*, std::pair<eng::Handle<CharWorking>, eng::EventToken>> watched_;
};

}  // namespace sky
