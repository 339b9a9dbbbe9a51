#pragma once
// The loader scene's component: it parses the configuration and asks for the server's changes at
// creation, then waits for the server time, the bundles and the language table, and loads the last
// played island in the background while a bar and a title show the progress.
//
// The time request, the bundle download and the language table are started by their own owners
// when the application starts or resumes; the loader only watches their flags, so whatever unblocks
// them (the no-internet window's retry, the store-update window's close) lets it go on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/web_request_post.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng {
struct AsyncOperation;
namespace ui {
class Label;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace boost::json {
class value;
}

namespace sky {

class ApplicationLoader : public eng::Component {
  SKY_COMPONENT(ApplicationLoader)

 public:
  static constexpr const char* kLastSceneKey = "LastSceneName";
  static constexpr const char* kHomeScene = "81";
  static constexpr const char* kNeedConnectFBKey = "needConnectFB";
  static constexpr const char* kNeedConnectGameServicesKey = "needConnectGameServices";
  static constexpr const char* kUserKey = "User";
  // How long the progress text naming failed bundles stays before the island loads.
  static constexpr double kFailedBundlesNoticeSeconds = 1.0;

  // ---- Fields (set with the scene) ----
  eng::ui::Sprite* progressBar = nullptr;
  eng::ui::Label* loadProgressLabel = nullptr;
  eng::ui::Label* loadTitleLabel = nullptr;
  std::shared_ptr<eng::AsyncOperation> ao;
  bool startLoad = true;
  bool versionChecked = false;

  // ---- Steps ----
  void LoadGameDataFromServer();
  // The best entry of "updatelist"."Android": the strictly greatest time, the first on a tie;
  // time 0 and id "" when there is none. Throws std::invalid_argument on a time that is no integer
  // or when the platform has no object of updates.
  struct UpdateChoice {
    std::int64_t time = 0;
    std::string id;
  };
  static UpdateChoice PickUpdate(const boost::json::value& updateList);
  eng::Routine LoadAsync();
  eng::Routine LoadScene();
  void ConnectToServices();
  void ConnectToFB() {}
  // "Loading " followed by the whole percent of PROGRESS and "%".
  static std::string LoadingText(float progress);

  // ---- Not started by the game ----
  static std::string ReadLevel();
  // The island scenes this build has (the loader and other scenes are not places to return to).
  static void RegisterIslandScene(const std::string& name);
  static bool IsIslandScene(std::string_view name);
  static bool IsPlayServicesAvailable();
  void CheckAppVersionWebRequest();
  eng::Routine CheckAppVersionWebRequestCoroutine(WebRequestResultPtr result);
  // Shows the progress of a download whose progress and completion the two functions read.
  eng::Routine WWWProgress(std::function<float()> progress, std::function<bool()> isDone);

  // How many times the scene load started (for tests and tools).
  int sceneLoadsStarted() const { return sceneLoads_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  void SetTitle(const std::string& text);
  void SetBar(float value);
  int sceneLoads_ = 0;
};

// Registers ApplicationLoader for templates.
void RegisterApplicationLoaderComponents();

}  // namespace sky
