"""Writes the daily login bonus window and the New Year greeting:
python3 tools/window_templates/bonus_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# One day of the chain: its frame, the glow behind today's, the day's text above, the good's
# picture, its name and "+count" under it, and the check mark of a day already given.
def tile(n, x):
    p = f"Grid/Tile{n}/"
    return obj(f"Tile{n}", (x, 10), [
        widget(116, 220, 3),
        {"type": "EverydayBonusItem", "itemNumber": n, "dayLabel": "@" + p + "Day", "titleLabel": "@" + p + "Title",
         "count": "@" + p + "Count", "sprite": "@" + p + "Picture", "glow": "@" + p + "Glow",
         "checkMark": "@" + p + "Check"}], [
        obj("Glow", (0, 0), [sprite("DayGlow", 150, 250, 3, atlas="Hud", sliced=False)], active=False),
        obj("Frame", (0, 0), [sprite("PictureFrame", 116, 220, 4)]),
        obj("Day", (0, 84), [plain("", 110, 40, 6, size=18, maxLineCount=2)]),
        obj("Picture", (0, 16), [picture(80, 80, 6)]),
        obj("Title", (0, -48), [plain("", 110, 40, 6, size=16, maxLineCount=2)]),
        obj("Count", (0, -86), [label("", 110, 30, 6, size=24)]),
        obj("Check", (36, 50), [sprite("ChekMarkIco1", 40, 40, 8, atlas="Hud", sliced=False)], active=False),
    ])

body = [
    obj("Background", (0, 0), [sprite("WindowBg", 680, 520, 1), collider()]),
    obj("TitleBar", (0, 232), [sprite("TitleBar", 500, 64, 2)]),
    obj("Title", (0, 232), [label("", 460, 50, 3, size=28)]),
    obj("Ribbon", (0, 168), [plain("", 620, 44, 3, size=22, maxLineCount=2)]),
    obj("Grid", (0, 0), [], [tile(n, -250 + 125 * (n - 1)) for n in range(1, 6)]),
    button("TakeButton", (0, -190), 240, 68, 6, "", look="GreenBttnSliced"),
]

bonus = {"type": "EverydayBonusWindow", "items": [f"@Grid/Tile{n}" for n in range(1, 6)], "windowTitle": "@Title",
         "buttonLabel": "@TakeButton/Label", "ribbonLabel": "@Ribbon", "takeButton": "@TakeButton", "grid": "@Grid"}

write(f"{out}/EverydayBonusWindow.json", window("EverydayBonusWindow", bonus, 300, body))

# ---- The New Year greeting: its picture, title and message, and OK ----

body = [
    obj("Background", (0, 0), [sprite("WindowBg", 620, 640, 1), collider()]),
    obj("TitleBar", (0, 282), [sprite("TitleBar", 500, 64, 2)]),
    obj("Title", (0, 282), [label("", 460, 50, 3, size=28)]),
    obj("Picture", (0, 80), [{"type": "UITexture", "width": 400, "height": 300, "depth": 2}]),
    obj("Message", (0, -140), [plain("", 540, 110, 3, size=22, maxLineCount=4)]),
    button("OkButton", (0, -250), 220, 68, 6, "OK", look="GreenBttnSliced"),
]

greeting = {"type": "NewYear_Congratulations", "titleLabel": "@Title", "messageLabel": "@Message",
            "mainSprite": "@Picture", "okButton": "@OkButton"}

write(f"{out}/NewYear_Congratulations.json", window("NewYear_Congratulations", greeting, 300, body))
