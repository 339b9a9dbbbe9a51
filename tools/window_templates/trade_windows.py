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

# ---- TradeWindow ----
# One card an order, three to a line: the material wanted with the stock's count over the count
# wanted, the coins and the second reward; the open face sells (its tick shows when the stock fills
# the order) or swaps the order, the closed face counts down to the order's opening and offers the
# speed-up for a gem.
C = "@Body/TradeItem/"
card = obj("TradeItem", (0, 0), [
    {"type": "TradeItem", "glowControl": C[:-1], "Background": C + "Back", "open": C + "Open",
     "close": C + "Close", "soldButton": C + "Open/Sell", "sprite": C + "Content/Material",
     "secondRewardSprite": C + "Content/Reward", "coinsProfitLabel": C + "Content/Coins",
     "secondRewardCountLabel": C + "Content/RewardCount", "leftTimeLabel": C + "Close/LeftTime",
     "haveNeedLabel": C + "Content/HaveNeed", "afterSoldLabel": C + "Sold", "buttonSoldLabel": C + "Open/Sell/Label",
     "speedButtonLabel": C + "Close/Speed/Label", "newBeckameLabel": C + "Close/NewIn",
     "speedButton": C + "Close/Speed", "changeButton": C + "Open/Swap", "tick": C + "Open/Tick",
     "content": C + "Content"},
    {"type": "GlowController", "Glow": C + "Glow", "button": C + "Open/Sell"},
    {"type": "TradeItemGlowCont"},
    widget(206, 246, 10), collider()], [
    obj("Glow", (0, 0), [sprite("YellowBttnSliced", 214, 254, 9, color="#9CFF8CCC")], active=False),
    obj("Back", (0, 0), [sprite("PictureFrame", 206, 246, 10)]),
    obj("Content", (0, 0), [], [
        obj("Material", (0, 62), [picture(84, 84, 12)]),
        obj("HaveNeed", (0, 8), [label("", 180, 32, 12, size=24, color=BROWN, effect=0)]),
        obj("CoinIcon", (-60, -28), [goods("3", 34, 34, 12)]),
        obj("Coins", (-6, -28), [plain("", 60, 30, 12, size=22, alignment=1)]),
        obj("Reward", (34, -28), [picture(34, 34, 12)]),
        obj("RewardCount", (78, -28), [plain("", 50, 30, 12, size=22, alignment=1)]),
    ]),
    obj("Open", (0, 0), [], [
        button("Sell", (-22, -86), 130, 52, 12, "", look="YellowBttn50", size=20),
        obj("Swap", (68, -86), [sprite("YellowBttnSliced", 48, 48, 12), collider(),
                                {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
            [obj("Icon", (0, 0), [sprite("barter_swap", 36, 36, 13, atlas="Materials", sliced=False)])]),
        obj("Tick", (76, 92), [sprite("TradeTick", 36, 36, 13, atlas="Hud", sliced=False)], active=False),
    ]),
    obj("Close", (0, 0), [], [
        obj("Shade", (0, 0), [sprite("PictureFrame", 206, 246, 14, color="#FFFFFFDD")]),
        obj("NewIn", (0, 52), [plain("", 190, 28, 15, size=20)]),
        obj("LeftTime", (0, 16), [label("", 160, 40, 15, size=32, color=BROWN, effect=0)]),
        button("Speed", (0, -70), 170, 56, 15, "", look="GreenBttnSliced", size=18,
               children=[obj("Gem", (62, 0), [goods("5", 30, 30, 17)])]),
    ], active=False),
    obj("Sold", (0, 10), [label("", 190, 44, 16, size=32)], active=False),
], active=False)

trade = {"type": "TradeWindow", "tradeItem": "@Body/TradeItem", "grid": "@Body/Grid",
         "titleLabel": "@Body/TitleSlot/TitleBar/Title", "description": "@Body/Description",
         "titleBar": "@Body/TitleSlot/TitleBar",
         "closeButton": "@Body/Close", "GlowEvent": "@Body/GlowEvent", "background": "@Body/Background"}
write(f"{out}/TradeWindow.json", window("TradeWindow", trade, 120, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, -10), [sprite("WindowBg", 690, 1000, 1), collider()]),
        # The title bar waits to the right and slides in to the middle of its slot.
        obj("TitleSlot", (497, 480), [], [
            obj("TitleBar", (0, 0), [sprite("TitleBar", 420, 60, 2)], [
                obj("Title", (0, 0), [label("", 380, 48, 3, size=28)])])]),
        obj("Description", (0, 410), [plain("", 600, 56, 3, size=20, maxLineCount=2)]),
        obj("GlowEvent", (0, 360), [plain("", 1, 1, 3)], [
            obj("Seal", (0, 0), [sprite("trade_seal", 44, 44, 4, atlas="Materials", sliced=False)])], active=False),
        obj("Grid", (-216, 250), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 3, "cellWidth": 216,
                                   "cellHeight": 256}]),
        obj("Close", (322, 492), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        card,
    ]),
]))

# ---- ShipWindow ----
# The ship's hold: its title and the hold's fill over its capacity (the lists of the stock and the
# hold come with the window's own work).
ship = {"type": "ShipWindow", "titleLabel": "@Body/TitleBar/Title", "capacityLabel": "@Body/Hold/Capacity",
        "closeButton": "@Body/Close"}
write(f"{out}/ShipWindow.json", window("ShipWindow", ship, 120, [
    obj("Body", (0, 100), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 600, 420, 1), collider()]),
        obj("TitleBar", (0, 200), [sprite("TitleBar", 420, 60, 2)], [
            obj("Title", (0, 0), [label("", 380, 48, 3, size=28)])]),
        obj("Hold", (0, 0), [], [
            obj("Icon", (0, 50), [sprite("ship", 128, 144, 3, atlas="Shop", sliced=False)]),
            obj("Capacity", (0, -100), [label("", 300, 56, 3, size=40, color=BROWN, effect=0)])]),
        obj("Close", (290, 200), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
    ]),
]))
