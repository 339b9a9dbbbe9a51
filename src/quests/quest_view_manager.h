#pragma once
// QuestViewManager: the story beats. A quest without missions, announced by the quest engine when
// it opens or by the quest window when its parent's dialogue closes, waits until no window is open
// and then plays: as a cutscene (DialogueWindow) when "cutscene" has an entry for it, otherwise as
// the quest window's dialogue form.
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "quests/quest_event_args.h"

namespace sky {

class QuestViewManager : public eng::Component {
  SKY_COMPONENT(QuestViewManager)

 public:
  // The scene's manager, made when there is none.
  static QuestViewManager* instance();
  // Follows the quest engine's and the quest window's announcements; once per scene.
  void Initialize();
  void handleQuestAdd(void* sender, const QuestEventArgs& e);
  bool initialized() const { return addToken_ != 0 || closeToken_ != 0; }

  void OnDestroy() override;

 private:
  eng::Routine showWindow(std::string id);
  void Leave();
  eng::EventToken addToken_ = 0, closeToken_ = 0;
  eng::Handle<eng::Component> questManager_;
};

}  // namespace sky
