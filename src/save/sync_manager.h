#pragma once
// Taking over a save that the game server keeps for the same social-network account: the list of
// linked saves ("user"/"link") opens the save choice window; keeping the current save pushes it,
// taking another fetches it ("sync"/"pop") and restores it (LoadUserSaveSingleton).
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class WebRequestResult;

class SyncManager : public eng::Component {
  SKY_COMPONENT(SyncManager)

 public:
  // The scene's component, found on first use.
  static SyncManager* instance();

  // SERVERINFO is the text of the "user"/"link" answer. No linked save: the current one is kept.
  // An answer that cannot be read is logged and opens nothing.
  void OpenSyncWindow(const std::string& serverInfo);
  // Marks the choice as made ("needSyncSave" 1) and pushes the current save.
  void ChooseCurrentVersion();
  void LoadAnotherSave(const std::string& devId);
  // "sync"/"pop" for DEVID, polled every WebRequestPost::WAIT.
  void LoadAnotherSaveWebRequest(const std::string& devID);
  eng::Routine LoadAnotherSaveWebRequestCoro(std::shared_ptr<WebRequestResult> res);
  // The fetched answer: only a text that parses as a save is restored; anything else changes nothing.
  void LoadAnotherSave_RequestComplete(const std::string& resultString);

  // The push of the current save that keeping it asks for (nothing on a friend's island, while the
  // choice window is open or in a scene without the profile sync).
  static void PushCurrentSave();
};

// Registers SyncManager, GameSyncWindow and SyncItem for templates. Harmless twice.
void RegisterSyncComponents();

}  // namespace sky
