"""Writes the production and recipe window templates:
python3 tools/window_templates/production_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# ---- ProductionWindow ----
item = obj("ItemTemplate", (0, 0), [
    {"type": "ProductionItem", "shine": "@ItemTemplate/Shine", "arrow": "@ItemTemplate/Arrow",
     "_lock": "@ItemTemplate/Lock", "lockLevelLabel": "@ItemTemplate/Lock/Level", "titleLabel": "@ItemTemplate/Title",
     "countLabel": "@ItemTemplate/Count", "itemSprite": "@ItemTemplate/Sprite",
     "cloneOnDrag": True, "restriction": 2, "surfaceTag": "DropArea"},
    # A sideways drag scrolls the list; an upward one takes a copy of the recipe out of it.
    {"type": "UIDragScrollView"},
    # Its taps land on the whole item above its foot (pivot 7: bottom).
    {"type": "UIWidget", "width": 100, "height": 95, "depth": 20, "pivot": 7}, collider()], [
    obj("Shine", (0, 55), [sprite("YellowBttnSliced", 86, 86, 19, color="#FFFFFF88")], active=False),
    obj("Back", (0, 55), [sprite("PictureFrame", 78, 78, 20)]),
    obj("Sprite", (0, 55), [picture(60, 60, 21)]),
    obj("Count", (28, 30), [plain("", 50, 24, 22, size=18)]),
    obj("Title", (0, 7), [plain("", 92, 22, 22, size=15)]),
    obj("Lock", (0, 55), [sprite("GreyBttnSliced", 40, 40, 23)], [obj("Level", (0, 0), [label("", 36, 28, 24, size=18)])],
        active=False),
    obj("Arrow", (0, 110), [label("v", 40, 40, 24, size=36, color="#F5AA1EFF")], active=False),
], active=False)

QUEUE = "@Body/QueueAnchor/Queue"

def slot(n, x, y):
    return obj(str(n), (x, y), [
        {"type": "ProductionQueueItem", "itemSprite": f"{QUEUE}/{n}/Item", "background": f"{QUEUE}/{n}/Background",
         "priceObject": f"{QUEUE}/{n}/Price", "priceLabel": f"{QUEUE}/{n}/Price/Label",
         "button": f"{QUEUE}/{n}/Button", "glow": f"{QUEUE}/{n}/Glow"}], [
        obj("Glow", (0, 0), [sprite("YellowBttnSliced", 88, 88, 9, color="#FFFFFF88")], active=False),
        obj("Frame", (0, 0), [sprite("PictureFrame", 80, 80, 10)]),
        obj("Background", (0, 4), [sprite("Plus", 48, 48, 11, atlas="Hud", sliced=False)]),
        obj("Item", (0, 0), [picture(55, 55, 12)]),
        obj("Price", (0, -30), [sprite("GreenBttnSliced", 64, 26, 13)], [
            obj("Label", (8, 0), [label("", 40, 22, 14, size=18)]),
            obj("Gem", (-18, 0), [goods("5", 20, 20, 14)])]),
        obj("Button", (0, 0), [widget(80, 80, 15), collider(), {"type": "UIButton"}]),
    ])

tip_element = obj("TipElementTemplate", (0, 0), [{"type": "ClickTipRecipeTip"}, widget(200, 25, 52), collider()], [
    obj("Sprite", (-70, 0), [picture(24, 24, 53)]),
    obj("Label", (20, 0), [plain("", 150, 24, 53, size=18, encoding=True, alignment=1)]),
], active=False)

# Hidden until a recipe is pressed.
tip = obj("RecipeTip", (0, 0), [dict(widget(10, 10, 50), color="#FFFFFF00")], [
    obj("Back", (0, 0), [sprite("WindowBg", 220, 100, 50)]),
    obj("Title", (0, 30), [plain("", 200, 28, 51, size=20)]),
    obj("TimeRow", (0, -30), [], [obj("Time", (0, 0), [plain("", 200, 24, 51, size=18)])]),
    obj("Notification", (0, 0), [plain("", 200, 40, 51, size=18)], active=False),
    obj("Grid", (0, 8), [{"type": "UIGrid", "arrangement": 1, "sorting": 1, "cellWidth": 200, "cellHeight": 25}]),
])

# The device-class layout (ChooseWindowScale) puts the title, the item grid, the queue, the timer,
# the two buttons and the description at fixed local places, and enlarges the queue, the two
# buttons and the description on small screens. Each of them therefore hangs from an anchor of its
# own here, and the enlarged ones carry their content at an offset inside them: the offset grows
# with the element, which is what puts both layouts on the one panel. The panel hangs at the top of the
# screen, so the building, framed below the middle of the screen, stays in view under it; the
# arrow's far end lies over the building.
queue = obj("QueueAnchor", (-10, 135), [], [
    obj("Queue", (0, -192), [], [slot(1, 0, -38), slot(2, 100, -38), slot(3, 200, -38),
                                 obj("TimeLabel", (57.5, -94.5), [plain("", 220, 30, 3, size=24)])])])
speed_up = obj("SpeedUpAnchor", (-868.7, 6.6), [], [
    obj("SpeedUp", (-112.1, -243.32), [], [
        obj("Button", (810.8, 36.7), [sprite("GreenBttnSliced", 150, 60, 5), collider(),
                                      {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
            obj("Gem", (-20, 2), [goods("5", 32, 32, 6)]),
            obj("Price", (18, 2), [label("", 40, 40, 6, size=26)])])])])
body = obj("Body", (0, 317), [], [
    obj("Background", (0, -40), [sprite("WindowBg", 680, 560, 1), collider()]),
    obj("TitleAnchor", (0, 85), [], [
        obj("Title", (0, 59.31), [label("", 380, 48, 3, size=28)], [obj("TitleBar", (0, 0), [sprite("TitleBar", 420, 60, 2)])])]),
    obj("DescriptionAnchor", (-193.5, 542.4), [], [
        obj("DescriptionBox", (19.66, -67.4), [], [
            obj("Description", (13.8, -607), [plain("", 200, 26, 3, size=16, alignment=1)])])]),
    # The list: a clipped, sideways scrolling view (its region set by the layout) over the grid; five
    # items fit in it side by side.
    obj("Items", (0, 0), [], [
        obj("Clip", (0, 0), [{"type": "UIPanel", "depth": 115, "clipping": 1, "clipCenter": [0, -118],
                              "clipSize": [466, 626]},
                             {"type": "UIScrollView", "movement": 0, "dragEffect": 2},
                             # Springs the list to the recipe a quest's help points at.
                             {"type": "UISpringPanel", "strength": 8, "enabled": False}], [
            obj("Grid", (-175, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 90, "cellHeight": 95}])])]),
    queue,
    speed_up,
    obj("UpgradeAnchor", (172.8, 28.3), [], [
        obj("Upgrade", (0, -303.7), [], [
            button("UpgradeButton", (-132.8, 10.4), 200, 60, 5, "", look="YellowBttnSliced",
                   children=[obj("Particles", (0, 0), [sprite("YellowBttnSliced", 220, 76, 4, color="#FFFFFF66")],
                                 active=False)],
                   # It pulses while it shines (a quest's help asks for the upgrade).
                   extra=[{"type": "UITweenScale", "from": [1, 1, 1], "to": [1.08, 1.08, 1], "duration": 0.6,
                           "style": 2, "enabled": False}])])]),
    obj("DescriptionPanel", (-190, -150), [], [obj("Icon", (-110, 0), [picture(30, 30, 3)]),
                                              obj("Label", (20, 0), [plain("", 240, 26, 3, size=16)])], active=False),
])
prod = {"type": "ProductionWindow", "grid": "@Body/Items/Clip/Grid", "scrollView": "@Body/Items/Clip",
        "productionItem": "@ItemTemplate", "recipeTipElement": "@TipElementTemplate",
        "timeLabel": "@Body/QueueAnchor/Queue/TimeLabel",
        "buildingTitle": "@Body/TitleAnchor/Title", "buildingDescription": "@Body/DescriptionAnchor/DescriptionBox/Description",
        "speedUpButton": "@Body/SpeedUpAnchor/SpeedUp/Button", "speedPriceLabel": "@Body/SpeedUpAnchor/SpeedUp/Button/Price",
        "arrow": "@PointerArrow", "lookArrowTarget": "@LookTarget",
        "queueElements": ["@Body/QueueAnchor/Queue/1", "@Body/QueueAnchor/Queue/2", "@Body/QueueAnchor/Queue/3"],
        "recipeTip": "@RecipeTip",
        "recipeTipGrid": "@RecipeTip/Grid", "recipeTipBack": "@RecipeTip/Back", "recipeTipTitle": "@RecipeTip/Title",
        "recipeTipTime": "@RecipeTip/TimeRow/Time", "recipeTipNotification": "@RecipeTip/Notification",
        "upgradeButton": "@Body/UpgradeAnchor/Upgrade/UpgradeButton", "upgradeButtonLabel": "@Body/UpgradeAnchor/Upgrade/UpgradeButton/Label",
        "upgradeButtonParticles": "@Body/UpgradeAnchor/Upgrade/UpgradeButton/Particles", "dropArea": "@",
        "description": "@Body/DescriptionPanel", "descriptionLabel": "@Body/DescriptionPanel/Label",
        "descriptionIcon": "@Body/DescriptionPanel/Icon", "delta": [0.15, 0.1],
        "elementsScaledByInch": ["@Body/QueueAnchor/Queue", "@Body/UpgradeAnchor/Upgrade",
                                 "@Body/SpeedUpAnchor/SpeedUp", "@Body/DescriptionAnchor/DescriptionBox"]}
# The building stands a tenth of the screen's height below its middle once the camera framed it.
# The window's own shade around the panel is the drop area: a recipe dropped beside the panel (on
# the building) is queued, and a tap there closes the window.
write(f"{out}/ProductionWindow.json", window("ProductionWindow", prod, 110, [
    body,
    obj("LookTarget", (0, -256), []),
    obj("PointerArrow", (0, 0), [label(">", 50, 50, 40, size=44, color="#F5AA1EFF")], active=False),
    tip, item, tip_element,
]))

# ---- RecipeWindow ----
row = obj("RowTemplate", (0, 0), [
    {"type": "ProductionItemRecipe", "buyButton": "@RowTemplate/Buy", "buyButton2": "@RowTemplate/BuyEnergy",
     "priceLabel": "@RowTemplate/Buy/Price", "plusSprite": "@RowTemplate/Plus", "backSprite": "@RowTemplate/Warning",
     "titleLabel": "@RowTemplate/Title", "haveNeedCountLabel": "@RowTemplate/Count",
     "itemSprite": "@RowTemplate/Sprite", "buyButtonLabel": "@RowTemplate/Buy/Caption",
     "buyButtonLabel2": "@RowTemplate/BuyEnergy/Label", "searchButton": "@RowTemplate/Search"},
    widget(160, 230, 12), collider()], [
    obj("Warning", (0, 10), [sprite("RedBttnSliced", 150, 200, 11)], active=False),
    obj("Frame", (0, 40), [sprite("PictureFrame", 120, 120, 12)]),
    obj("Sprite", (0, 40), [picture(92, 92, 13)]),
    obj("Title", (0, -35), [plain("", 150, 26, 13, size=18)]),
    obj("Count", (0, -62), [label("", 150, 30, 13, size=22)]),
    obj("Buy", (0, -100), [sprite("GreenBttnSliced", 130, 52, 13), collider(),
                           {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
        obj("Caption", (0, 11), [label("", 120, 22, 14, size=16)]),
        obj("Price", (14, -10), [label("", 60, 26, 14, size=18)]),
        obj("Gem", (-24, -10), [goods("5", 20, 20, 14)])], active=False),
    obj("BuyEnergy", (0, -100), [sprite("YellowBttnSliced", 130, 52, 13), collider(),
                                 {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
        [obj("Label", (0, 0), [label("", 120, 36, 14, size=20)])], active=False),
    # Where the item comes from.
    obj("Search", (52, 90), [sprite("YellowBttnSliced", 34, 34, 14), collider(),
                             {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
        [obj("Label", (0, 1), [label("?", 30, 30, 15, size=22)])]),
    obj("Plus", (82, 40), [sprite("PlusSign", 30, 30, 12, atlas="Hud", sliced=False, color="#00000000")],
        [obj("Label", (0, 0), [label("+", 30, 40, 13, size=34, color=BROWN, effect=0)])]),
], active=False)

def need_line(name, sid, x):
    return obj(sid, (x, 0), [widget(150, 60, 12), collider()], [
        obj("Icon", (-40, 0), [goods(sid, 44, 44, 13)]),
        obj("Need", (20, 0), [label("", 80, 36, 13, size=24)]),
        obj("Buy", (60, 0), [sprite("GreenBttnSliced", 36, 36, 13)], [obj("Label", (0, 0), [label("+", 30, 30, 14)])],
            active=False)], active=False)

recipe = {"type": "RecipeWindow", "grid": "@RecipeBackParent/Grid", "needObject": "@NeedPanel",
          "productionItem": "@RowTemplate", "furry": "@NeedPanel/164", "furryNeedLabel": "@NeedPanel/164/Need",
          "furryBuyBttn": "@NeedPanel/164/Buy", "honey": "@NeedPanel/2", "honeyNeedLabel": "@NeedPanel/2/Need",
          "honeyBuyBttn": "@NeedPanel/2/Buy", "coin": "@NeedPanel/3", "coinNeedLabel": "@NeedPanel/3/Need",
          "coinsBuyBttn": "@NeedPanel/3/Buy", "timeLabel": "@Time", "outMaterialTitleLabel": "@Title",
          "productButton": "@ProductButton", "productLabelButton": "@ProductButton/Label", "bodySprite": "@Body",
          "mainBackground": "@MainBackground", "recipeBackground": "@RecipeBackParent/RecipeBackground",
          "closeButton": "@Close"}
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
    # Beside the title, inside the screen (the body is wider than a narrow screen).
    obj("Close", (290, 180), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
    row,
]))
