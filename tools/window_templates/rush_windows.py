"""Writes the rush window's template: python3 tools/window_templates/rush_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def hud(name, w, h, depth, **kw):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False, **kw)

def tab(name, x, picture):
    """A tab: its button over the picture, which the code swaps and sizes (the button leaves it alone)."""
    return obj(name, (x, 402), [widget(190, 76, 5), collider(), {"type": "UIButton"}],
               [obj("Picture", (0, 0), [hud(picture, 190, 76, 6)])])

def panel(name, children=()):
    """One of the five panels under the tabs; the code shows one at a time."""
    return obj(name, (0, -40), [widget(640, 800, 2)],
               [obj("Back", (0, 0), [sprite("PictureFrame", 640, 800, 2)])] + list(children), active=False)

# ---- the rating: captions, the rows (made by the code from the row template, best first) and the
# player's own line under them ----
R = "@Body/Rating/Templates/RateItem/"
rate_row = obj("RateItem", (0, 0), [
    {"type": "RushRateItem", "position": R + "Position", "aka": R + "Name", "rating": R + "Count", "mat": R + "Mat"},
    widget(600, 74, 130)], [
    obj("Back", (0, 0), [sprite("SlotBg", 600, 70, 130)]),
    obj("Position", (-250, 0), [plain("", 70, 44, 132, size=28)]),
    obj("Name", (-40, 0), [plain("", 300, 40, 132, size=24)]),
    obj("Count", (170, 0), [label("", 120, 40, 132, size=26, color="#6FD84AFF")]),
    obj("Mat", (252, 0), [picture(52, 52, 132)]),
], active=False)

P = "@Body/Rating/"
rating = panel("Rating", [
    obj("Title", (0, 350), [plain("", 560, 48, 4, size=30)]),
    obj("Header", (0, 295), [], [
        obj("Number", (-250, 0), [plain("", 110, 34, 4, size=20)]),
        obj("Players", (-40, 0), [plain("", 300, 34, 4, size=20)]),
        obj("Points", (190, 0), [plain("", 180, 34, 4, size=20)])]),
    obj("Scroll", (0, 10), [{"type": "UIPanel", "depth": 121, "clipping": 1, "clipSize": [620, 520],
                             "clipSoftness": [0, 8]},
                            {"type": "UIScrollView", "movement": 1, "dragEffect": 2},
                            widget(620, 520, 0), collider()],
        [obj("Grid", (0, 220), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 600, "cellHeight": 80,
                                 "pivot": 0, "hideInactive": True}])]),
    obj("You", (0, -290), [plain("", 560, 34, 4, size=22)]),
    obj("Own", (0, -345), [sprite("YellowBttnSliced", 610, 76, 3)], [
        obj("Position", (-250, 0), [plain("", 70, 44, 5, size=28)]),
        obj("Name", (-40, 0), [plain("", 300, 40, 5, size=24)]),
        obj("Points", (170, 0), [plain("", 120, 40, 5, size=26)]),
        obj("Mat", (252, 0), [picture(52, 52, 5)])]),
    obj("Templates", (0, 0), [], [rate_row], active=False),
])
rating["components"].insert(0, {
    "type": "RushRating", "grid": P + "Scroll/Grid", "rateItem": P + "Templates/RateItem", "title": P + "Title",
    "number": P + "Header/Number", "players": P + "Header/Players", "points": P + "Header/Points", "you": P + "You",
    "userPosition": P + "Own/Position", "userName": P + "Own/Name", "userPoints": P + "Own/Points",
    "userMat": P + "Own/Mat"})

fields = {
    "type": "RushWindow", "titleLabel": "@Body/TitleBar/Title", "closeButton": "@Body/Close",
    "helpButton": "@Body/Help", "cards": "@Body/CardsTab/Picture", "box": "@Body/ChestTab/Picture", "rating": "@Body/CubTab/Picture",
    "cardsButton": "@Body/CardsTab", "boxButton": "@Body/ChestTab", "ratingButton": "@Body/CubTab",
    "Cards": "@Body/Cards", "Choose": "@Body/Choose", "Flying": "@Body/Flying", "Box": "@Body/Box",
    "Rating": "@Body/Rating"}

write(f"{out}/RushWindow.json", window("RushWindow", fields, 120, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 690, 1040, 1), collider()]),
        obj("TitleBar", (0, 490), [sprite("TitleBar", 420, 60, 2)], [
            obj("Title", (0, 0), [label("", 380, 48, 3, size=28)])]),
        obj("Close", (320, 502), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        button("Help", (-300, 490), 52, 52, 5, "?", size=30),
        tab("CardsTab", -215, "CardsTab"),
        tab("ChestTab", 0, "ChestTab"),
        tab("CubTab", 215, "CubTab"),
        panel("Cards"),
        panel("Choose"),
        panel("Flying"),
        panel("Box"),
        rating,
    ]),
]))
