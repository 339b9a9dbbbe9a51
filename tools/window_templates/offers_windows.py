"""Writes the purchase window's template:
python3 offers_windows.py ../../assets/Windows"""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, write

# The window is laid out for a wide body (four tiles span 1000 units); its content is drawn at this
# scale so the widest layout fits the portrait screen.
CONTENT_SCALE = 0.7


def purchase_item():
    # A pack: its glow, title, picture with its tooltip, "+" count, the fill-up messages, the search
    # button and the buy button with the price.
    fields = {"type": "PurchaseItem", "searchButton": "@Templates/PurchaseItem/Search",
              "titleLabel": "@Templates/PurchaseItem/Title", "priceLabel": "@Templates/PurchaseItem/Buy/Price",
              "countLabel": "@Templates/PurchaseItem/CountBox/Count",
              "buyButtonLabel": "@Templates/PurchaseItem/Buy/Label",
              "messageLabelTop": "@Templates/PurchaseItem/MessageTop",
              "messageLabelBottom": "@Templates/PurchaseItem/MessageBottom",
              "sprite": "@Templates/PurchaseItem/Picture", "buyButton": "@Templates/PurchaseItem/Buy",
              "glowTemplate": "@Templates/PurchaseItem/Glow"}
    buy = obj("Buy", (0, -118), [sprite("GreenBttnSliced", 180, 70, 24), collider(),
                                 {"type": "UIButton", "normalSprite": "GreenBttnSliced"}],
              [obj("Label", (-30, 2), [label("", 100, 50, 25, size=26)]),
               obj("Gem", (42, 2), [sprite("gems", 40, 40, 25, atlas="Materials", sliced=False)]),
               obj("Price", (72, 2), [label("", 40, 44, 26, size=28, align=1)])])
    return obj("PurchaseItem", (0, 0), [fields, widget(190, 300, 20)],
               [obj("Glow", (0, 0), [sprite("SlotBg", 206, 316, 19, color="#FFD84AFF")], active=False),
                obj("Back", (0, 0), [sprite("SlotBg", 190, 300, 20)]),
                obj("Title", (0, 118), [plain("", 176, 52, 21, size=24)]),
                obj("Picture", (0, 20), [sprite("", 128, 128, 22, atlas="Materials", sliced=False), collider(),
                                         {"type": "ClickTipOnCollider"}]),
                obj("CountBox", (0, -58), [sprite("TipBack", 110, 42, 22)],
                    [obj("Count", (0, 0), [label("", 100, 38, 23, size=30)])]),
                obj("MessageTop", (0, -58), [plain("", 176, 40, 23, size=20)], active=False),
                obj("MessageBottom", (0, -112), [plain("", 176, 56, 23, size=20)],
                    active=False),
                obj("Search", (72, 78), [sprite("search", 40, 40, 25, atlas="Hud", sliced=False), collider(),
                                         {"type": "UIButton", "normalSprite": "search"}]),
                buy])


def purchase_window():
    fields = {
        "type": "PurchaseWindow",
        "grid": "@Content/Scroll/Grid",
        "purchaseItem": "@Templates/PurchaseItem",
        "titleWindowLabel": "@Content/Title",
        "descrFurryLabel": "@Content/FurryDescription",
        "background": "@Content/Background",
        "bodySprite": "@Content/Body",
        "closeButton": "@Content/Close",
    }
    content = obj("Content", (0, 0), [], [
        # The backing behind the tiles is a soft band that reaches past the body's sides.
        obj("Background", (0, -100), [sprite("TipBack", 619, 332, 1, color="#5F370455"), collider()]),
        obj("Body", (0, -50), [sprite("WindowBg", 570, 400, 2)]),
        obj("Title", (0, 175), [label("", 480, 56, 5, size=36)], [obj("Bar", (0, -2), [sprite("TitleBar", 520, 84, 4)])]),
        obj("FurryDescription", (0, 118), [plain("", 560, 60, 5, size=24)]),
        # The tiles: a clipped list (its region and scrolling set by the window for the count).
        obj("Scroll", (0, 0), [{"type": "UIPanel", "depth": 262, "clipping": 1, "clipCenter": [0, 21],
                                "clipSize": [780, 582]},
                               {"type": "UIScrollView", "movement": 0, "dragEffect": 2}], [
            obj("Grid", (0, -60), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 201, "cellHeight": 320,
                                    "pivot": 4, "hideInactive": True}])]),
        button("Close", (255, 150), 70, 70, 12, "X", look="RedBttnSliced", size=34),
    ])
    content["scale"] = [CONTENT_SCALE, CONTENT_SCALE, 1]
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        content,
        obj("Templates", (0, 0), [], [purchase_item()], active=False),
    ]
    return {"name": "PurchaseWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 260}, fields, widget(2000, 3000)],
            "children": children}


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/PurchaseWindow.json", purchase_window())
