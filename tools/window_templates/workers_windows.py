"""Writes the workers' den window, the worker job window and the mission house's window: python3 tools/window_templates/workers_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def hud(name, w, h, depth, **kw):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False, **kw)

# ---- FactoryWindow ----
# The den's name, its picture, the workers busy over all beside a worker, and the button that
# finds a free worker. The whole window is the tap that closes it.
den = {"type": "FactoryWindow", "homeSprite": "@Body/Picture", "titleLabel": "@Body/TitleBar/Title",
       "furryCountLabel": "@Body/Count/Label", "buttonLabel": "@Body/Find/Label", "button": "@Body/Find",
       "delta": [0.15, 0.1]}
write(f"{out}/FactoryWindow.json", window("FactoryWindow", den, 120, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 520, 470, 1), collider()]),
        obj("TitleBar", (0, 215), [sprite("TitleBar", 400, 60, 2)], [
            obj("Title", (0, 0), [label("", 370, 46, 3, size=28)])]),
        obj("Frame", (-110, 40), [sprite("PictureFrame", 215, 205, 2)]),
        obj("Picture", (-110, 40), [picture(185, 175, 3)]),
        obj("Count", (120, 40), [sprite("PictureFrame", 190, 150, 2)], [
            obj("Icon", (0, 26), [goods("164", 72, 72, 3)]),
            obj("Label", (0, -40), [label("", 170, 46, 4, size=34, color=BROWN, effect=0)])]),
        button("Find", (0, -160), 300, 80, 4, "", look="YellowBttn50", size=28),
    ]),
]))

# ---- FurryWorkWindow ----
# The resource's product with the kicks that stay on it, an arrow to the worker with the kicks it
# takes, the count buttons, the cost of the chosen count and its time, the uses left of a
# temporary collector, and the take button.
job = {"type": "FurryWorkWindow", "sprite": "@Body/Product/Picture", "resHaveLabel": "@Body/Product/Have",
       "requerementsSprite": "@Body/Cost/Icon", "costLabel": "@Body/Cost/Label",
       "resTakeLabel": "@Body/Worker/Take", "title": "@Body/TitleBar/Title", "takeButtonLabel": "@Body/TakeButton/Label",
       "sellTimeLabel": "@Body/Time/Label", "tempFurryCapacityLabel": "@Body/TempLeft",
       "plusOneButton": "@Body/Counts/PlusOne", "minusOneButton": "@Body/Counts/MinusOne",
       "plusTenButton": "@Body/Counts/PlusTen", "minusTenButton": "@Body/Counts/MinusTen",
       "takeButton": "@Body/TakeButton", "closeButton": "@Body/Close"}
write(f"{out}/FurryWorkWindow.json", window("FurryWorkWindow", job, 130, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 600, 640, 1), collider()]),
        obj("TitleBar", (0, 300), [sprite("TitleBar", 420, 60, 2)], [
            obj("Title", (0, 0), [label("", 390, 46, 3, size=28)])]),
        obj("Close", (272, 306), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        obj("Product", (-140, 150), [sprite("PictureFrame", 160, 160, 2)], [
            obj("Picture", (0, 6), [picture(126, 126, 3)]),
            obj("Have", (46, -56), [label("", 90, 40, 4, size=32, color=BROWN, effect=0, align=3)])]),
        obj("Arrow", (0, 150), [hud("ArrowRight", 40, 56, 3)]),
        obj("Worker", (140, 150), [sprite("PictureFrame", 160, 160, 2)], [
            obj("Icon", (0, 6), [goods("164", 110, 110, 3)]),
            obj("Take", (46, -56), [label("", 90, 40, 4, size=32, color=BROWN, effect=0, align=3)])]),
        obj("Counts", (0, 10), [], [
            button("MinusTen", (-200, 0), 100, 70, 4, "-10", look="GreenBttnSliced", size=26),
            button("MinusOne", (-90, 0), 90, 70, 4, "-1", look="GreenBttnSliced", size=26),
            button("PlusOne", (90, 0), 90, 70, 4, "+1", look="GreenBttnSliced", size=26),
            button("PlusTen", (200, 0), 100, 70, 4, "+10", look="GreenBttnSliced", size=26)]),
        obj("Cost", (-110, -90), [], [
            obj("Icon", (-40, 0), [picture(56, 56, 3)]),
            obj("Label", (44, 0), [label("", 110, 44, 3, size=32, align=1)])]),
        obj("Time", (110, -90), [], [
            obj("Icon", (-50, 0), [hud("clock", 42, 42, 3)]),
            obj("Label", (44, 0), [plain("", 140, 40, 3, size=28, align=1)])]),
        obj("TempLeft", (0, -160), [plain("", 420, 36, 3, size=24)], active=False),
        button("TakeButton", (0, -240), 280, 84, 4, "", look="YellowBttn50", size=30),
    ]),
]))

# ---- InstanceWindow: a mission house's room, its name and, while heroes are away, the time left
# (hero picking, the room's materials and rewards come later) ----
inst = {"type": "InstanceWindow", "titleLabel": "@Body/TitleBar/Title", "roomLabel": "@Body/Room",
        "leftTimeLabel": "@Body/TimeLeft", "closeButton": "@Body/Close"}
write(f"{out}/InstanceWindow.json", window("InstanceWindow", inst, 130, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 560, 360, 1), collider()]),
        obj("TitleBar", (0, 150), [sprite("TitleBar", 400, 60, 2)], [
            obj("Title", (0, 0), [label("", 370, 46, 3, size=28)])]),
        obj("Close", (252, 156), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        obj("Room", (0, 40), [plain("", 480, 80, 3, size=28)]),
        obj("TimeLeft", (0, -70), [plain("", 260, 50, 3, size=34)], active=False),
    ]),
]))
