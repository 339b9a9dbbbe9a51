#pragma once
// Small helpers the rush panels share: labels, showing, the server's time, the stock's counts and
// the grey look of what is not ready.
#include <string>

namespace eng {
class GameObject;
namespace ui {
class Label;
class Widget;
}  // namespace ui
}  // namespace eng

namespace sky::rush_ui {

// The look of a card or photo that is not ready ("CustomGrayscale"): the engine draws no grey
// material, so it is drawn dimmed, its alpha kept.
inline constexpr const char* kGrayscale = "CustomGrayscale";
inline constexpr float kGreyShade = 0.5f;
void SetGrey(eng::ui::Widget* w, bool grey);
bool IsGrey(const eng::ui::Widget* w);

void SetText(eng::ui::Label* label, const std::string& text);
void Show(eng::GameObject* go, bool shown);
void ShowWidget(eng::ui::Widget* w, bool shown);
// A reward icon of SID flying from PLACE to the top panel after its bounce.
void FlyReward(int sid, eng::GameObject* place);
// The server's time in whole seconds.
int Now();
// The stock's count of SID (0 without a stock).
int Held(int sid);

}  // namespace sky::rush_ui
