"""Writes the gift calendar's controller and view:
python3 tools/window_templates/calendar_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

V = "CalendarWindowView/"
COLS, STEP = 7, 92
TOP_ROW_Y = 282

# One day: its slot, the day's number, the free gift's caption and OK button (today), or the buy
# caption and the one-gem button (a missed day).
def tile(day):
    col, row = (day - 1) % COLS, (day - 1) // COLS
    x, y = -276 + STEP * col, TOP_ROW_Y - STEP * row
    p = f"{V}Tiles/Day{day}/"
    return obj(f"Day{day}", (x, y), [
        widget(86, 86, 4),
        {"type": "CalendarItem", "itemId": day, "buyControl": "@" + p + "Buy", "getTodayControl": "@" + p + "Get",
         "itemText": "@" + p + "Number", "buttonGetToday": "@" + p + "Get/OkButton", "buttonBuy": "@" + p + "Buy/BuyButton",
         "priceText": "@" + p + "Buy/BuyButton/Label", "getLabel": "@" + p + "Get/Caption",
         "getButtonLabel": "@" + p + "Get/OkButton/Label", "buyLabel": "@" + p + "Buy/Caption"}], [
        obj("Slot", (0, 0), [sprite("SlotBg", 86, 86, 5)]),
        obj("Number", (0, 0), [label("", 80, 60, 7, size=34)]),
        obj("Get", (0, 0), [], [
            obj("Caption", (0, 22), [plain("", 84, 30, 7, size=16, maxLineCount=1)]),
            button("OkButton", (0, -16), 70, 40, 7, "", look="GreenBttnSliced", size=20),
        ], active=False),
        obj("Buy", (0, 0), [], [
            obj("Caption", (0, 22), [plain("", 84, 30, 7, size=16, maxLineCount=1)]),
            button("BuyButton", (0, -16), 70, 40, 7, "", look="YellowBttnSliced", size=20, children=[
                obj("Gem", (18, 0), [goods("5", 26, 26, 9)])]),
        ], active=False),
    ])

view_body = [
    obj("Background", (0, 0), [sprite("WindowBg", 700, 1060, 1), collider()]),
    obj("TitleBar", (0, 500), [sprite("TitleBar", 520, 68, 2)]),
    obj("MonthName", (0, 500), [label("", 480, 54, 3, size=32)]),
    button("CloseButton", (316, 500), 60, 60, 4, ""),
    obj("Description", (0, 420), [plain("", 640, 80, 3, size=22, maxLineCount=3)]),
    obj("PictureFrame", (0, 100), [sprite("PictureFrame", 668, 484, 2)]),
    obj("Picture", (0, 100), [{"type": "UITexture", "width": 648, "height": 464, "depth": 3}]),
    obj("Tiles", (0, 0), [], [tile(d) for d in range(1, 32)]),
    obj("DaysText", (-90, -180), [plain("", 300, 44, 3, size=26, alignment=3)]),
    obj("DaysCount", (170, -180), [plain("", 140, 44, 3, size=30, alignment=1)]),
    obj("RewardFrame", (0, -320), [sprite("PictureFrame", 620, 200, 2)]),
    obj("RewardIcon", (-200, -320), [picture(90, 90, 5), collider(), {"type": "ClickTipOnCollider"}], [
        obj("Tick", (34, -30), [sprite("ChekMarkIco1", 48, 48, 7, atlas="Hud", sliced=False)], active=False)]),
    obj("RewardName", (90, -280), [plain("", 360, 50, 3, size=26, maxLineCount=2)]),
    button("CollectButton", (90, -350), 240, 68, 5, "", look="GreenBttnSliced", active=False),
    obj("PrevMonth", (-240, -470), [sprite("ArrowLeft", 50, 70, 4, atlas="Hud", sliced=False), collider(),
                                    {"type": "UIButton"}]),
    obj("NextMonth", (240, -470), [sprite("ArrowRight", 50, 70, 4, atlas="Hud", sliced=False), collider(),
                                   {"type": "UIButton"}]),
]
# The close button shows a cross, not a text.
view_body[3] = obj("CloseButton", (316, 500), [sprite("CloseBttn", 60, 60, 4), collider(), {"type": "UIButton"}])

view_component = {
    "type": "CalendarWindowView", "children": [f"@{V}Tiles/Day{d}" for d in range(1, 32)],
    "monthName": f"@{V}MonthName", "descriptionText": f"@{V}Description", "daysText": f"@{V}DaysText",
    "daysCount": f"@{V}DaysCount", "puzzleSprite": f"@{V}Picture", "rewardItemIcon": f"@{V}RewardIcon",
    "rewardItemName": f"@{V}RewardName", "tick": f"@{V}RewardIcon/Tick", "buttonCollectReward": f"@{V}CollectButton",
    "collectLabel": f"@{V}CollectButton/Label", "buttonNextMonth": f"@{V}NextMonth", "buttonPrevMonth": f"@{V}PrevMonth",
    "closeButton": f"@{V}CloseButton", "grid": f"@{V}Tiles"}

view = window("CalendarWindowView", view_component, 300, view_body)

controller = {"name": "CalendarWindowController", "active": True, "layer": 5, "position": [0, 0, 0],
              "components": [{"type": "CalendarWindowController",
                              "itemTransform": [f"@{V}Tiles/Day{d}" for d in range(1, 32)],
                              "rewardTransform": f"@{V}RewardIcon", "calendarView": "@CalendarWindowView"}],
              "children": [view]}

write(f"{out}/CalendarWindowController.json", controller)
