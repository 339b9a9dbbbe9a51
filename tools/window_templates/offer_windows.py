"""Writes the big sale and the cross-promotion reward windows' templates:
python3 tools/window_templates/offer_windows.py assets/Windows"""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, picture, write

out = sys.argv[1]

CARD_W, CARD_H = 300, 224


def fly_icon():
    return obj("FlyIcon", (0, 0), [sprite("", 60, 60, 80, atlas="", sliced=False), {"type": "CollectedItem"}],
               active=False)


def star(name, colour, seed):
    # One burst of sparkles over the picture, drawn among the card's widgets, that goes once its last
    # sparkle died.
    return obj(name, (0, 0), [{"type": "ParticleEmitter", "playOnAwake": True, "looping": False, "duration": 0.5,
                               "rate": 0, "burst": 12, "maxParticles": 16, "startLifetime": 0.9, "startSize": 9,
                               "startSpeed": 70, "startColor": colour, "endAlpha": 0, "direction": [0, 1, 0],
                               "spread": 180, "worldSpace": False, "destroyWhenDone": True, "seed": seed,
                               "rendererEnabled": False},
                              {"type": "UIParticles", "width": 120, "height": 120, "depth": 33}], active=False)


def bigsale_card():
    # One pack: the good's picture (pressed: its tip) with its count, the old price, and the buy
    # button with the store's price. The currency packs sparkle from the stars.
    base = "@Templates/Card"
    fields = {"type": "BigsaleItem", "buyPriceLabel": base + "/Buy/Label", "oldPriceLabel": base + "/OldPrice",
              "countLabel": base + "/Count", "itemSprite": base + "/Picture", "buttonSprite": base + "/Buy",
              "buyButton": base + "/Buy", "yellowStar": base + "/Stars/Yellow", "purpleStar": base + "/Stars/Purple"}
    return obj("Card", (0, 0), [fields, widget(CARD_W, CARD_H, 30)], [
        obj("Back", (0, 0), [sprite("PictureFrame", CARD_W - 8, CARD_H - 8, 30)]),
        obj("Picture", (-70, 16), [picture(126, 125, 32), collider(), {"type": "ClickTipOnCollider"}]),
        obj("Count", (-70, -80), [plain("", 130, 44, 34, size=30)]),
        obj("OldPrice", (72, 56), [plain("", 140, 40, 34, size=22)]),
        button("Buy", (72, -20), 140, 76, 36, "", look="GreenBttnSliced", size=26),
        obj("Stars", (0, 0), [], [star("Yellow", [1.0, 0.9, 0.3, 1.0], 103), star("Purple", [0.8, 0.45, 1.0, 1.0], 106)],
            active=False),
    ], active=False)


def bigsale_window():
    # The title, the character at the upper left (the code places it by its picture), the countdown
    # at the upper right and the packs in two columns below.
    fields = {"type": "BigsaleWindow", "grid": "@Items", "titleLabel": "@TitleBar/Title",
              "timerTitleLabel": "@Timer/Title", "timerLabel": "@Timer/Left", "bigsaleTemplate": "@Templates/Card",
              "characterSprite": "@Hero/Character", "closeButton": "@CloseButton"}
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        obj("Back", (0, -20), [sprite("WindowBg", 680, 980, 2), collider()]),
        obj("TitleBar", (0, 440), [sprite("TitleBar", 460, 84, 5)],
            [obj("Title", (0, 2), [label("", 430, 60, 6, size=36)])]),
        obj("Hero", (150, 200), [], [obj("Character", (0, 0), [{"type": "UITexture", "width": 240, "height": 330,
                                                                  "depth": 4}])]),
        obj("Timer", (170, 250), [sprite("TipBack", 300, 110, 10)], [
            obj("Title", (0, 24), [plain("", 260, 40, 11, size=24)]),
            obj("Left", (0, -22), [plain("", 260, 44, 11, size=30)])]),
        obj("Items", (0, -200), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 2, "cellWidth": 316,
                                  "cellHeight": 236, "pivot": 4}]),
        button("CloseButton", (306, 446), 70, 70, 40, "X", look="RedBttnSliced", size=34),
        obj("Templates", (0, 0), [], [bigsale_card()], active=False),
    ]
    return {"name": "BigsaleWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 300}, fields, widget(2000, 3000)], "children": children}


def cross_promo_window():
    # The other game's picture across the window, its title and description, the reward with its
    # count, the countdown and the go button.
    fields = {"type": "CrossPromoRewardWindow", "title": "@TitleBar/Title", "description": "@Description",
              "leftTimeDescription": "@Time/Label", "leftTimeLabel": "@Time/Left", "leftTimePanel": "@Time",
              "goButtonLabel": "@GoButton/Label", "goButton": "@GoButton", "buyedItem": "@Templates/FlyIcon",
              "rewardSprite": "@Reward/Icon", "backSprite": "@Picture", "rewardCount": "@Reward/Count",
              "closeButton": "@CloseButton"}
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        obj("Back", (0, 0), [sprite("WindowBg", 680, 860, 2), collider()]),
        obj("TitleBar", (0, 390), [sprite("TitleBar", 460, 84, 5)],
            [obj("Title", (0, 2), [label("", 430, 60, 6, size=34)])]),
        obj("Picture", (0, 150), [{"type": "UITexture", "width": 600, "height": 360, "depth": 4}]),
        obj("Description", (0, -90), [plain("", 600, 100, 6, size=24, maxLineCount=3)]),
        obj("Reward", (0, -196), [sprite("SlotBg", 300, 110, 8)], [
            obj("Icon", (-70, 0), [picture(90, 90, 9)]),
            obj("Count", (50, 0), [plain("", 140, 60, 10, size=40)])]),
        obj("Time", (0, -284), [sprite("TipBack", 420, 56, 10)], [
            obj("Label", (-90, 0), [plain("", 200, 44, 11, size=24, alignment=3)]),
            obj("Left", (124, 0), [plain("", 200, 44, 11, size=28, alignment=1)])]),
        button("GoButton", (0, -366), 300, 92, 12, "", look="GreenBttnSliced", size=34),
        button("CloseButton", (306, 396), 70, 70, 40, "X", look="RedBttnSliced", size=34),
        obj("Templates", (0, 0), [], [fly_icon()], active=False),
    ]
    return {"name": "CrossPromoRewardWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 300}, fields, widget(2000, 3000)], "children": children}


write(f"{out}/BigsaleWindow.json", bigsale_window())
write(f"{out}/CrossPromoRewardWindow.json", cross_promo_window())
