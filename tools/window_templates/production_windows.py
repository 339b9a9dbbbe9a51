"""Writes the production and recipe window templates:
python3 tools/window_templates/production_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]
BROWN = "#5F3704FF"

def plain(text, w, h, depth, size=22, color=BROWN, **kw):
    return label(text, w, h, depth, size=size, color=color, effect=0, **kw)

def picture(w, h, depth):
    return sprite("", w, h, depth, atlas="", sliced=False)

# ---- ProductionWindow ----
item = obj("ItemTemplate", (0, 0), [
    {"type": "ProductionItem", "shine": "@ItemTemplate/Shine", "arrow": "@ItemTemplate/Arrow",
     "_lock": "@ItemTemplate/Lock", "lockLevelLabel": "@ItemTemplate/Lock/Level", "titleLabel": "@ItemTemplate/Title",
     "countLabel": "@ItemTemplate/Count", "itemSprite": "@ItemTemplate/Sprite",
     "cloneOnDrag": True, "restriction": 0, "surfaceTag": "DropArea"},
    widget(116, 150, 20), collider()], [
    obj("Shine", (0, 10), [sprite("YellowBttnSliced", 120, 120, 19, color="#FFFFFF88")], active=False),
    obj("Back", (0, 10), [sprite("PictureFrame", 110, 110, 20)]),
    obj("Sprite", (0, 10), [picture(70, 70, 21)]),
    obj("Count", (30, -25), [plain("", 60, 26, 22, size=20)]),
    obj("Title", (0, -62), [plain("", 116, 26, 22, size=18)]),
    obj("Lock", (0, 10), [sprite("GreyBttnSliced", 44, 44, 23)], [obj("Level", (0, 0), [label("", 40, 30, 24, size=20)])],
        active=False),
    obj("Arrow", (0, 80), [label("v", 40, 40, 24, size=36, color="#F5AA1EFF")], active=False),
], active=False)

def slot(n, x):
    return obj(str(n), (x, 0), [
        {"type": "ProductionQueueItem", "itemSprite": f"@Queue/{n}/Item", "background": f"@Queue/{n}/Background",
         "priceObject": f"@Queue/{n}/Price", "priceLabel": f"@Queue/{n}/Price/Label", "button": f"@Queue/{n}/Button",
         "glow": f"@Queue/{n}/Glow"}], [
        obj("Glow", (0, 0), [sprite("YellowBttnSliced", 104, 104, 9, color="#FFFFFF88")], active=False),
        obj("Frame", (0, 0), [sprite("PictureFrame", 96, 96, 10)]),
        obj("Background", (0, 0), [sprite("Plus", 60, 60, 11, atlas="", sliced=False)]),
        obj("Item", (0, 0), [picture(55, 55, 12)]),
        obj("Price", (0, -38), [sprite("GreenBttnSliced", 70, 30, 13)], [
            obj("Label", (8, 0), [label("", 50, 26, 14, size=20)]),
            obj("Gem", (-22, 0), [sprite("5", 22, 22, 14, atlas="", sliced=False)])]),
        obj("Button", (0, 0), [widget(96, 96, 15), collider(), {"type": "UIButton"}]),
    ])

tip_element = obj("TipElementTemplate", (0, 0), [{"type": "ClickTipRecipeTip"}, widget(200, 25, 52), collider()], [
    obj("Sprite", (-70, 0), [picture(24, 24, 53)]),
    obj("Label", (20, 0), [plain("", 150, 24, 53, size=18, encoding=True, alignment=1)]),
], active=False)

tip = obj("RecipeTip", (0, 0), [widget(10, 10, 50)], [
    obj("Back", (0, 0), [sprite("WindowBg", 220, 100, 50)]),
    obj("Title", (0, 30), [plain("", 200, 28, 51, size=20)]),
    obj("TimeRow", (0, -30), [], [obj("Time", (0, 0), [plain("", 200, 24, 51, size=18)])]),
    obj("Notification", (0, 0), [plain("", 200, 40, 51, size=18)], active=False),
    obj("Grid", (0, 8), [{"type": "UIGrid", "arrangement": 1, "sorting": 1, "cellWidth": 200, "cellHeight": 25}]),
])

prod = {"type": "ProductionWindow", "grid": "@Items/Grid", "scrollView": "@Items", "productionItem": "@ItemTemplate",
        "recipeTipElement": "@TipElementTemplate", "timeLabel": "@TimeLabel", "buildingTitle": "@Title",
        "buildingDescription": "@Description", "speedUpButton": "@SpeedUpButton",
        "speedPriceLabel": "@SpeedUpButton/Price", "arrow": "@PointerArrow", "lookArrowTarget": "@LookTarget",
        "queueElements": ["@Queue/1", "@Queue/2", "@Queue/3"], "recipeTip": "@RecipeTip",
        "recipeTipGrid": "@RecipeTip/Grid", "recipeTipBack": "@RecipeTip/Back", "recipeTipTitle": "@RecipeTip/Title",
        "recipeTipTime": "@RecipeTip/TimeRow/Time", "recipeTipNotification": "@RecipeTip/Notification",
        "upgradeButton": "@UpgradeButton", "upgradeButtonLabel": "@UpgradeButton/Label",
        "upgradeButtonParticles": "@UpgradeButton/Particles", "dropArea": "@DropArea",
        "description": "@DescriptionPanel", "descriptionLabel": "@DescriptionPanel/Label",
        "descriptionIcon": "@DescriptionPanel/Icon", "delta": [0.15, 0.1],
        "elementsScaledByInch": ["@Queue", "@UpgradeButton", "@SpeedUpButton", "@Items"]}
write(f"{out}/ProductionWindow.json", window("ProductionWindow", prod, 110, [
    obj("DropArea", (0, 420), [widget(720, 420, 1), collider()]),
    obj("Background", (0, -300), [sprite("WindowBg", 680, 560, 1), collider()]),
    obj("TitleBar", (0, -40), [sprite("TitleBar", 420, 60, 2)]),
    obj("Title", (0, -40), [label("", 380, 48, 3, size=28)]),
    obj("Description", (0, -90), [plain("", 600, 30, 3, size=20)]),
    obj("Items", (0, -190), [], [obj("Grid", (-175, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 125,
                                                          "cellHeight": 150}])]),
    obj("Queue", (0, -350), [], [slot(1, -130), slot(2, 0), slot(3, 130)]),
    obj("TimeLabel", (-150, -450), [plain("", 220, 36, 3, size=26)]),
    obj("SpeedUpButton", (90, -450), [sprite("GreenBttnSliced", 200, 64, 5), collider(),
                                      {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
        obj("Label", (-24, 2), [label("", 130, 44, 6, size=22)]),
        obj("Gem", (56, 2), [sprite("5", 34, 34, 6, atlas="", sliced=False)]),
        obj("Price", (84, 2), [label("", 30, 40, 6, size=24)])]),
    button("UpgradeButton", (0, -530), 240, 64, 5, "", look="YellowBttnSliced",
           children=[obj("Particles", (0, 0), [sprite("YellowBttnSliced", 260, 80, 4, color="#FFFFFF66")], active=False)]),
    obj("DescriptionPanel", (0, -130), [], [obj("Icon", (-220, 0), [picture(40, 40, 3)]),
                                           obj("Label", (20, 0), [plain("", 420, 30, 3, size=18)])], active=False),
    obj("LookTarget", (0, 250), []),
    obj("PointerArrow", (0, 0), [label(">", 50, 50, 40, size=44, color="#F5AA1EFF")], active=False),
    tip, item, tip_element,
]))

# ---- RecipeWindow ----
row = obj("RowTemplate", (0, 0), [
    {"type": "ProductionItemRecipe", "buyButton": "@RowTemplate/Buy", "buyButton2": "@RowTemplate/BuyEnergy",
     "priceLabel": "@RowTemplate/Buy/Price", "plusSprite": "@RowTemplate/Plus", "backSprite": "@RowTemplate/Warning",
     "titleLabel": "@RowTemplate/Title", "haveNeedCountLabel": "@RowTemplate/Count",
     "itemSprite": "@RowTemplate/Sprite"}, widget(160, 230, 12)], [
    obj("Warning", (0, 10), [sprite("RedBttnSliced", 150, 200, 11)], active=False),
    obj("Frame", (0, 40), [sprite("PictureFrame", 120, 120, 12)]),
    obj("Sprite", (0, 40), [picture(92, 92, 13)]),
    obj("Title", (0, -35), [plain("", 150, 26, 13, size=18)]),
    obj("Count", (0, -62), [label("", 150, 30, 13, size=22)]),
    obj("Buy", (0, -100), [sprite("GreenBttnSliced", 130, 44, 13), collider(),
                           {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
        obj("Price", (14, 0), [label("", 60, 36, 14, size=20)]),
        obj("Gem", (-30, 0), [sprite("5", 26, 26, 14, atlas="", sliced=False)])], active=False),
    obj("BuyEnergy", (0, -100), [sprite("YellowBttnSliced", 130, 44, 13), collider(),
                                 {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
        [obj("Label", (0, 0), [label("+", 60, 36, 14, size=24)])], active=False),
    obj("Plus", (82, 40), [label("+", 30, 40, 13, size=34, color=BROWN, effect=0)]),
], active=False)

def need_line(name, sid, x):
    return obj(sid, (x, 0), [widget(150, 60, 12), collider()], [
        obj("Icon", (-40, 0), [sprite(sid, 44, 44, 13, atlas="", sliced=False)]),
        obj("Need", (20, 0), [label("", 80, 36, 13, size=24)]),
        obj("Buy", (60, 0), [sprite("GreenBttnSliced", 36, 36, 13)], [obj("Label", (0, 0), [label("+", 30, 30, 14)])],
            active=False)], active=False)

recipe = {"type": "RecipeWindow", "grid": "@RecipeBackParent/Grid", "needObject": "@NeedPanel",
          "productionItem": "@RowTemplate", "furry": "@NeedPanel/164", "furryNeedLabel": "@NeedPanel/164/Need",
          "furryBuyBttn": "@NeedPanel/164/Buy", "honey": "@NeedPanel/2", "honeyNeedLabel": "@NeedPanel/2/Need",
          "honeyBuyBttn": "@NeedPanel/2/Buy", "coin": "@NeedPanel/3", "coinNeedLabel": "@NeedPanel/3/Need",
          "coinsBuyBttn": "@NeedPanel/3/Buy", "timeLabel": "@Time", "outMaterialTitleLabel": "@Title",
          "productButton": "@ProductButton", "productLabelButton": "@ProductButton/Label", "bodySprite": "@Body",
          "mainBackground": "@MainBackground", "recipeBackground": "@RecipeBackParent/RecipeBackground"}
write(f"{out}/RecipeWindow.json", window("RecipeWindow", recipe, 130, [
    obj("Body", (0, 0), [sprite("WindowBg", 810, 346, 1), collider()]),
    obj("MainBackground", (0, -10), [sprite("PictureFrame", 746, 267, 2)]),
    obj("TitleBar", (0, 180), [sprite("TitleBar", 420, 60, 3)]),
    obj("Title", (0, 180), [label("", 380, 48, 4, size=28)]),
    obj("Time", (0, 130), [plain("", 300, 32, 4, size=22)]),
    obj("NeedPanel", (0, 90), [], [need_line("furry", "164", -200), need_line("honey", "2", 0),
                                   need_line("coin", "3", 200)], active=False),
    obj("RecipeBackParent", (0, -38), [], [
        obj("RecipeBackground", (0, 0), [sprite("PictureFrame", 700, 240, 3)]),
        obj("Grid", (-170, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 170, "cellHeight": 230}])]),
    button("ProductButton", (0, -200), 240, 64, 5, "", look="GreenBttnSliced"),
    row,
]))
