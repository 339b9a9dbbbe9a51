"""Writes the timed events' windows (announcement, event missions, event shop, item help list):
python3 tools/window_templates/event_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# A slot: a frame, the picture in it (160 wide), its text under it.
def slot(n, x):
    return [obj(f"Frame{n}", (x, 40), [sprite("PictureFrame", 184, 184, 3)]),
            obj(f"Picture{n}", (x, 40), [sprite("", 160, 160, 4, atlas="Materials", sliced=False)]),
            obj(f"Text{n}", (x, -100), [label("", 190, 80, 5, size=20, color="#5F3704FF", effect=0,
                                              maxLineCount=3)])]

body = [
    obj("Background", (0, 0), [sprite("WindowBg", 660, 540, 1), collider()]),
    obj("TitleBar", (0, 240), [sprite("TitleBar", 500, 64, 2)]),
    obj("Title", (0, 240), [label("", 460, 50, 3, size=28)]),
    obj("Left", (-108, 175), [label("", 200, 40, 3, size=24, color="#5F3704FF", effect=0, align=3)]),
    obj("LeftTime", (108, 175), [label("", 200, 40, 3, size=24, color="#B8200CFF", effect=0, align=1)]),
] + slot(1, -210) + slot(2, 0) + slot(3, 210) + [
    button("GoButton", (0, -205), 220, 68, 6, "", look="GreenBttnSliced"),
]

message = {"type": "EventMessageWindow", "leftTimeLabel": "@LeftTime", "titleLabel": "@Title", "leftLabel": "@Left",
           "goLabel": "@GoButton/Label", "goButton": "@GoButton",
           "clickTip": ["@Picture1", "@Picture2", "@Picture3"], "itemLablels": ["@Text1", "@Text2", "@Text3"]}

write(f"{out}/EventMessageWindow.json", window("EventMessageWindow", message, 300, body))

# ---- The seasonal event's window: its missions (or its cooldown) and the final reward ----

GEM = "5"

# One material of a mission: its picture, "have/need" while short with the search and the buy
# buttons under it, the enough mark once covered, and the plus sign to the next material.
T = "MissionRow/MaterialItem/"
material = obj("MaterialItem", (0, 0), [
    {"type": "EventMaterialItem", "materialSprite": "@" + T + "Picture", "materialCount": "@" + T + "Count",
     "plusSprite": "@" + T + "Plus", "helpButtonGo": "@" + T + "Search", "enoughGO": "@" + T + "Enough",
     "buyButton": "@" + T + "Buy"},
    widget(96, 120, 14), collider()], [
    obj("Frame", (0, 10), [sprite("PictureFrame", 92, 92, 13)]),
    obj("Picture", (0, 10), [picture(80, 80, 14)]),
    obj("Count", (0, -22), [label("", 92, 30, 16, size=22)]),
    obj("Enough", (30, -22), [sprite("ChekMarkIco1", 34, 34, 16, atlas="Hud", sliced=False)]),
    obj("Plus", (55, 10), [sprite("PlusSign", 24, 24, 16, atlas="Hud", sliced=False)]),
    obj("Search", (-34, 44), [sprite("search", 34, 34, 17, atlas="Hud", sliced=False), collider(),
                              {"type": "UIButton", "normalSprite": "search"}]),
    button("Buy", (0, -56), 92, 34, 16, "5", look="GreenBttnSliced", size=20,
           children=[obj("Gem", (26, 2), [goods(GEM, 24, 24, 18)])]),
], active=False)
material["children"][-1]["children"][0]["position"] = [-12, 2, 0]
material["children"][-1]["children"][0]["components"][0]["width"] = 44

# One mission: its rewards at the left, its materials, then the complete or the skip button, or the
# done mark (and, for a mission with a done text, that text in place of its materials).
M = "MissionRow/"
skip = button("Skip", (198, -20), 150, 56, 16, "", look="GreenBttnSliced", size=24,
              children=[obj("Gem", (34, 2), [goods(GEM, 30, 30, 18)])])
skip["children"][0]["position"] = [-14, 2, 0]
skip["children"][0]["components"][0]["width"] = 70
mission = obj("MissionRow", (0, 0), [
    {"type": "EventItem", "materialItem": "@" + T[:-1], "grid": "@" + M + "Materials",
     "rewardGrid": "@" + M + "Rewards", "skipButtonLabel": "@" + M + "Buttons/Skip/Label",
     "buttons": "@" + M + "Buttons", "succesSprite": "@" + M + "Done",
     "completeButtonLabel": "@" + M + "Buttons/Complete/Label", "completeCountLabel": "@" + M + "Count",
     "completeDescriptionLabel": "@" + M + "DoneText", "skipButtonCompleteLabel": "@" + M + "Done/Label",
     "missionBackBack": "@" + M + "Back", "skipButton": "@" + M + "Buttons/Skip",
     "completeButton": "@" + M + "Buttons/Complete", "arrowGO": "@" + M + "Arrow",
     "rewatdTip": "@" + M + "Rewards", "tweenPosition": "@" + M + "Buttons/Complete"},
    widget(640, 150, 10)], [
    obj("Back", (0, 0), [sprite("SlotBg", 640, 146, 10)]),
    # The mission's rewards: two slots, pictures 36 high with their counts beside them.
    obj("Rewards", (-262, 0), [widget(100, 120, 12), collider(), {"type": "ClickTipOnCollider"}], [
        obj("Slot1", (-20, 28), [picture(34, 36, 13)], [obj("Count", (44, 0), [plain("", 56, 30, 13, size=22, align=1)])]),
        obj("Slot2", (-20, -28), [picture(34, 36, 13)], [obj("Count", (44, 0), [plain("", 56, 30, 13, size=22, align=1)])]),
    ]),
    obj("Materials", (-155, 6), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 104, "cellHeight": 120}]),
    obj("DoneText", (-40, 0), [plain("", 380, 110, 13, size=22, maxLineCount=3)], active=False),
    obj("Count", (198, 42), [plain("", 150, 30, 13, size=22)], active=False),
    obj("Buttons", (0, 0), [], [
        button("Complete", (198, -20), 150, 56, 16, "", look="YellowBttnSliced", size=22),
        skip,
    ]),
    obj("Done", (198, -4), [sprite("ChekMarkIco1", 48, 48, 14, atlas="Hud", sliced=False)],
        [obj("Label", (0, -44), [plain("", 150, 30, 15, size=20)])], active=False),
    obj("Arrow", (250, 60), [sprite("HelpArrow", 48, 36, 17, atlas="Hud", sliced=False)], active=False),
    material,
], active=False)

# One icon of the final reward: the item's picture, its count under it.
reward = obj("RewardItem", (0, 0), [picture(60, 60, 13)], [
    obj("Count", (0, -42), [label("", 80, 30, 14, size=24)])], active=False)

# The effects of a done mission: bursts of the festival's colours, played one after another.
def burst(i, x, color):
    return obj(f"Particle{i}", (x, 0), [{
        "type": "ParticleEmitter", "playOnAwake": True, "looping": False, "duration": 0.3, "rate": 0, "burst": 14,
        "maxParticles": 30, "startLifetime": 1.0, "startSize": 0.12, "startSpeed": 0.9, "startColor": color,
        "endAlpha": 0, "direction": [0, 1, 0], "spread": 180, "gravity": [0, -0.3, 0], "worldSpace": False,
        "seed": 70 + i}], active=False)

# The cooldown's skip: its caption, then the price in gems.
cooldown_skip = button("Skip", (0, -140), 260, 68, 4, "", look="GreenBttnSliced", size=24, children=[
    obj("Price", (62, 2), [label("", 50, 40, 6, size=26)]),
    obj("Gem", (100, 2), [goods(GEM, 34, 34, 6)])])
cooldown_skip["children"][0]["position"] = [-36, 2, 0]
cooldown_skip["children"][0]["components"][0]["width"] = 150

system = {"type": "EventSystemWindow", "grid": "@Missions", "eventItem": "@MissionRow", "title": "@TitleBar/Title",
          "description": "@Description", "leftTimeLabel": "@Cooldown/Time",
          "leftTimeDescriptionLabel": "@Cooldown/Caption", "timeCountLabel": "@EndTime/Time",
          "timerDescription": "@EndTime/Caption", "storeButtonLabel": "@Store/Label",
          "LeftTimeWarningLabel": "@Cooldown/Warning", "infoLabel": "@Head/Info", "rewardItem": "@RewardItem",
          "butySprite": "@Picture", "rewardGrid": "@Head/Reward", "head": "@Head", "leftTimeGO": "@Cooldown",
          "storeButton": "@Store", "skipRecoveryLabel": "@Cooldown/Skip/Label",
          "skipRecoveryCostLabel": "@Cooldown/Skip/Price", "skipRecoveryButton": "@Cooldown/Skip",
          "particles": [f"@Effects/Particle{i}" for i in range(3)], "helpButton": "@Help", "closeButton": "@Close"}

write(f"{out}/EventSystemWindow.json", window("EventSystemWindow", system, 320, [
    obj("Background", (0, 0), [sprite("WindowBg", 690, 1080, 1), collider()]),
    obj("TitleBar", (0, 520), [sprite("TitleBar", 480, 68, 2)], [obj("Title", (0, 0), [label("", 440, 54, 3, size=32)])]),
    obj("PictureFrame", (-180, 370), [sprite("PictureFrame", 290, 210, 2)]),
    obj("Picture", (-180, 370), [{"type": "UITexture", "width": 270, "height": 190, "depth": 3}]),
    obj("Description", (150, 390), [plain("", 330, 170, 3, size=22, maxLineCount=6)]),
    obj("EndTime", (150, 285), [], [
        obj("Caption", (-75, 0), [plain("", 150, 34, 3, size=22, align=3)]),
        obj("Time", (80, 0), [label("", 150, 34, 3, size=26, color="#B8200CFF", effect=0, align=1)])]),
    # The missions view: the final reward over the rows.
    obj("Head", (0, 205), [], [
        obj("Back", (0, 0), [sprite("PictureFrame", 640, 100, 2)]),
        obj("Info", (-150, 0), [plain("", 320, 84, 3, size=20, maxLineCount=3)]),
        obj("Reward", (60, 8), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 90, "cellHeight": 90}]),
    ], active=False),
    obj("Missions", (0, 78), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 640, "cellHeight": 156}]),
    # The cooldown view: the time to the next cycle, and the skip for gems.
    obj("Cooldown", (0, -20), [], [
        obj("Back", (0, 0), [sprite("PictureFrame", 560, 420, 2)]),
        obj("Caption", (0, 140), [plain("", 500, 60, 3, size=26, maxLineCount=2)]),
        obj("Time", (0, 60), [label("", 500, 60, 3, size=40, color="#B8200CFF", effect=0)]),
        obj("Warning", (0, -30), [plain("", 500, 80, 3, size=22, maxLineCount=3)]),
        cooldown_skip,
    ], active=False),
    button("Store", (-160, -500), 240, 64, 4, "", look="YellowBttnSliced", size=26),
    button("Help", (160, -500), 120, 64, 4, "?", look="GreenBttnSliced", size=34),
    button("Close", (315, 520), 64, 64, 5, "X", look="RedBttnSliced", size=30),
    obj("Effects", (0, 0), [], [burst(0, -200, [1.0, 0.8, 0.2, 1.0]), burst(1, 0, [1.0, 0.4, 0.3, 1.0]),
                                burst(2, 200, [1.0, 0.95, 0.6, 1.0])]),
    mission, reward,
]))

# ---- The event shop: the decorations sold for the event's currency ----

O = "Offer/"
offer = obj("Offer", (0, 0), [
    {"type": "EventShopItem", "unitsCount": "@" + O + "Owned", "itemSprite": "@" + O + "Picture",
     "priceSprite": "@" + O + "Buy/Currency", "itemTitle": "@" + O + "Title", "itemCostLabel": "@" + O + "Buy/Label",
     "buttonBack": "@" + O + "Buy", "button": "@" + O + "Buy"},
    widget(196, 270, 11), collider(), {"type": "ClickTipOnCollider"}], [
    obj("Back", (0, 0), [sprite("SlotBg", 196, 266, 11)]),
    obj("Title", (0, 100), [plain("", 180, 44, 13, size=20, maxLineCount=2)]),
    obj("Frame", (0, 2), [sprite("PictureFrame", 116, 116, 12)]),
    obj("Picture", (0, 2), [picture(108, 108, 13)]),
    obj("Owned", (0, -66), [plain("", 180, 28, 13, size=22)]),
    button("Buy", (0, -104), 156, 52, 13, "", look="YellowBttnSliced", size=24,
           children=[obj("Currency", (48, 2), [picture(34, 34, 15)])]),
], active=False)
offer["children"][-1]["children"][0]["position"] = [-16, 2, 0]
offer["children"][-1]["children"][0]["components"][0]["width"] = 80

shop = {"type": "EventShopWindow", "windowTitle": "@TitleBar/Title", "coinsCount": "@Balance/Count",
        "goButtonLabel": "@GoButton/Label", "priceSprite": "@Balance/Currency", "eventShopItem": "@Offer",
        "goButton": "@GoButton", "bigSprite": "@PictureAnchor/Picture", "rowsGrid": "@List/Grid",
        "helpButton": "@Help", "closeButton": "@Close"}

write(f"{out}/EventShopWindow.json", window("EventShopWindow", shop, 330, [
    obj("Background", (0, 0), [sprite("WindowBg", 690, 1000, 1), collider()]),
    obj("TitleBar", (0, 480), [sprite("TitleBar", 460, 68, 2)], [obj("Title", (0, 0), [label("", 420, 54, 3, size=30)])]),
    # The shop's dragon, at the top left (the code puts the picture at its place in the anchor).
    obj("PictureAnchor", (250, 400), [], [
        obj("Picture", (-438, -63), [{"type": "UITexture", "width": 240, "height": 200, "depth": 3}], active=False)]),
    obj("Balance", (170, 345), [sprite("PictureFrame", 240, 70, 2)], [
        obj("Currency", (-70, 0), [picture(52, 52, 3)]),
        obj("Count", (30, 0), [label("", 130, 44, 3, size=30, align=1)])]),
    obj("List", (0, -60), [{"type": "UIPanel", "depth": 331, "clipping": 1, "clipSize": [660, 580]},
                            {"type": "UIScrollView", "movement": 1, "dragEffect": 2}], [
        obj("Grid", (-206, 150), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 3, "cellWidth": 206,
                                   "cellHeight": 280}])]),
    button("GoButton", (0, -430), 240, 70, 4, "", look="GreenBttnSliced", size=26, active=False),
    button("Help", (-300, 480), 64, 64, 5, "?", look="GreenBttnSliced", size=32),
    button("Close", (315, 480), 64, 64, 5, "X", look="RedBttnSliced", size=30),
    offer,
]))

# ---- The item help list: up to six items, each with its description ----

def element(i):
    return obj(f"Element{i}", (0, 0), [widget(300, 110, 3)], [
        obj("Text", (50, 0), [plain("", 190, 100, 4, size=18, maxLineCount=4)]),
        obj("Picture", (-95, 0), [picture(90, 90, 4)])])

help_list = {"type": "Event1HelpWindow", "title": "@TitleBar/Title", "okButtonLabel": "@OkButton/Label",
             "elementsTransform": "@Elements"}

write(f"{out}/Event1HelpWindow.json", window("Event1HelpWindow", help_list, 340, [
    obj("Background", (0, 0), [sprite("WindowBg", 660, 520, 1), collider()]),
    obj("TitleBar", (0, 230), [sprite("TitleBar", 420, 64, 2)], [obj("Title", (0, 0), [label("", 380, 50, 3, size=28)])]),
    obj("Elements", (-155, 140), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 2, "cellWidth": 310,
                                   "cellHeight": 120}], [element(i) for i in range(6)]),
    button("OkButton", (0, -215), 200, 64, 4, "", look="GreenBttnSliced"),
]))
