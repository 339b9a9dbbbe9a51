"""Writes the fortune wheel's window and the first tap game's window:
python3 tools/window_templates/wheel_windows.py assets/Windows"""
import math
import sys
from ui import *

out = sys.argv[1]

def art(name, w, h, depth, **kw):
    return sprite(name, w, h, depth, atlas="Clicker", sliced=False, **kw)

def close_button(pos):
    return obj("Close", pos, [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}])

# ---- GambleWindow ----
# The wheel fills the window's middle under a pointer at its top; sector i sits under the pointer
# while the wheel's angle is from 30 i to 30 (i + 1) degrees, so its middle is drawn at 75 - 30 i
# degrees from the right, its goods facing outwards.
RADIUS = 170
sectors = []
for i in range(12):
    phi = 75 - 30 * i
    x = round(RADIUS * math.cos(math.radians(phi)), 1)
    y = round(RADIUS * math.sin(math.radians(phi)), 1)
    path = f"@Body/Wheel/Sector{i}/"
    s = obj(f"Sector{i}", (x, y), [{"type": "GambleWheelItem", "sprite": path + "Picture",
                                    "countLabel": path + "Count"}], [
        obj("Picture", (0, 12), [picture(64, 64, 6)]),
        obj("Count", (0, -34), [label("", 90, 34, 7, size=26)]),
    ])
    s["rotation"] = [0, 0, phi - 90]
    sectors.append(s)

G = "@Body/"
gamble = {"type": "GambleWindow", "spinTime": 5, "gambleWheel": G + "Wheel",
          "gambleWheelItems": [G + f"Wheel/Sector{i}" for i in range(12)],
          "closeButton": G + "Close", "cioseButtonTouch": "@Backdrop",
          "freeSpinButton": G + "Free", "freeSpinButtonLabel": G + "Free/Label", "freeSpinSprite": G + "Free",
          "paidSpinButton": G + "Paid", "paidSpinButtonLabel": G + "Paid/Label",
          "paidSpinPriceLabel": G + "Paid/Price", "paidSpinSprite": G + "Paid", "paidSpinSpriteRuby": G + "Paid/Gem",
          "titleLabel": G + "TitleBar/Title", "descriptionLabel": G + "Description",
          "freeAfterLabel": G + "FreeAfter", "leftTimeLabel": G + "LeftTime"}
write(f"{out}/GambleWindow.json", window("GambleWindow", gamble, 130, [
    # A tap beside the window closes it, as the cross does.
    obj("Backdrop", (0, 0), [widget(720, 1280, 0), collider(), {"type": "UIButton"}]),
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 660, 1000, 1), collider()]),
        obj("TitleBar", (0, 480), [sprite("TitleBar", 440, 60, 2)], [
            obj("Title", (0, 0), [label("", 400, 48, 3, size=28)])]),
        obj("Description", (0, 400), [plain("", 580, 70, 3, size=22, maxLineCount=2)]),
        obj("Wheel", (0, 80), [art("gamble_wheel", 520, 520, 4)], sectors),
        obj("Pointer", (0, 350), [art("gamble_pointer", 60, 80, 9)]),
        obj("FreeAfter", (0, -250), [plain("", 400, 34, 3, size=24)], active=False),
        obj("LeftTime", (0, -292), [plain("", 300, 46, 3, size=38)], active=False),
        button("Free", (0, -390), 320, 84, 3, "", look="YellowBttnSliced", size=30),
        button("Paid", (0, -390), 320, 84, 3, "", look="GreenBttnSliced", size=30, active=False,
               children=[obj("Gem", (90, 0), [goods("5", 44, 44, 5)]),
                         obj("Price", (125, 2), [label("", 50, 44, 5, size=30, outline="#528411FF")])]),
        close_button((302, 486)),
    ]),
]))

# ---- ClickerWindow ----
# The first tap game: the treat in the middle under the taps, the time and its bar above it; the
# two boosters side by side under it.
K = "@Body/Keks/"
keks = obj("Keks", (0, 120), [
    {"type": "Keks", "allSprites": [K + f"Button/Piece{i}" for i in range(4)], "anchor": "@Body/Crumbs",
     "buttonToPunch": K + "Button"}], [
    obj("Button", (0, 0), [art("clicker_keks_cake", 240, 240, 20), collider(), {"type": "UIButton", "tint": False}], [
        obj(f"Piece{i}", (0, -81 + 50 * i), [art(f"clicker_cake_piece_{i}", 240, 50, 21, spriteType=2,
                                                  fillDirection=1, fillAmount=0)])
        for i in range(4)]),
])
keks["scale"] = [1.25, 1.25, 1]

def booster(name, pos, sid, multiple):
    P = f"@Body/{name}/"
    comp = {"type": "ClickerImproveMultiple" if multiple else "ClickerImprovement", "sid": sid,
            "buyButton": P + "Buy", "buyButtonLabel": P + "Buy/Label", "buyButtonCountLabel": P + "Buy/Price",
            "useButton": P + "Use", "useButtonLabel": P + "Use/Label", "title": P + "Title",
            "countLabel": P + "Count", "sprite": P + "Picture", "buyBttnSprite": P + "Buy"}
    extra = []
    if multiple:
        comp.update({"timerLabel": P + "Timer", "progressRound": P + "Ring", "progressBar": P + "Bar"})
        extra = [
            obj("Ring", (-95, 40), [sprite("GreenBttnSliced", 100, 100, 11, sliced=False, spriteType=2,
                                           fillDirection=4, fillAmount=0, color="#FFFFFF90")]),
            obj("Timer", (-95, 40), [label("", 100, 34, 14, size=24)]),
            obj("Bar", (40, -106), [sprite("GreenBttnSliced", 200, 12, 12, sliced=False, spriteType=2,
                                           fillDirection=1)]),
        ]
    return obj(name, pos, [comp, widget(300, 250, 10), collider()], [
        obj("Back", (0, 0), [sprite("PictureFrame", 300, 250, 10)]),
        obj("Picture", (-95, 40), [picture(90, 90, 12)]),
        obj("Count", (-95, -20), [label("", 100, 34, 13, size=24, color=BROWN, effect=0)]),
        obj("Title", (50, 50), [plain("", 180, 70, 12, size=22, maxLineCount=2)]),
        button("Buy", (40, -60), 200, 70, 12, "", look="YellowBttn", size=24,
               children=[obj("Gem", (-65, 0), [goods("5", 38, 38, 14)]),
                         obj("Price", (45, 2), [label("", 70, 44, 14, size=26)])]),
        button("Use", (40, -60), 200, 70, 12, "", look="YellowBttnSliced", size=26),
    ] + extra)

first = {"type": "ClickerWindow", "clicksCount": "@Body/Taps/Count", "timer": "@Body/Time/Count",
         "title": "@Body/TitleBar/Title", "clickTitle": "@Body/Taps/Title", "buttonLabel": "@Body/Shop/Label",
         "hint": "@Body/Hint", "progressBar": "@Body/Time/Bar", "shopButton": "@Body/Shop",
         "hintButton": "@Body/Help", "closeButton": "@Body/Close"}
tmpl = window("ClickerWindow", first, 130, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, -10), [sprite("WindowBg", 680, 1060, 1), collider()]),
        obj("TitleBar", (0, 500), [sprite("TitleBar", 440, 60, 2)], [
            obj("Title", (0, 0), [label("", 400, 48, 3, size=28)])]),
        obj("Taps", (-150, 430), [], [
            obj("Title", (0, 18), [plain("", 260, 30, 4, size=22)]),
            obj("Count", (0, -20), [label("", 260, 46, 4, size=36)]),
        ]),
        obj("Time", (150, 430), [], [
            obj("Count", (0, -2), [label("", 220, 46, 4, size=36)]),
            obj("Frame", (0, -44), [sprite("PictureFrame", 230, 26, 4)]),
            obj("Bar", (0, -44), [sprite("GreenBttnSliced", 222, 18, 5, sliced=False, spriteType=2,
                                         fillDirection=1)]),
        ]),
        obj("Stage", (0, 120), [], [
            obj("BackLeft", (-87.5, 0), [art("clicker_back_cake", 175, 500, 2)]),
            obj("BackRight", (87.5, 0), [art("clicker_back_cake", 175, 500, 2, flip=1)]),
        ]),
        keks,
        obj("Crumbs", (0, 330)),
        obj("Hint", (0, -165), [plain("", 600, 50, 3, size=22, maxLineCount=2)]),
        booster("Adding", (-160, -320), "2256", False),
        booster("Multiplier", (160, -320), "2257", True),
        button("Shop", (-90, -490), 300, 64, 3, "", look="YellowBttnSliced", size=26),
        button("Help", (150, -490), 80, 64, 3, "?", look="GreenBttnSliced", size=30),
        close_button((322, 510)),
    ]),
])
# The play itself sits beside the window on its object.
tmpl["components"].insert(2, {"type": "Clicker", "keks": "@Body/Keks"})
write(f"{out}/ClickerWindow.json", tmpl)
