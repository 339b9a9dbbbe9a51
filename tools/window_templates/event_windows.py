"""Writes the timed events' announcement window: python3 tools/window_templates/event_windows.py assets/Windows"""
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
