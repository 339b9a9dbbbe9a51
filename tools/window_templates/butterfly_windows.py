"""Writes the butterfly catcher's window: python3 tools/window_templates/butterfly_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def search(name, pos):
    return obj(name, pos, [sprite("search", 40, 40, 17, atlas="Hud", sliced=False), collider(),
                           {"type": "UIButton", "normalSprite": "search"}])

def tab(name, pos, look):
    return button(name, pos, 190, 60, 4, "", look=look, size=24)

# One butterfly a mission asks for: its picture, name, "have/need" and the search while short.
Q = "@Body/QuestsPanel/ButterflyItem/"
item = obj("ButterflyItem", (0, 0), [
    {"type": "ButterflyItem", "searchButton": Q + "Search", "itemSprite": Q + "Picture",
     "haveNeedCountLabel": Q + "Count", "nameLabel": Q + "Name"},
    widget(150, 170, 10), collider()], [
    obj("Back", (0, 0), [sprite("PictureFrame", 150, 170, 10)]),
    obj("Picture", (0, 22), [picture(80, 80, 12)]),
    obj("Name", (0, -40), [plain("", 140, 28, 12, size=18, maxLineCount=1)]),
    obj("Count", (0, -66), [label("", 120, 28, 13, size=22, effect=0)]),
    search("Search", (54, 62)),
], active=False)

# One catching recipe: the net, its name, "have/need", the time, the search, and buy or start.
N = "@Body/CatchingPanel/ButterflyNetItem/"
net = obj("ButterflyNetItem", (0, 0), [
    {"type": "ButterflyNetItem", "searchButton": N + "Search", "itemSprite": N + "Picture",
     "haveNeedCountLabel": N + "Count", "nameLabel": N + "Name", "buyPriceLabel": N + "Buy/Price",
     "buyButtonLabel": N + "Buy/Label", "buyButton": N + "Buy", "collectButton": N + "Start",
     "collectButtonLabel": N + "Start/Label", "timeLabel": N + "Time", "shine": N + "Shine"},
    widget(520, 120, 10), collider()], [
    obj("Shine", (0, 0), [sprite("PictureFrame", 536, 132, 9, color="#FFE680FF")], active=False),
    obj("Back", (0, 0), [sprite("PictureFrame", 520, 120, 10)]),
    obj("Picture", (-200, 0), [picture(84, 84, 12)]),
    obj("Name", (-40, 32), [plain("", 200, 30, 12, size=22, maxLineCount=1)]),
    obj("Count", (-40, -2), [label("", 180, 30, 13, size=24, effect=0)]),
    obj("Time", (-40, -36), [plain("", 200, 28, 12, size=18, maxLineCount=1)]),
    search("Search", (-146, 38)),
    obj("Buy", (165, 0), [sprite("GreenBttnSliced", 170, 64, 12), collider(), {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
        obj("Label", (34, 2), [label("", 90, 44, 13, size=22)]),
        obj("Gem", (-60, 0), [goods("5", 34, 34, 14)]),
        obj("Price", (-26, 2), [label("", 40, 40, 14, size=24)])]),
    button("Start", (165, 0), 170, 64, 12, "", look="YellowBttnSliced", size=24),
], active=False)

win = {"type": "ButterflyWindow", "WindowTitle": "@Body/TitleBar/Title", "CloseButton": "@Body/Close",
       "HelpButton": "@Body/Help", "characterSprite": "@Body/Character",
       "QuestsButton": "@Body/Tabs/Quests", "QuestButtonLabel": "@Body/Tabs/Quests/Label",
       "CatchingButton": "@Body/Tabs/Catching", "CathingButtonLabel": "@Body/Tabs/Catching/Label",
       "QuestsPanel": "@Body/QuestsPanel", "questCounter": "@Body/QuestsPanel/Counter",
       "questDescription": "@Body/QuestsPanel/Description", "QuestPanelGrid": "@Body/QuestsPanel/Grid",
       "ButterflyItemTemplate": "@Body/QuestsPanel/ButterflyItem", "rewardTitle": "@Body/QuestsPanel/RewardTitle",
       "ChestSprite": "@Body/QuestsPanel/Chest", "OpenChestButton": "@Body/QuestsPanel/Open",
       "OpenChestLabel": "@Body/QuestsPanel/Open/Label",
       "CatchingPanel": "@Body/CatchingPanel", "CatchingPanelGrid": "@Body/CatchingPanel/Grid",
       "ButterflyNetItemTemplate": "@Body/CatchingPanel/ButterflyNetItem"}
write(f"{out}/ButterflyWindow.json", window("ButterflyWindow", win, 120, [
    obj("Body", (0, 0), [], [
        obj("Background", (40, 0), [sprite("WindowBg", 580, 580, 1), collider()]),
        obj("TitleBar", (40, 275), [sprite("TitleBar", 380, 60, 2)], [
            obj("Title", (0, 0), [label("", 340, 48, 3, size=28)])]),
        obj("Close", (310, 282), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        button("Help", (-210, 250), 56, 56, 8, "?", look="GreenBttnSliced", size=30),
        obj("Character", (-322, -27), [{"type": "UITexture", "width": 150, "height": 206, "depth": 6}]),
        obj("Tabs", (40, 205), [], [
            tab("Quests", (-100, 0), "YellowBttnSliced"),
            tab("Catching", (100, 0), "GreenBttnSliced"),
        ]),
        obj("QuestsPanel", (40, -20), [], [
            obj("Counter", (0, 160), [label("", 480, 36, 4, size=28, color=BROWN, effect=0)]),
            obj("Description", (0, 118), [plain("", 520, 50, 4, size=20, maxLineCount=2)]),
            obj("Grid", (0, 20), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 3, "cellWidth": 170,
                                   "cellHeight": 180, "pivot": 4}]),
            item,
            obj("RewardTitle", (-170, -170), [plain("", 200, 30, 4, size=24)]),
            obj("Chest", (0, -170), [sprite("CloseChest", 95, 79, 5, atlas="Materials", sliced=False)]),
            button("Open", (160, -170), 160, 64, 5, "", look="GreenBttnSliced", size=26, active=False),
        ]),
        obj("CatchingPanel", (40, -30), [], [
            obj("Grid", (0, 100), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 540, "cellHeight": 136,
                                    "pivot": 1}]),
            net,
        ], active=False),
    ]),
]))
