"""Writes the barter and order window templates: python3 tools/window_templates/trade_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def hud(name, w, h, depth, **kw):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False, **kw)

def tip_frame(name, pos, depth):
    # A framed item picture that shows the item's tooltip while pressed.
    return obj(name, pos, [sprite("PictureFrame", 96, 96, depth), collider(), {"type": "ClickTipOnCollider"}])

# ---- BarterWindow ----
# One row: what the partner takes (picture, title, the stock's count over the count taken, the item
# search while the stock holds too few), an arrow, what it gives, and the swap button.
R = "@Body/BarterItemTemplate/"
row = obj("BarterItemTemplate", (0, 0), [
    {"type": "BarterItem", "NeedItemSprite": R + "NeedSprite", "NeedItemNameLabel": R + "NeedName",
     "NeedItemCountLabel": R + "NeedCount", "NeedItemSearchButton": R + "NeedSearch",
     "NeedTip": R + "NeedFrame", "ResultTip": R + "ResultFrame",
     "ResultItemSprite": R + "ResultSprite", "ResultItemNameLabel": R + "ResultName",
     "ResultItemCountLabel": R + "ResultCount", "BarterButton": R + "Swap",
     "BarterBttnBackground": R + "Swap", "BarterButtonLabel": R + "Swap/Label", "ArrowSprite": R + "Arrow"},
    widget(620, 140, 10)], [
    obj("Back", (0, 0), [sprite("PictureFrame", 620, 136, 10)]),
    tip_frame("NeedFrame", (-240, 14), 11),
    obj("NeedSprite", (-240, 14), [picture(72, 72, 12)]),
    obj("NeedName", (-240, -50), [plain("", 150, 24, 12, size=17)]),
    obj("NeedCount", (-130, 30), [label("", 100, 32, 12, size=26, color=BROWN, effect=0)]),
    obj("NeedSearch", (-130, -14), [sprite("YellowBttnSliced", 52, 48, 12), collider(),
                                    {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
        [obj("Icon", (0, 1), [hud("search", 34, 34, 13)])], active=False),
    obj("Arrow", (-50, 14), [hud("ArrowRight", 32, 45, 12)]),
    tip_frame("ResultFrame", (40, 14), 11),
    obj("ResultSprite", (40, 14), [picture(72, 72, 12)]),
    obj("ResultName", (40, -50), [plain("", 150, 24, 12, size=17)]),
    obj("ResultCount", (130, 30), [label("", 80, 32, 12, size=26, color=BROWN, effect=0)]),
    button("Swap", (225, 0), 140, 62, 12, "", look="YellowBttn50", size=22),
], active=False)

barter = {"type": "BarterWindow", "BarterItemTemplate": "@Body/BarterItemTemplate", "ItemsGrid": "@Body/Grid",
          "grid": "@Body/Grid", "WindowTitle": "@Body/Title", "closeButton": "@Body/Close"}
write(f"{out}/BarterWindow.json", window("BarterWindow", barter, 120, [
    obj("Body", (0, 250), [], [
        obj("Background", (0, 40), [sprite("WindowBg", 680, 540, 1), collider()]),
        obj("TitleBar", (0, 285), [sprite("TitleBar", 420, 60, 2)]),
        obj("Title", (0, 285), [label("", 380, 48, 3, size=28)]),
        obj("Grid", (0, 160), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 620, "cellHeight": 150}]),
        obj("Close", (318, 296), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        row,
    ]),
]))
