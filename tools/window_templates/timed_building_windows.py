"""Writes the mining window and the money house's window:
python3 tools/window_templates/timed_building_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def pulse():
    """The upgrade button's pulsing, switched on when the quest help asked for the building."""
    return {"type": "UITweenScale", "from": [1, 1, 1], "to": [1.08, 1.08, 1], "duration": 0.6, "style": 2,
            "enabled": False}

def upgrade_button(pos, w=180):
    return button("UpgradeButton", pos, w, 64, 6, "", extra=[pulse()], children=[
        obj("Particles", (0, 0), [sprite("YellowBttnSliced", w + 24, 84, 5, color="#FFFFFF88")], active=False)])

def speed_up_button(pos, w=180):
    """The speed-up for one gem: the HUD button handler sends its click to the window's Click."""
    return obj("ButtonAction", pos, [sprite("GreenBttnSliced", w, 64, 6), collider(),
                                     {"type": "UIButton", "normalSprite": "GreenBttnSliced"},
                                     {"type": "ButtonManager"}], [
        obj("Label", (-26, 2), [label("", w - 70, 48, 7, size=24)]),
        obj("GemIcon", (w / 2 - 44, 2), [goods("5", 34, 34, 7)]),
        obj("Price", (w / 2 - 18, 2), [label("1", 24, 40, 7, size=24)]),
    ])

def time_bar(y, w):
    return [
        obj("LeftTime", (0, y), [plain("", w, 40, 3, size=30)]),
        obj("BarBack", (0, y - 42), [sprite("GreyBttnSliced", w, 28, 3)]),
        obj("Bar", (0, y - 42), [sprite("GreenBttnSliced", w, 28, 4, sliced=False, spriteType=2, fillDirection=1,
                                         fillAmount=0)]),
    ]

# ---- The mining window: the building's picture and name, its producing level, the heap and the
# time to the next step; the upgrade and the speed-up. A tap on it, or a drag, closes it ----

info = obj("Info", (80, 40), [], [
    obj("Level", (0, 70), [plain("", 300, 36, 3, size=26)]),
    obj("HeapIcon", (-60, 22), [goods("2", 40, 40, 3)]),
    obj("Heap", (20, 22), [plain("", 140, 40, 3, size=30)]),
] + time_bar(-30, 280))
mining = {"type": "MiningWindow", "unitName": "@Name", "unitLevelLabel": "@Info/Level", "minedItemsLabel": "@Info/Heap",
          "leftTimeLabel": "@Info/LeftTime", "upgradeButtonLabel": "@UpgradeButton/Label", "progressBar": "@Info/Bar",
          "unitSprite": "@Picture", "buttonUpgrade": "@UpgradeButton",
          "upgradeButtonParticles": "@UpgradeButton/Particles", "delta": [0.1, 0.1]}
# The panel has no collider of its own: a tap on it reaches the window's, which closes it.
write(f"{out}/MiningWindow.json", window("MiningWindow", mining, 120, [
    obj("Background", (0, 0), [sprite("WindowBg", 580, 420, 1)]),
    obj("TitleBar", (0, 190), [sprite("TitleBar", 420, 60, 2)]),
    obj("Name", (0, 190), [label("", 380, 48, 3, size=28)]),
    obj("PictureFrame", (-180, 40), [sprite("PictureFrame", 170, 170, 2)]),
    obj("Picture", (-180, 40), [picture(150, 150, 3)]),
    info,
    upgrade_button((-110, -130)),
    speed_up_button((110, -130)),
]))

# ---- The money house's window: the income of a cycle, the time left and its bar; the upgrade
# beside the speed-up (the speed-up alone in the middle at the last level), and the cross ----

money = {"type": "MoneyhouseWindow", "incomeCountLabel": "@Income/Count", "incomeLabel": "@Income/Caption",
         "unitName": "@Name", "leftTimeLabel": "@LeftTime", "openRoomsLabel": "@UpgradeButton/Label",
         "speedUpLabel": "@ButtonAction/Label", "upgradeButtonParticles": "@UpgradeButton/Particles",
         "progressBar": "@Bar", "buttonUpgrade": "@UpgradeButton", "closeButton": "@Close"}
write(f"{out}/MoneyhouseWindow.json", window("MoneyhouseWindow", money, 120, [
    obj("Background", (0, 0), [sprite("WindowBg", 480, 380, 1), collider()]),
    obj("TitleBar", (0, 170), [sprite("TitleBar", 380, 60, 2)]),
    obj("Name", (0, 170), [label("", 340, 48, 3, size=28)]),
    obj("Income", (0, 95), [], [
        obj("Caption", (-90, 0), [plain("", 180, 40, 3, size=26, alignment=3)]),
        obj("Count", (60, 0), [plain("", 100, 40, 3, size=30, alignment=1)]),
        obj("Coin", (118, 0), [goods("3", 40, 40, 3)]),
    ]),
] + time_bar(35, 360) + [
    upgrade_button((-97.2, -97.9)),
    speed_up_button((97.2, -97.9)),
    button("Close", (215, 165), 60, 60, 8, "X", look="RedBttnSliced"),
]))
