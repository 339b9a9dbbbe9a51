"""Writes the promo window's template: python3 tools/window_templates/promo_window.py assets/Windows"""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, picture, write

out = sys.argv[1]

CARD_W, CARD_H = 164, 236


def card():
    # One good of the pack: its title, picture (pressed: the item's tip) and count; a bonus card
    # also shows the bow, the plus and the star decoration.
    base = "@Templates/Card"
    fields = {"type": "UIPromoItem", "titleLabel": base + "/Title", "countLable": base + "/Count",
              "image": base + "/Picture", "background": base + "/Back", "bow": base + "/Bow",
              "starDecor": base + "/StarDecor", "plus": base + "/Plus", "yellowStar": "@Templates/YellowStar",
              "purpleStar": "@Templates/PurpleStar"}
    stars = obj("StarDecor", (-58, 40), [sprite("RateStar", 30, 30, 34, atlas="Hud", sliced=False)], [
        obj("Star2", (118, -58), [sprite("RateStar", 24, 24, 34, atlas="Hud", sliced=False)])], active=False)
    return obj("Card", (0, 0), [fields, widget(CARD_W, CARD_H, 30)], [
        obj("Back", (0, 0), [sprite("PictureFrame", CARD_W, CARD_H, 30)]),
        obj("Title", (0, 86), [plain("", CARD_W - 16, 50, 33, size=20, maxLineCount=2)]),
        obj("Picture", (0, 6), [picture(120, 120, 32), collider(), {"type": "ClickTipOnCollider"}]),
        obj("Count", (0, -84), [plain("", CARD_W - 20, 44, 34, size=32)]),
        obj("Bow", (0, 126), [sprite("PromoBow", 64, 40, 35, atlas="Hud", sliced=False)], active=False),
        obj("Plus", (62, 96), [sprite("Plus", 40, 40, 35, atlas="Hud", sliced=False)], active=False),
        stars], active=False)


def star(name, color, seed):
    # A twinkle over a currency's picture: a few sparks that fade and take their object with them.
    return obj(name, (0, 0), [{
        "type": "ParticleEmitter", "playOnAwake": True, "looping": False, "duration": 0.2, "rate": 0, "burst": 6,
        "maxParticles": 8, "startLifetime": 1.6, "startSize": 20, "startSpeed": 16, "startColor": color,
        "endAlpha": 0, "direction": [0, 1, 0], "spread": 180, "worldSpace": False, "seed": seed,
        "rendererEnabled": False, "destroyWhenDone": True},
        {"type": "UIParticles", "width": 60, "height": 60, "depth": 33}], active=False)


# The panels' offers and looks: (component, offer id, picture field or None, texts, countdown, tips).
STARS2 = ["star1Description", "star2Description"]
STARS3 = STARS2 + ["star3Description"]
STARS5 = STARS3 + ["star4Description", "star5Description"]
PANELS = [
    ("ValentineWindow", "131", "mainSprite", ["ribbonDescription", "starDescription"], True, False),
    ("DragonWindow", "132", "dragonSprite", ["descriptionLabel"] + STARS2, True, False),
    ("ZerozazuWindow", "133", "zerozazuSprite", ["descriptionLabel"] + STARS3, True, False),
    ("NewYearChestWindow", "134", None, ["subTitleLabel", "descriptionLabel"], True, True),
    ("MarlouWindow", "135", "marlouSprite", ["descriptionLabel"] + STARS5, False, False),
    ("SpringChestWindow", "136", "chestSprite", ["descriptionLabel"], True, True),
    ("CaracalWindow", "137", "catSprite", ["descriptionLabel", "starDescription"], True, False),
    ("SalePigWindow", "161", "giftSprite", ["additionalDescription", "descriptionLabel"], False, False),
    ("SaleSheepWindow", "162", "giftSprite", ["additionalDescription", "descriptionLabel"], False, False),
]


def panel(kind, offer, picture_field, texts, countdown, tips):
    # Its own backing over the window's hit area (536 x 441 about (0, 47)), the picture on the left,
    # the texts on the right, the countdown below them; the chests name their chest and show three
    # goods with their tips.
    base = "@MainWin/UniqueWindows/" + kind
    fields = {"type": kind, "actionId": offer, "titleLabel": base + "/TitleBar/Title"}
    children = [
        obj("Back", (0, 47), [sprite("WindowBg", 560, 460, 20)]),
        obj("TitleBar", (0, 262), [sprite("TitleBar", 420, 70, 21)],
            [obj("Title", (0, 2), [label("", 390, 52, 22, size=32)])]),
    ]
    right = -110 if picture_field else 0
    if picture_field:
        fields[picture_field] = base + "/Picture"
        children.append(obj("Picture", (-130, 40), [{"type": "UITexture", "width": 240, "height": 360, "depth": 23}]))
    x, w = (130, 260) if picture_field else (0, 480)
    y = 190
    if tips:
        fields["chestName"] = base + "/ChestName"
        children.append(obj("ChestName", (x, y), [label("", w, 40, 24, size=26)]))
        y -= 46
    for name in texts:
        lines = 3 if name == "descriptionLabel" else 2
        h = 30 * lines
        fields[name] = base + "/" + name
        children.append(obj(name, (x, y - h / 2 + 15), [plain("", w, h, 24, size=20, maxLineCount=lines)]))
        y -= h + 8
    if tips:
        fields["clickTip"] = []
        for i in range(3):
            tip = f"Tip{i + 1}"
            fields["clickTip"].append(base + "/" + tip)
            children.append(obj(tip, (x - 90 + 90 * i, -72), [sprite("", 76, 76, 25, atlas="", sliced=False), collider(),
                                                              {"type": "ClickTipOnCollider"}]))
    if countdown:
        fields["timerTitle"] = base + "/Time/Label"
        fields["timer"] = base + "/Time/Left"
        children.append(obj("Time", (x if picture_field else 0, -140), [sprite("TipBack", 280, 50, 24)], [
            obj("Label", (-72, 0), [plain("", 110, 40, 25, size=22, alignment=3)]),
            obj("Left", (62, 0), [plain("", 130, 40, 25, size=24, alignment=1)])]))
    return obj(kind, (0, 0), [fields], children, active=False)


def promo_window():
    fields = {"type": "PromoWindow", "grid": "@MainWin/Content/Items", "uniqueWindowRoot": "@MainWin/UniqueWindows",
              "deactivate": ["@MainWin/Content"], "backColl": "@MainWin/Back", "mainWin": "@MainWin",
              "buyedItem": "@Templates/FlyIcon", "itemsGrid": "@MainWin/Content/Items",
              "itemsTemplate": "@Templates/Card", "leftTimeLabel": "@MainWin/Content/Time/Left",
              "titleLabel": "@MainWin/Content/TitleBar/Title", "descriptionLabel": "@MainWin/Content/Description",
              "timeLabel": "@MainWin/Content/Time/Label", "buyButtonLabel": "@MainWin/BuyButton/Label",
              "buyButton": "@MainWin/BuyButton", "closeButton": "@MainWin/CloseButton",
              "actionBacking": "@MainWin/Content/ActionBacking"}
    content = obj("Content", (0, 0), [], [
        obj("TitleBar", (0, 318), [sprite("TitleBar", 460, 84, 5)],
            [obj("Title", (0, 2), [label("", 430, 60, 6, size=38)])]),
        obj("Description", (0, 226), [plain("", 620, 80, 6, size=24, maxLineCount=2)]),
        obj("ActionBacking", (0, 30), [sprite("SlotBg", 712, 276, 10)]),
        obj("Items", (0, 30), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 172, "cellHeight": 250,
                                "pivot": 4}]),
        obj("Time", (0, -158), [sprite("TipBack", 380, 56, 10)], [
            obj("Label", (-80, 0), [plain("", 180, 44, 11, size=24, alignment=3)]),
            obj("Left", (96, 0), [plain("", 150, 44, 11, size=28, alignment=1)])]),
    ])
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        obj("MainWin", (0, 0), [], [
            # The backing takes the swipes; a hosted panel shrinks its hit area to the panel's own.
            obj("Back", (0, 0), [sprite("MainFrameInterBacking", 716, 780, 2, atlas="Hud", sliced=False),
                                 collider(), {"type": "PromoDrag"}]),
            content,
            # The character panels, each for the offer id its template gives; a hosted panel
            # takes the place of the content, the buy button stays.
            obj("UniqueWindows", (0, 0), [], [panel(*p) for p in PANELS]),
            button("BuyButton", (0, -262), 300, 92, 12, "", look="GreenBttnSliced", size=34),
            button("CloseButton", (318, 352), 70, 70, 40, "X", look="RedBttnSliced", size=34),
        ]),
        obj("Templates", (0, 0), [], [card(), star("YellowStar", [1.0, 1.0, 0.78, 1.0], 31),
                                      star("PurpleStar", [0.86, 0.56, 1.0, 1.0], 32),
                                      obj("FlyIcon", (0, 0), [sprite("", 60, 60, 80, atlas="", sliced=False),
                                                              {"type": "CollectedItem"}], active=False)],
            active=False),
    ]
    return {"name": "PromoWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 300}, fields, widget(2000, 3000)],
            "children": children}


write(f"{out}/PromoWindow.json", promo_window())
