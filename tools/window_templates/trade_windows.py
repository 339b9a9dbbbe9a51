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
    # The sell button has the card's foot to itself: the tutorial's arrow stands on its right.
    obj("Open", (0, 0), [], [
        button("Sell", (0, -86), 150, 52, 12, "", look="YellowBttn50", size=20),
        obj("Swap", (-76, 96), [sprite("YellowBttnSliced", 48, 48, 12), collider(),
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
# The hold's list on the left, the island stock's on the right, each a clipped column of entries two
# to a row (six in view) with its fill over its capacity below; under the hold the upgrade and the
# unload-all buttons, under the stock the fly button. The window stands at (74, 14) (the code puts it
# there), so the body is drawn 74 to the left and 14 down to sit in the middle of the screen.
def at(x, y, ox=74, oy=14):
    """Screen position (x, y) as a position under a window standing at (ox, oy)."""
    return (x - ox, y - oy)

def tagged(node, tag):
    node["tag"] = tag
    return node

def glow_box(w, h, depth):
    return sprite("YellowBttnSliced", w, h, depth, color="#FFF27ACC")

E = "@ShipItemTemplate/"
entry = obj("ShipItemTemplate", (0, 0), [
    {"type": "ShipItem", "sprite": E + "Sprite", "countLabel": E + "Count", "glowControl": E[:-1]},
    # A sideways drag carries the entry to the other list; an upright one scrolls its own.
    {"type": "ShipDragDropItem", "restriction": 1, "surfaceTag": ""},
    {"type": "ShipItemGlowController", "Glow": E + "Glow", "shipItem": E[:-1]},
    {"type": "UIDragScrollView"},
    widget(140, 146, 140), collider()], [
    obj("Glow", (0, 0), [glow_box(150, 156, 139)], active=False),
    obj("Back", (0, 0), [sprite("PictureFrame", 136, 142, 140)]),
    obj("Sprite", (0, 12), [picture(86, 86, 141)]),
    obj("Count", (0, -50), [label("", 120, 34, 142, size=26, color=BROWN, effect=0)]),
], active=False)

def hold_list(name, tag, depth):
    """A list's clipped column: the scroll view (a drop area) over the grid (the drop container)."""
    return tagged(obj("Scroll", (0, 30), [
        {"type": "UIPanel", "depth": depth, "clipping": 1, "clipSize": [318, 470], "clipSoftness": [0, 6]},
        {"type": "UIScrollView", "movement": 1, "dragEffect": 2},
        widget(318, 470, 0), collider()], [
        tagged(obj("Grid", (-75, 160), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 2, "cellWidth": 150,
                                         "cellHeight": 156, "sorting": 1}]), tag)]), tag)

def side_panel(name, x, tag, depth, title):
    return obj(name, at(x, 60), [
        {"type": "UITweenPosition", "from": [at(x, 60)[0] + (-420 if x < 0 else 420), at(x, 60)[1], 0],
         "to": [at(x, 60)[0], at(x, 60)[1], 0], "duration": 0.35, "enabled": False}], [
        obj("Frame", (0, 0), [sprite("PictureFrame", 336, 560, 3)]),
        obj("TitleBar", (0, 318), [sprite("TitleBar", 300, 56, 4)], [
            obj("Title", (0, 0), [label("", 270, 44, 5, size=28)])]),
        hold_list(name, tag, depth),
        obj("Capacity", (0, -246), [label("", 240, 40, 5, size=30, color=BROWN, effect=0)]),
    ] + title)

S, T = "@Body/Hold/", "@Body/Stock/"
ship = {"type": "ShipWindow", "shipItemTemplate": "@ShipItemTemplate",
        "shipTween": S[:-1], "stockTween": T[:-1],
        "stockDropContainer": T + "Scroll/Grid", "shipDropContainer": S + "Scroll/Grid",
        "stockGrid": T + "Scroll/Grid", "shipGrid": S + "Scroll/Grid",
        "stockScroll": T + "Scroll", "shipScroll": S + "Scroll",
        "shipTitleLabel": S + "TitleBar/Title", "stockTitlekLabel": T + "TitleBar/Title",
        "shipCapacityLabel": S + "Capacity", "stockCapacityLabel": T + "Capacity", "aleartLabel": S + "Empty",
        "flyLabel": "@Body/Fly/Label", "flyButtonParticles": "@Body/Fly/Particles",
        "upgradeButton": "@Body/Upgrade", "upgradeButtonLabel": "@Body/Upgrade/Label",
        "upgradeButtonParticles": "@Body/Upgrade/Particles",
        "unloadButtonObj": "@Body/Unload", "unloadButtonParticles": "@Body/Unload/Particles",
        "greenArrows": "@Body/Arrows", "dragRoot": "@DragRoot", "closeButton": "@Body/Close"}
write(f"{out}/ShipWindow.json", window("ShipWindow", ship, 120, [
    obj("Body", (0, 0), [], [
        obj("Background", at(0, 40), [sprite("WindowBg", 704, 820, 1), collider()]),
        side_panel("Hold", -172, "ShipContainer", 121,
                   [obj("Empty", (0, 30), [plain("", 280, 120, 6, size=24, maxLineCount=3)])]),
        side_panel("Stock", 172, "StockContainer", 122, []),
        obj("Arrows", at(0, 60), [], [obj("Arrow", (0, 0), [sprite("ArrowLeft", 40, 56, 7, atlas="Hud",
                                                                   sliced=False)])], active=False),
        button("Upgrade", (-287.75, -317.8), 116, 64, 6, "", look="GreenBttnSliced", size=20,
               children=[obj("Particles", (0, 0), [glow_box(132, 80, 5)], active=False)],
               extra=[{"type": "UITweenScale", "from": [1, 1, 1], "to": [1.08, 1.08, 1], "duration": 0.6,
                       "style": 2, "enabled": False}]),
        obj("Unload", (-188.3, -317.8), [sprite("YellowBttnSliced", 80, 64, 6), collider(),
                                         {"type": "UIButton", "normalSprite": "YellowBttnSliced"}], [
            obj("Icon", (0, 0), [sprite("ArrowRight", 34, 46, 7, atlas="Hud", sliced=False)]),
            obj("Particles", (0, 0), [glow_box(96, 80, 5)], active=False)]),
        button("Fly", at(172, -304), 190, 64, 6, "", look="YellowBttnSliced", size=26,
               children=[obj("Particles", (0, 0), [glow_box(206, 80, 5)], active=False)]),
        obj("Close", at(334, 432), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
    ]),
    # An entry being dragged travels here, above both lists.
    obj("DragRoot", (0, 0), [{"type": "UIPanel", "depth": 130}]),
    entry,
]))

# ---- ShipReplaceWindow ----
# The count picker over the ship window: the item, how many stay behind and how many move (on the
# side each list stands: the hold is on the left), the arrow towards the destination, minus and
# plus buttons by one and by ten, and the move button. It stands at (74, 0).
def turned(node, degrees):
    node["rotation"] = [0, 0, degrees]
    return node

def pos(x, y):
    return (x, y)

def step(name, x, text):
    return button(name, pos(x, -110), 84, 64, 6, text, look="YellowBttnSliced", size=30)

picker = {"type": "ShipReplaceWindow", "sprite": "@Body/Sprite", "itemTitle": "@Body/Title",
          "itemHaveLabel": "@Body/Have", "itemReplaceLabel": "@Body/Move", "arrow": "@Body/Arrow",
          "replaceButton": "@Body/Replace", "closeButton": "@Body/Close",
          "plus1Button": "@Body/Plus1", "plus10Button": "@Body/Plus10",
          "minus1Button": "@Body/Minus1", "minus10Button": "@Body/Minus10"}
write(f"{out}/ShipReplaceWindow.json", window("ShipReplaceWindow", picker, 140, [
    # The body sits 74 to the left, so that the picker is in the middle of the screen.
    obj("Body", (-74, 0), [], [
        obj("Background", pos(0, 14), [sprite("WindowBg", 520, 510, 1), collider()]),
        obj("TitleBar", pos(0, 232), [sprite("TitleBar", 380, 56, 2)]),
        obj("Title", pos(0, 232), [label("", 350, 44, 3, size=28)]),
        obj("Frame", pos(0, 110), [sprite("PictureFrame", 150, 150, 2)]),
        obj("Sprite", pos(0, 110), [picture(126, 126, 3)]),
        obj("Have", pos(130, 0), [label("", 120, 52, 3, size=40, color=BROWN, effect=0)]),
        obj("Move", pos(-130, 0), [label("", 120, 52, 3, size=40, color="#2E7D12FF", effect=0)]),
        # Turned by the code: 90 degrees points left (to the hold), -90 right (to the stock).
        obj("Arrow", pos(0, 0), [], [turned(obj("Up", (0, 0), [sprite("ArrowRight", 44, 60, 3, atlas="Hud",
                                                                           sliced=False)]), 90)]),
        step("Minus10", -171, "-10"), step("Minus1", -57, "-1"), step("Plus1", 57, "+1"), step("Plus10", 171, "+10"),
        button("Replace", pos(0, -196), 220, 68, 6, "", look="GreenBttnSliced", size=30),
        obj("Close", pos(236, 238), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
    ]),
]))
