"""Writes the tap game's window templates: python3 tools/window_templates/clicker_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def art(name, w, h, depth, **kw):
    """A picture of the tap game's own atlas."""
    return sprite(name, w, h, depth, atlas="Clicker", sliced=False, **kw)

def close_button(pos):
    return obj("Close", pos, [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}])

# ---- ClickerSwitchWindow ----
# One big button a clicker, side by side; a clicker done for today wears the shop badge, and the
# note under the buttons says what that means.
item = obj("ClickerSwitchItem", (0, 0), [
    {"type": "ClickerSwitchItem", "sprite": "@Body/ClickerSwitchItem/Picture",
     "storeLabel": "@Body/ClickerSwitchItem/Badge/Label"},
    sprite("PictureFrame", 280, 300, 10), collider(), {"type": "UIButton", "normalSprite": "PictureFrame"}], [
    obj("Picture", (0, 10), [art("", 240, 240, 11)]),
    obj("Badge", (0, -118), [sprite("GreenBttnSliced", 230, 54, 12)], [
        obj("Label", (0, 2), [label("", 210, 40, 13, size=22)])], active=False),
], active=False)

switch = {"type": "ClickerSwitchWindow", "clickerSwitchItem": "@Body/ClickerSwitchItem", "grid": "@Body/Grid",
          "titleLabel": "@Body/TitleBar/Title", "descriptionLabel": "@Body/Description",
          "completeDescriptionGO": "@Body/Complete", "closeButton": "@Body/Close"}
write(f"{out}/ClickerSwitchWindow.json", window("ClickerSwitchWindow", switch, 130, [
    obj("Body", (0, 40), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 680, 720, 1), collider()]),
        obj("TitleBar", (0, 345), [sprite("TitleBar", 440, 60, 2)], [
            obj("Title", (0, 0), [label("", 400, 48, 3, size=28)])]),
        obj("Description", (0, 262), [plain("", 600, 80, 3, size=22, maxLineCount=3)]),
        obj("Grid", (0, 60), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 2, "cellWidth": 300,
                                  "cellHeight": 320, "pivot": 4}]),
        obj("Complete", (0, -250), [], [
            obj("First", (0, 34), [label("", 600, 36, 3, size=26, color=BROWN, effect=0)]),
            obj("Second", (0, -18), [plain("", 600, 60, 3, size=19, maxLineCount=2)]),
        ], active=False),
        close_button((322, 356)),
        item,
    ]),
]))

# ---- ClickerSystemWindow ----
# The treat to tap on the left under the taps and the time left; the boosters stand in a column on
# the right, drawn at half size so that four rows 300 apart and five rows 190 apart both fit.
R = "@Body/Boosters/ImprovementItem/"
row = obj("ImprovementItem", (0, 0), [
    {"type": "NewClickerImprovement", "buyButton": R + "Buy", "useElement": R + "Running",
     "buyButtonLabel": R + "Buy/Label", "buyButtonCountLabel": R + "Buy/Price", "useButton": R + "Use",
     "useButtonLabel": R + "Use/Label", "title": R + "Title", "countLabel": R + "Count", "sprite": R + "Picture",
     "progressBar": R + "Running/Bar", "bestChoiseLabel": R + "Badge"},
    widget(420, 180, 10), collider()], [
    obj("Back", (0, 0), [sprite("PictureFrame", 420, 180, 10)]),
    obj("Picture", (-140, 10), [picture(90, 90, 12)]),
    obj("Badge", (-178, 62), [art("", 64, 64, 14)], active=False),
    obj("Count", (-140, -60), [label("", 120, 36, 13, size=28, color=BROWN, effect=0)]),
    obj("Title", (70, 50), [plain("", 260, 56, 12, size=28, maxLineCount=2)]),
    button("Buy", (70, -30), 230, 80, 12, "", look="GreenBttnSliced", size=28,
           children=[obj("Gem", (-80, 0), [goods("5", 44, 44, 14)]),
                     obj("Price", (50, 2), [label("", 80, 50, 14, size=30)])]),
    button("Use", (70, -30), 230, 80, 12, "", look="YellowBttnSliced", size=30),
    obj("Running", (70, -30), [], [
        obj("Frame", (0, 0), [sprite("PictureFrame", 230, 44, 12)]),
        obj("Bar", (0, 0), [sprite("GreenBttnSliced", 222, 36, 13, sliced=False, spriteType=2, fillDirection=1)]),
    ], active=False),
], active=False)

play = {"type": "ClickerSystemWindow", "clicksCount": "@Body/Taps/Count", "timer": "@Body/Time/Count",
        "progressBar": "@Body/Progress", "title": "@Body/TitleBar/Title", "clickTitle": "@Body/Taps/Title",
        "buttonLabel": "@Body/Shop/Label", "hint": "@Body/Hint", "shopButton": "@Body/Shop",
        "closeButton": "@Body/Close", "alphaBack": "@AlphaBack",
        "backs": ["@Body/Stage/BackLeft", "@Body/Stage/BackRight"],
        "ImprovementItem": "@Body/Boosters/ImprovementItem", "grid": "@Body/Boosters/Grid"}
tmpl = window("ClickerSystemWindow", play, 130, [
    obj("AlphaBack", (0, 0), [art("", 720, 1280, 0, color="#FFFFFFB0")]),
    obj("Body", (0, 0), [], [
        obj("Background", (0, -10), [sprite("WindowBg", 700, 1040, 1), collider()]),
        obj("TitleBar", (0, 500), [sprite("TitleBar", 440, 60, 2)], [
            obj("Title", (0, 0), [label("", 400, 48, 3, size=28)])]),
        obj("Stage", (-120, 60), [], [
            obj("BackLeft", (-105, 0), [art("", 210, 600, 2)]),
            obj("BackRight", (105, 0), [art("", 210, 600, 2, flip=1)]),
        ]),
        obj("Taps", (-120, 420), [], [
            obj("Title", (0, 18), [plain("", 300, 30, 4, size=22)]),
            obj("Count", (0, -20), [label("", 300, 46, 4, size=36)]),
        ]),
        obj("Time", (-120, -290), [], [
            obj("Icon", (-70, 0), [sprite("clicker_hourglass", 44, 44, 4, atlas="Materials", sliced=False)]),
            obj("Count", (60, 0), [label("", 200, 46, 4, size=36)]),
        ]),
        obj("Progress", (-120, 372), [sprite("GreenBttnSliced", 300, 20, 4, sliced=False, spriteType=2, fillDirection=1)]),
        obj("Hint", (0, -380), [plain("", 620, 70, 3, size=22, maxLineCount=3)]),
        button("Shop", (0, -470), 300, 70, 3, "", look="YellowBttnSliced", size=26,
               children=[obj("Cookie", (-120, 0), [sprite("clicker_cookie", 48, 48, 5, atlas="Materials", sliced=False)])]),
        obj("Boosters", (215, 410), [], [
            obj("Grid", (0, 0), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 420, "cellHeight": 300,
                                  "pivot": 1}]),
            row,
        ]),
        close_button((332, 510)),
    ]),
])
# The play itself sits beside the window on its object; the crumbs fall from above the treat.
tmpl["components"].insert(2, {"type": "NewClicker", "anchor": "@Anchor"})
tmpl["children"].append(obj("Anchor", (-120, 300)))
# Half size: the rows are drawn at twice the size they show at.
tmpl["children"][1]["children"][8]["scale"] = [0.5, 0.5, 1]
write(f"{out}/ClickerSystemWindow.json", tmpl)

# ---- ClickerNotificationWindow ----
# The baker beside the message; the shop and OK buttons as the message asks.
# The level's reward shows neither button: the cross closes it.
note = {"type": "ClickerNotificationWindow", "marlouSprite": "@Body/Baker", "title": "@Body/TitleBar/Title",
        "messege": "@Body/Message", "shopLabel": "@Body/Shop/Label", "shopButton": "@Body/Shop",
        "okLabel": "@Body/Ok/Label", "okButton": "@Body/Ok", "closeButton": "@Body/Close"}
write(f"{out}/ClickerNotificationWindow.json", window("ClickerNotificationWindow", note, 140, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 640, 460, 1), collider()]),
        obj("TitleBar", (0, 220), [sprite("TitleBar", 400, 60, 2)], [
            obj("Title", (0, 0), [label("", 360, 48, 3, size=28)])]),
        obj("Baker", (-180, 20), [{"type": "UITexture", "width": 220, "height": 300, "depth": 3}]),
        obj("Message", (110, 40), [plain("", 360, 220, 3, size=24, maxLineCount=7)]),
        button("Shop", (-130, -170), 220, 64, 3, "", look="YellowBttnSliced", size=24),
        button("Ok", (130, -170), 200, 64, 3, "", look="GreenBttnSliced", size=26),
        close_button((302, 228)),
    ]),
]))
