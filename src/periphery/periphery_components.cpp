// The component types of the statistics, the sessions, the update news and the settings panel,
// for scene files and templates.
#include "engine/templates.h"
#include "periphery/cuter_engine.h"
#include "periphery/developer_scripts.h"
#include "periphery/notification_manager.h"
#include "periphery/notification_push_manager.h"
#include "periphery/session_checker.h"
#include "periphery/settings_window.h"
#include "periphery/state_machine_unit_test.h"
#include "periphery/statistics_collector.h"
#include "periphery/update_news_manager.h"
#include "periphery/update_news_window.h"

namespace sky {

// Registering makes a type known but creates no instance. It has to happen before a scene or
// template naming one of these types is loaded. A new component of this group needs its header
// above and a line here; IslandPushTime is absent because it is a plain object held by eng::Lazy,
// not a component.
void RegisterPeripheryComponents() {
  eng::ComponentTypes::Register<StatisticsCollector>();
  // The loader also makes this component in code through NotificationPushManager::Create. One
  // placed in a scene file would take over the planner's handle in its Awake.
  eng::ComponentTypes::Register<NotificationPushManager>();
  eng::ComponentTypes::Register<NotificationManager>();
  eng::ComponentTypes::Register<SessionChecker>();
  eng::ComponentTypes::Register<StateMachineUnitTest>();
  eng::ComponentTypes::Register<CuterEngine>();
  eng::ComponentTypes::Register<SyncTest>();
  eng::ComponentTypes::Register<ZipDataSendTest>();
  eng::ComponentTypes::Register<StatisticControllerTest>();
  eng::ComponentTypes::Register<TweenCheckScript>();
  eng::ComponentTypes::Register<testTips>();
  eng::ComponentTypes::Register<Parent>();
  eng::ComponentTypes::Register<Child>();
  eng::ComponentTypes::Register<User>();
  eng::ComponentTypes::Register<LoadScene>();
  eng::ComponentTypes::Register<ObjectGenerator>();
  eng::ComponentTypes::Register<FakeGuiClick>();
  eng::ComponentTypes::Register<RequireToAttach>();
  eng::ComponentTypes::Register<RequireAttached>();
  eng::ComponentTypes::Register<Enums>();
  eng::ComponentTypes::Register<UpdateNewsManager>();
  eng::ComponentTypes::Register<UpdateNewsWindow>();
  eng::ComponentTypes::Register<UpdateWindowItem>();
  eng::ComponentTypes::Register<SettingsWindow>();
}

}  // namespace sky
