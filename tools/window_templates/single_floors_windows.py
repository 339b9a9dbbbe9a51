"""Writes the basket's window template: python3 tools/window_templates/single_floors_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def hud(name, w, h, depth, **kw):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False, **kw)

# ---- SingleFloorsWindow ----
# The building's big picture with its description above it; beside the picture the time left, the
# material's picture and count with the search for it, the kick button (tapped or held) and, for
# the rating kind, the rating button. Across the window the bar of levels, and under it one item per
# level, laid out by the code in cells of the bar's width over (levels + 1). An item is the reward's
# picture on a slowly turning ray, its name, the claim button while reached, and the tick once claimed.
I = "@Body/ItemTemplate/"
item = obj("ItemTemplate", (0, 0), [
    {"type": "SingleFloorsWindowItem", "title": I + "Title", "buttonLabel": I + "Claim/Label",
     "completeMark": I + "Complete", "itemSprite": I + "Picture", "rewatdTip": I + "Picture",
     "backGround": I + "Back", "actualRotation": I + "Turn/Ray", "completeRotation": I + "Turn",
     "rotateObject": I + "Turn", "blowParticle": I + "Blow"},
    widget(146, 300, 10)], [
    obj("Back", (0, 0), [sprite("PictureFrame", 140, 290, 10)]),
    obj("Turn", (0, 50), [{"type": "UITweenRotation", "from": [0, 0, 0], "to": [0, 0, -360], "duration": 0.6,
                           "style": 0, "enabled": False}], [
        obj("Ray", (0, 0), [sprite("YellowBttnSliced", 120, 120, 11, color="#FFE65A70"),
                            {"type": "UITweenRotation", "from": [0, 0, 0], "to": [0, 0, -360], "duration": 6,
                             "style": 1, "enabled": False}])]),
    obj("Picture", (0, 50), [picture(110, 110, 12), collider(), {"type": "ClickTipOnCollider"}]),
    obj("Title", (0, -40), [plain("", 136, 50, 13, size=18)]),
    button("Claim", (0, -104), 124, 52, 14, "", look="GreenBttnSliced", size=18, active=False),
    obj("Complete", (0, -104), [hud("TradeTick", 36, 36, 15)], active=False),
    obj("Blow", (0, 50), [{
        "type": "ParticleEmitter", "playOnAwake": False, "looping": False, "duration": 0.5, "rate": 0,
        "burst": 18, "maxParticles": 24, "startLifetime": 0.7, "startSize": 9, "startSpeed": 140,
        "startColor": [1.0, 0.92, 0.45, 1.0], "endAlpha": 0, "direction": [0, 1, 0], "spread": 180,
        "worldSpace": False}]),
], active=False)

fields = {
    "type": "SingleFloorsWindow", "descriptionlabel": "@Body/Description",
    "leftTimeDescriptionLabel": "@Body/Timer/Caption", "leftTimeLabel": "@Body/Timer/Time",
    "kickButtonLabel": "@Body/Kick/Label", "kickMaterialCount": "@Body/Material/Count",
    "kickMaterialSprite": "@Body/Material/Picture", "materialCountDescription": "@Body/Material/Caption",
    "progressBarCountLabel": "@Body/Progress/Count", "proggresBarSprite": "@Body/Progress/Bar",
    "proggresBarBackSprite": "@Body/Progress/Back", "proggresBarTweenScale": "@Body/Progress",
    "BS": "@Body/Picture", "exchageButtonLabelScale": "@Body/Kick/Label",
    "fillCountLabelScale": "@Body/Material/Count", "RatingButton": "@Body/Rating",
    "itemTemplate": "@Body/ItemTemplate", "TimerPanel": "@Body/Timer", "grid": "@Body/Levels",
    "helpButton": "@Body/Help", "materialHelpButton": "@Body/Material/Search", "closeButton": "@Body/Close"}

write(f"{out}/SingleFloorsWindow.json", window("SingleFloorsWindow", fields, 120, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 690, 1000, 1), collider()]),
        obj("Close", (320, 482), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        button("Help", (-300, 470), 52, 52, 5, "?", size=30),
        obj("Description", (0, 410), [plain("", 560, 80, 3, size=20)]),
        obj("PictureBack", (-150, 200), [sprite("PictureFrame", 320, 320, 2)]),
        obj("Picture", (-150, 200), [{"type": "UITexture", "width": 300, "height": 300, "depth": 3}]),
        obj("Timer", (170, 330), [], [
            obj("Caption", (0, 22), [plain("", 300, 30, 3, size=20)]),
            obj("Time", (0, -14), [label("", 300, 40, 3, size=28)])]),
        obj("Material", (170, 210), [], [
            obj("Caption", (0, 52), [plain("", 300, 30, 3, size=20)]),
            obj("Picture", (-50, 0), [picture(64, 64, 4)]),
            obj("Count", (20, 0), [label("", 90, 44, 4, size=32),
                                   {"type": "UITweenScale", "from": [1.35, 1.35, 1], "to": [1, 1, 1],
                                    "duration": 0.25, "style": 0, "enabled": False}]),
            obj("Search", (100, 0), [sprite("YellowBttnSliced", 56, 56, 4), collider(),
                                     {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
                [obj("Icon", (0, 1), [hud("search", 36, 36, 5)])])]),
        obj("Kick", (170, 110), [sprite("YellowBttn75", 240, 84, 4), collider(),
                                 {"type": "UIButton", "normalSprite": "YellowBttn75"}], [
            obj("Label", (0, 2), [label("", 220, 64, 5, size=30),
                                  {"type": "UITweenScale", "from": [1, 1, 1], "to": [1.1, 1.1, 1], "duration": 0.6,
                                   "style": 2, "enabled": False}])]),
        # The rating: a star and a ladder of standings.
        obj("Rating", (170, 20), [sprite("GreenBttnSliced", 240, 62, 4), collider(),
                                  {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
            obj("Star", (-44, 2), [hud("RateStar", 44, 44, 6)]),
            obj("Ladder", (30, 2), [sprite("YellowBttnSliced", 18, 22, 6), ], [
                obj("Second", (24, 6), [sprite("YellowBttnSliced", 18, 34, 6)]),
                obj("Third", (-24, -4), [sprite("YellowBttnSliced", 18, 14, 6)])])], active=False),
        obj("Progress", (0, -60), [{"type": "UITweenScale", "from": [1, 1, 1], "to": [1.04, 1.04, 1],
                                    "duration": 0.2, "style": 2, "enabled": False}], [
            obj("Back", (0, 0), [sprite("GreyBttnSliced", 600, 40, 3)]),
            obj("Bar", (0, 0), [sprite("GreenBttnSliced", 592, 32, 4, sliced=False, spriteType=2, fillDirection=1,
                                       fillAmount=0)]),
            obj("Count", (0, 1), [label("", 300, 34, 5, size=24)])]),
        # The first cell stands one cell in from the bar's left end (the code sets the cell width).
        obj("Levels", (-150, -250), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 150, "cellHeight": 300}]),
        item,
    ]),
]))
