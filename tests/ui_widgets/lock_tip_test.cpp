// The press tip on a lock sign hands the press to the seed or recipe item it sits on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "farming/plant_item.h"
#include "production/production_window.h"
#include "support/engine_fixture.h"
#include "ui/click_tip_on_collider.h"

namespace sky::test {
namespace {

class LockTip : public EngineTest {
 protected:
  // A lock sign (with its press tip) one level below ITEMOBJECT.
  static ClickTipOnCollider* LockOn(eng::GameObject* itemObject) {
    auto* sign = eng::GameObject::Create("Lock", eng::GameObject::Create("Icon", itemObject));
    auto* tip = sign->AddComponent<ClickTipOnCollider>();
    tip->isLock = true;
    return tip;
  }
};

TEST_F(LockTip, PressAndReleaseReachTheItemBelowIt) {
  struct Case {
    const char* kind;
    std::function<std::function<bool()>(eng::GameObject*)> make;  // makes the item, returns its lock flag
  };
  const Case cases[] = {
      {"plant",
       [](eng::GameObject* go) {
         auto* item = go->AddComponent<PlantItem>();
         return std::function<bool()>([item] { return item->lockTipPress; });
       }},
      {"tile plant",
       [](eng::GameObject* go) {
         auto* item = go->AddComponent<PlantTileItem>();
         return std::function<bool()>([item] { return item->lockingTipPress; });
       }},
      {"recipe",
       [](eng::GameObject* go) {
         auto* item = go->AddComponent<ProductionItem>();
         return std::function<bool()>([item] { return item->lockTipPress; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto* go = eng::GameObject::Create(std::string("Item ") + c.kind);
    auto pressed = c.make(go);
    ClickTipOnCollider* tip = LockOn(go);
    tip->OnPress(true);
    EXPECT_TRUE(pressed());
    tip->OnPress(false);
    EXPECT_FALSE(pressed());
  }
}

TEST_F(LockTip, ALockOnNoItemDoesNothing) {
  ClickTipOnCollider* tip = LockOn(eng::GameObject::Create("Plain"));
  tip->OnPress(true);
  tip->OnPress(false);
  SUCCEED();
}

}  // namespace
}  // namespace sky::test
