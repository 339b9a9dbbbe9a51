#pragma once
// DialogueWindow: the cutscene of a quest without missions ("cutscene".<quest id>): replicas shown
// one at a time as speech bubbles with the speaker's head and name, in two slots: the third
// replica, and any marked "isClear", starts on an empty screen. A tap on the window steps on; the
// last tap closes it. The heads are loaded once per cutscene and released when the window hides.
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "ui/window.h"

namespace boost::json {
class value;
}
namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class DialogueWindow;

// One bubble slot of the cutscene window.
class DialogueItem : public eng::Component {
  SKY_COMPONENT(DialogueItem)

 public:
  // A speaker of the cutscenes: head picture, bubble backing, name key, head place and size.
  struct Speaker {
    const char* personage;
    const char* head;
    const char* backing;
    const char* nameKey;
    eng::Vec2 position;
    eng::Vec2 size;
  };
  static const std::vector<Speaker>& Speakers();
  static const Speaker* SpeakerOf(const std::string& personage);

  eng::ui::Texture* charackterSprite = nullptr;
  eng::ui::Sprite* backSprite = nullptr;
  eng::ui::Label* dialogueText = nullptr;
  eng::ui::Label* charackterNameText = nullptr;
  int maxBackHeight = 0;
  DialogueWindow* dialogueWindow = nullptr;
  eng::Vec3 startTextPos;

  // Pops the bubble in with DIALOGUETEXT; a known speaker also sets head, name and backing (an
  // unknown one keeps what the slot showed).
  void Initialization(const std::string& dialogueText, const std::string& charackterName);
  void GetPerfectSize(eng::Vec3 spritePos, eng::Vec2 spriteSize, const std::string& charackterSprite,
                      const std::string& backSprite, const std::string& charackterName);
  void UnloadSprites();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class DialogueWindow : public Window {
  SKY_COMPONENT(DialogueWindow)

 public:
  static constexpr const char* kTemplateName = "DialogueWindow";
  static constexpr const char* kHelpKey = "flash:1449657394474";

  struct CurDialogue {
    std::string dialogueText;
    bool needClear = false;
    std::string charackterName;
  };

  int curDialogueOrder = 0;
  std::vector<DialogueItem*> dialogueItems;
  int indexForClear = 0;
  std::vector<CurDialogue> dialogueOrderList;
  // Head pictures of this cutscene by name: the resource each loads from.
  std::map<std::string, std::string> charackterSprites;
  eng::ui::Label* helpLabel = nullptr;

  using Window::Initialization;
  // Loads and starts the cutscene of QUESTID (nothing without a "cutscene" entry).
  void Initialization(const std::string& questID);
  // The next replica; after the last one the window closes.
  void LeafDialogue();
  void EndDialogue();
  // The head picture SPRITENAME of this cutscene ("" and "No Sprites in Dictionary" when missing).
  std::string GetCharacterSprite(const std::string& spriteName);
  void CloseWindow() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void LoadDataFromJson(const boost::json::value& replicas);
  void Reset();
  void DeactivateDialogueItems();
  void ShowDialogue();
};

}  // namespace sky
