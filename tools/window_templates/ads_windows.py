"""Writes the rewarded video's three windows: the video building's window, the ad offer window and the
chest-pick gift window, and puts the ad icon into the HUD's offer strip:
python3 tools/window_templates/ads_windows.py assets/Windows assets/Hud/HUD.json"""
import json
import sys
from ui import *

out = sys.argv[1]
hud_path = sys.argv[2] if len(sys.argv) > 2 else None

def close(pos, depth):
    return obj("Close", pos, [sprite("CloseBttn", 56, 56, depth, sliced=False), collider(), {"type": "UIButton"}])

def title_bar(y, text, depth=3):
    return obj("TitleBar", (0, y), [sprite("TitleBar", 440, 64, depth - 1)], [
        obj("Title", (0, 0), [label(text, 400, 50, depth, size=30)])])

# ---- the video building's window: the character, the progress, six slots of goods, the show button ----
def slot(i):
    return obj(f"Slot{i}", (0, 0), [sprite("SlotBg", 140, 140, 10), widget(140, 140, 10)], [
        obj("Picture", (0, 10), [sprite("", 105, 105, 11, atlas="Materials", sliced=False)]),
        obj("Count", (0, -52), [label("", 130, 36, 12, size=26)])])

B = "@Body/"
building_fields = {
    "type": "AdsBuildingWindow", "grid": B + "Grid", "buttonLabel": B + "Show/Label",
    "countLabel": B + "Progress/Count", "bigSprite": B + "Character", "showButton": B + "Show",
    "closeButton": B + "Close", "titleLabel": B + "TitleBar/Title", "captionLabel": B + "Progress/Caption"}
write(f"{out}/AdsBuildingWindow.json", window("AdsBuildingWindow", building_fields, 110, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 680, 800, 1), collider()]),
        title_bar(380, ""),
        close((318, 380), 8),
        obj("Character", (-200, 185), [{"type": "UITexture", "width": 230, "height": 300, "depth": 3}]),
        obj("Progress", (130, 200), [sprite("PictureFrame", 300, 150, 3)], [
            obj("Caption", (0, 36), [plain("adsBuilding:window:progress", 280, 40, 4, size=24)]),
            obj("Count", (0, -22), [label("", 200, 60, 4, size=46)])]),
        obj("Grid", (0, -110), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 3, "cellWidth": 150,
                                   "cellHeight": 150, "pivot": 4, "hideInactive": True}],
            [slot(i) for i in range(1, 7)]),
        button("Show", (0, -320), 320, 90, 6, "flash:1504193844346", size=32),
    ]),
]))

# ---- the ad offer window: the goods the next video may give, each with its title, count and tooltip ----
def good(i):
    return obj(f"Good{i}", (0, 0), [sprite("", 125, 110, 11, atlas="Materials", sliced=False), collider(),
                                    {"type": "ClickTipOnCollider"}], [
        obj("Title", (0, -74), [plain("", 150, 34, 12, size=20)]),
        obj("Count", (40, -36), [label("", 90, 34, 12, size=26)])])

M = "@Body/"
main_fields = {
    "type": "AdsMainWindow", "grid": M + "Grid", "personageSprite": M + "Character",
    "spriteForLoad": "BigSprites/CharWiz", "showAdsButtonLabel": M + "Show/Label", "description": M + "Description",
    "showButton": M + "Show", "closeButton": M + "Close"}
write(f"{out}/AdsMainWindow.json", window("AdsMainWindow", main_fields, 110, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 680, 700, 1), collider()]),
        close((318, 330), 8),
        obj("Character", (-210, 150), [{"type": "UITexture", "width": 200, "height": 260, "depth": 3}]),
        obj("Description", (110, 200), [plain("", 400, 150, 4, size=28)]),
        obj("Grid", (0, -60), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 4, "cellWidth": 160,
                                "cellHeight": 170, "pivot": 4, "hideInactive": False}],
            [good(i) for i in range(1, 5)]),
        button("Show", (0, -270), 320, 90, 6, "", size=32),
    ]),
]))

# ---- the gift window: three chests made from the chest template, the text, the button and the
# character, which move aside when the chest opens ----
T = "@Templates/Chest/"
chest = obj("Chest", (0, 0), [
    {"type": "AdsItem", "chestSprite": T + "Box", "shineSprite": T + "Shine", "itemSprite": T + "Item",
     "itemTitle": T + "Title", "itemCount": T + "Item/Count", "particleGO": T + "Sparks",
     "tweenRotation": "@Templates/Chest", "TweenScale": "@Templates/Chest", "shineAlpha": T + "Shine"},
    widget(190, 170, 20), collider(), {"type": "UIButton"},
    {"type": "UITweenRotation", "from": [0, 0, -4], "to": [0, 0, 4], "duration": 0.6, "style": 2, "enabled": False},
    {"type": "UITweenScale", "from": [1, 1, 1], "to": [1.15, 1.15, 1], "duration": 0.3, "style": 0,
     "enabled": False}], [
    obj("Shine", (0, 0), [sprite("AdsShine", 230, 230, 20, atlas="Progression", sliced=False, color="#FFFFFF00"),
                          {"type": "UITweenAlpha", "from": 0, "to": 1, "duration": 0.3, "style": 0,
                           "enabled": False}]),
    obj("Box", (0, 0), [sprite("AdsChest", 150, 120, 21, atlas="Progression", sliced=False),
                        {"type": "UITweenPosition", "from": [0, -4, 0], "to": [0, 6, 0], "duration": 0.9,
                         "style": 2, "method": "InOutSine"},
                        {"type": "UITweenRotation", "from": [0, 0, -7], "to": [0, 0, 7], "duration": 0.08,
                         "style": 2, "enabled": False}]),
    obj("Sparks", (0, 10), [], [
        obj(f"Star{i}", pos, [sprite("AchStar", 28, 28, 24, atlas="Progression", sliced=False)])
        for i, pos in enumerate([(-60, 40), (55, 50), (-40, -30), (62, -20), (0, 62)])], active=False),
    obj("Item", (0, 14), [sprite("", 125, 110, 23, atlas="Materials", sliced=False)], [
        obj("Count", (34, -36), [label("", 90, 30, 25, size=18)])], active=False),
    obj("Title", (0, -66), [label("", 170, 26, 25, size=15)]),
], active=False)

G = "@Body/"
gift_fields = {
    "type": "AdsGiftWindow", "grid": G + "Grid", "descriptionLabel": G + "Description", "buttonLabel": G + "Button/Label",
    "giftTemplate": "@Templates/Chest", "buttonBack": G + "Button", "personageSprite": G + "Character"}
# The window's places are those of a wider screen: its body is drawn smaller to fit the portrait one.
body = obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 860, 720, 1), collider()]),
        obj("Character", (-319, 0), [sprite("tip_fur", 160, 174, 3, atlas="Characters", sliced=False),
                                     {"type": "UITweenPosition", "from": [-319, 0, 0], "to": [-319, 30, 0],
                                      "duration": 0.5, "style": 0, "enabled": False}]),
        obj("Description", (76, 230), [plain("", 460, 80, 4, size=30),
                                        {"type": "UITweenPosition", "from": [76, 230, 0], "to": [76, 250, 0],
                                         "duration": 0.5, "style": 0, "enabled": False}]),
        obj("Grid", (60, -30), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 200, "cellHeight": 200,
                                 "pivot": 4, "hideInactive": True}]),
        obj("Button", (92, -291), [sprite("GreyBttnSliced", 280, 80, 6),
                                   {"type": "UITweenPosition", "from": [92, -291, 0], "to": [92, -270, 0],
                                    "duration": 0.5, "style": 0, "enabled": False}], [
            obj("Label", (0, 2), [label("", 260, 60, 7, size=30)])]),
    ])
body["scale"] = [0.8, 0.8, 1]
write(f"{out}/AdsGiftWindow.json", window("AdsGiftWindow", gift_fields, 130, [
    body,
    obj("Templates", (0, 0), [], [chest], active=False),
]))

# ---- The HUD's ad icon, at the top of the offer strip (hidden until a video can be offered); a tap
# opens the offer (ButtonManager acts by the object's name) ----

icon = obj("AdsIcon", (300, 450), [
    sprite("AdsIco", 90, 90, 22, atlas="Hud", sliced=False), collider(), {"type": "UIButton", "normalSprite": "AdsIco"},
    {"type": "ButtonManager"}], active=False)
if hud_path:
    hud = json.load(open(hud_path))
    coins = next(c for c in hud["children"] if c["name"] == "CoinsGroup")
    at = place(coins["children"], icon)
    group = hud["children"].index(coins)
    manager = next(c for c in hud["components"] if "adsIcon" in c)
    manager["adsIcon"] = f"@#{group}/{at}"
    write(hud_path, hud)
