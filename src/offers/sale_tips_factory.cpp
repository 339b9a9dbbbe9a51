/*
 * Hangs an arrow tip with a caption on an offer icon, sized to that icon, as long as the hints
 * root exists and its first group is loaded.
 */
#include "offers/sale_tips_factory.h"

#include "core/locale.h"
#include "engine/ui/widget.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/quest_arrow_controller.h"
#include "tutorial/tips_controller.h"

namespace sky {

void SaleTipsFactory::Handle(const TopPanel::SaleEventArg& args) {
  const TipsController* root = root_.get();
  if (!root || !root->firstGroupLoaded || !args.Item) return;
  const auto* w = args.Item->GetComponent<eng::ui::Widget>();
  // An icon without a widget is taken as a square, 83 by 83.
  const eng::Vec2 size = w ? eng::Vec2{w->width(), w->height()} : eng::Vec2{kItemSide, kItemSide};
  Tip* tip = Tip::PutTipUI(args.Item, root->ArrowQuestTemplate,
                           {"parSize", size, "dir", double(ArrowUITip::Left), "text", Locale::e_(kCaptionKey)});
  if (!tip) return;
  tip->gameObject()->AddComponent<QuestArrowController>()->Initialize();
}

}  // namespace sky
