"""Writes the premium sale and the building sale windows' templates:
python3 tools/window_templates/offer_sale_windows.py assets/Windows"""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, write

out = sys.argv[1]


def fly_icon():
    return obj("FlyIcon", (0, 0), [sprite("", 60, 60, 80, atlas="", sliced=False), {"type": "CollectedItem"}],
               active=False)


def shell(name, fields, body):
    children = [obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
                obj("Back", (0, 0), [sprite("WindowBg", 680, 820, 2), collider()])] + body + [
        button("CloseButton", (306, 376), 70, 70, 40, "X", look="RedBttnSliced", size=34),
        obj("Templates", (0, 0), [], [fly_icon()], active=False)]
    fields = dict(fields, buyedItem="@Templates/FlyIcon", buyButton="@BuyButton", closeButton="@CloseButton",
                  buyButtonLabel="@BuyButton/Label", buttonSprite="@BuyButton")
    return {"name": name, "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 300}, fields, widget(2000, 3000)], "children": children}


def premium_sale():
    # The character on the left, the main good's name and description on the right, the countdown in
    # days and the buy button below.
    fields = {"type": "PremiumSaleWindow", "titleWindowLabel": "@TitleBar/Title", "persSrite": "@Character",
              "titleDecorLabel": "@Decor/Title", "descriptionDecorLabel": "@Decor/Description",
              "timeLabel": "@Time/Label", "leftTimeLabel": "@Time/Left"}
    body = [
        obj("TitleBar", (0, 360), [sprite("TitleBar", 460, 84, 5)], [obj("Title", (0, 2), [label("", 430, 60, 6, size=38)])]),
        obj("Character", (-150, 60), [{"type": "UITexture", "width": 260, "height": 370, "depth": 4}]),
        obj("Decor", (150, 100), [sprite("SlotBg", 320, 380, 3)], [
            obj("Title", (0, 140), [plain("", 290, 70, 6, size=30, maxLineCount=2)]),
            obj("Description", (0, -30), [plain("", 290, 240, 6, size=22, maxLineCount=8)])]),
        obj("Time", (0, -200), [sprite("TipBack", 420, 60, 10)], [
            obj("Label", (-110, 0), [plain("", 160, 44, 11, size=24, alignment=3)]),
            obj("Left", (90, 0), [plain("", 220, 44, 11, size=28, alignment=1)])]),
        button("BuyButton", (0, -300), 300, 92, 12, "", look="GreenBttnSliced", size=34),
    ]
    return shell("PremiumSaleWindow", fields, body)


def star(name, pos):
    return obj(name, pos, [sprite("Star", 190, 190, 8, atlas="LevelUp", sliced=False)], [
        obj("Label", (0, -6), [label("", 150, 100, 9, size=22, maxLineCount=3)])])


def building_sale():
    # The building's picture across the window, its name, the two stars of further goods at its
    # sides, the description, the countdown and the buy button.
    fields = {"type": "BuildingSaleWindow", "headSrite": "@Picture", "buildingTitleLabel": "@TitleBar/Title",
              "buildingDescription": "@Description", "timeLabel": "@Time/Left", "leftStar": "@LeftStar",
              "rightStar": "@RightStar", "leftStarLabel": "@LeftStar/Label", "rightStarLabel": "@RightStar/Label"}
    body = [
        obj("Picture", (0, 120), [{"type": "UITexture", "width": 635, "height": 400, "depth": 4}]),
        obj("TitleBar", (0, 360), [sprite("TitleBar", 460, 84, 5)], [obj("Title", (0, 2), [label("", 430, 60, 6, size=34)])]),
        star("LeftStar", (-225, 205)),
        star("RightStar", (225, 205)),
        obj("Description", (0, -140), [plain("", 600, 120, 6, size=22, maxLineCount=4)]),
        obj("Time", (0, -230), [sprite("TipBack", 300, 56, 10)], [
            obj("Left", (0, 0), [plain("", 260, 44, 11, size=28)])]),
        button("BuyButton", (0, -320), 300, 92, 12, "", look="GreenBttnSliced", size=34),
    ]
    return shell("BuildingSaleWindow", fields, body)


write(f"{out}/PremiumSaleWindow.json", premium_sale())
write(f"{out}/BuildingSaleWindow.json", building_sale())
