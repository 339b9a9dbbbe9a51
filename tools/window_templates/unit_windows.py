"""Writes the instant producer and feeder window templates:
python3 tools/window_templates/unit_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# ---- InstantaneousWindow ----
P = "ItemTemplate/"
item = obj("ItemTemplate", (0, 0), [
    {"type": "InstantaneousItem", "shine": "@" + P + "Shine", "arrow": "@" + P + "Arrow", "backing": "@" + P + "Back",
     "_lock": "@" + P + "Lock", "titleLabel": "@" + P + "Title", "countLabel": "@" + P + "Count",
     "itemSprite": "@" + P + "Sprite", "cloneOnDrag": True, "surfaceTag": "DropArea"},
    # The pyramid stands its items 100 apart: an item keeps within 92 so that none overlaps another.
    widget(92, 130, 20), collider()], [
    obj("Shine", (0, 10), [sprite("YellowBttnSliced", 96, 96, 19, color="#FFFFFF88")], active=False),
    obj("Back", (0, 10), [sprite("PictureFrame", 88, 88, 20)]),
    obj("Sprite", (0, 10), [picture(62, 62, 21)]),
    obj("Count", (24, -18), [plain("", 50, 24, 22, size=18)]),
    obj("Title", (0, -48), [plain("", 92, 24, 22, size=16)]),
    obj("Lock", (0, 10), [sprite("GreyBttnSliced", 40, 40, 23)], active=False),
    obj("Arrow", (0, 76), [label("v", 40, 40, 24, size=36, color="#F5AA1EFF")], active=False),
], active=False)
tip_el = obj("TipElementTemplate", (0, 0), [widget(200, 25, 52)], [
    obj("Sprite", (-70, 0), [picture(24, 24, 53)]),
    obj("Label", (20, 0), [plain("", 150, 24, 53, size=18, encoding=True)])], active=False)
inst = {"type": "InstantaneousWindow", "grid": "@Items/Grid", "productionItem": "@ItemTemplate",
        "recipeTipElement": "@TipElementTemplate", "buildingTitle": "@Title", "upgradeButton": "@UpgradeButton",
        "upgradeButtonLabel": "@UpgradeButton/Label", "upgradeButtonParticles": "@UpgradeButton/Particles",
        "arrow": "@PointerArrow", "lookArrowTarget": "@LookTarget", "recipeTip": "@RecipeTip",
        "recipeTipGrid": "@RecipeTip/Grid", "recipeTipBack": "@RecipeTip/Back", "recipeTipTitle": "@RecipeTip/Title",
        "recipeTipNotification": "@RecipeTip/Notification", "dropArea": "@DropArea", "delta": [0.15, 0.1]}
write(f"{out}/InstantaneousWindow.json", window("InstantaneousWindow", inst, 110, [
    obj("DropArea", (0, 420), [widget(720, 420, 1), collider()]),
    # A tap on the window's area closes it: the body has no collider of its own to take the tap.
    obj("Background", (0, -300), [sprite("WindowBg", 520, 460, 1)]),
    obj("TitleBar", (0, -90), [sprite("TitleBar", 400, 60, 2)]),
    obj("Title", (0, -90), [label("", 360, 48, 3, size=28)]),
    obj("Items", (0, -250), [], [obj("Grid", (0, 0), [])]),
    button("UpgradeButton", (0, -480), 240, 64, 5, "", children=[
        obj("Particles", (0, 0), [sprite("YellowBttnSliced", 260, 80, 4, color="#FFFFFF66")], active=False)]),
    obj("LookTarget", (0, 250), []),
    obj("PointerArrow", (0, 0), [label(">", 50, 50, 40, size=44, color="#F5AA1EFF")], active=False),
    # Hidden until an item is pressed.
    obj("RecipeTip", (0, 0), [dict(widget(10, 10, 50), color="#FFFFFF00")], [
        obj("Back", (0, 0), [sprite("WindowBg", 220, 100, 50)]),
        obj("Title", (0, 30), [plain("", 200, 28, 51, size=20)]),
        obj("Notification", (0, 0), [plain("", 200, 40, 51, size=18)], active=False),
        obj("Grid", (0, 8), [{"type": "UIGrid", "arrangement": 1, "sorting": 1, "cellWidth": 200,
                              "cellHeight": 25}])]),
    item, tip_el,
]))

# ---- FeederWindow ----
F = "FeedTemplate/"
feed = obj("FeedTemplate", (0, 0), [
    {"type": "FeederFeedItem", "itemSprite": "@" + F + "Sprite", "countInStockLabel": "@" + F + "InStock",
     "giveCountLabel": "@" + F + "Give", "buyCostLabel": "@" + F + "Buy/Cost", "kickButtonLabel": "@" + F + "Fill/Label",
     "buyButtonGO": "@" + F + "Buy", "helpButtonGO": "@" + F + "Help", "kickButtonGO": "@" + F + "Fill"},
    widget(150, 220, 10)], [
    obj("Frame", (0, 40), [sprite("PictureFrame", 120, 120, 10)]),
    obj("Sprite", (0, 40), [picture(80, 80, 11)]),
    obj("InStock", (30, 0), [plain("", 70, 26, 12, size=20)]),
    obj("Give", (0, -40), [plain("", 150, 26, 12, size=18)]),
    button("Fill", (0, -85), 130, 44, 12, "", look="GreenBttnSliced", size=20),
    obj("Buy", (-30, -85), [sprite("GreenBttnSliced", 70, 44, 12), collider(),
                            {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
        obj("Cost", (10, 0), [label("", 40, 36, 13, size=20)]),
        obj("Gem", (-18, 0), [goods("5", 24, 24, 13)])]),
    obj("Help", (40, -85), [sprite("YellowBttnSliced", 50, 44, 12), collider(),
                            {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
        [obj("Label", (0, 0), [label("?", 40, 36, 13, size=24)])]),
], active=False)
S = "SlotTemplate/"
slot = obj("SlotTemplate", (0, 0), [
    {"type": "FeederSlotItem", "getCountLabel": "@" + S + "Consume", "feedButtonLabel": "@" + S + "Action/Label",
     "feedButton": "@" + S + "Action", "buyButton": "@" + S + "Buy", "itemSprite": "@" + S + "Icon"},
    widget(130, 200, 10)], [
    obj("Frame", (0, 30), [sprite("PictureFrame", 110, 110, 10)]),
    obj("Icon", (0, 30), [picture(70, 70, 11)]),
    obj("Consume", (0, -40), [plain("", 130, 26, 12, size=18)]),
    button("Action", (0, -80), 120, 44, 12, "", look="YellowBttn50", size=20),
    obj("Buy", (0, -80), [sprite("GreenBttnSliced", 120, 44, 12), collider(),
                          {"type": "UIButton", "normalSprite": "GreenBttnSliced"}],
        [obj("Label", (0, 0), [label("+", 60, 36, 13, size=26)])], active=False),
], active=False)
feeder = {"type": "FeederWindow", "grid": "@Feeds", "slotGrid": "@Slots", "proggresBarSprite": "@Store/Bar",
          "capacityCountLabel": "@Store/Count", "titleLabel": "@Title", "feedTemplate": "@FeedTemplate",
          "slotTemplate": "@SlotTemplate", "upgradeButtonGO": "@UpgradeButton", "helpButtonGO": "@HelpButton"}
write(f"{out}/FeederWindow.json", window("FeederWindow", feeder, 110, [
    obj("Background", (0, -120), [sprite("WindowBg", 680, 760, 1), collider()]),
    obj("TitleBar", (0, 230), [sprite("TitleBar", 420, 60, 2)]),
    obj("Title", (0, 230), [label("", 380, 48, 3, size=28)]),
    obj("Feeds", (-160, 100), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 160, "cellHeight": 220}]),
    obj("Store", (0, -60), [], [
        obj("BarBack", (0, 0), [sprite("GreyBttnSliced", 420, 34, 3)]),
        obj("Bar", (0, 0), [sprite("GreenBttnSliced", 420, 34, 4, sliced=False, spriteType=2, fillDirection=1)]),
        obj("Count", (0, 0), [label("", 200, 30, 5, size=22)])]),
    obj("Slots", (-195, -210), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 130, "cellHeight": 200}]),
    button("UpgradeButton", (-120, -440), 220, 64, 5, "Upgrade"),
    button("HelpButton", (160, -440), 80, 64, 5, "?"),
    feed, slot,
]))
