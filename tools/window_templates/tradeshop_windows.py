"""Writes the player market's window template: python3 tools/window_templates/tradeshop_windows.py assets/Windows

Three panels, one shown at a time: the main panel with the market's three boats, the orders panel
with other players' boats (pages of three, a page 732 wide), and the buy panel, the shopping list
window (the goods' catalogue in pages of six, a page 390 wide; the editor; the list's three slots)."""
import sys
from ui import *

out = sys.argv[1]

ORDERS_PAGE_W, ORDERS_PAGE_H = 732, 600
GOODS_PAGE_W, GOODS_PAGE_H = 390, 260
GOODS_CELL = 128


def arrow(name, pos, look, depth):
    return obj(name, pos, [sprite(look, 44, 64, depth, atlas="Hud", sliced=False), collider(),
                           {"type": "UIButton", "normalSprite": look}])


def frame(title_name):
    """A panel's back, its title bar and its close button."""
    return [
        obj("Background", (0, 0), [sprite("WindowBg", 700, 920, 1), collider()]),
        obj("TitleBar", (0, 420), [sprite("TitleBar", 460, 84, 2)],
            [obj(title_name, (0, 2), [label("", 430, 60, 3, size=32)])]),
        button("Close", (312, 424), 64, 64, 40, "X", look="RedBttnSliced", size=30),
    ]


# ---- The main panel: a boat's card shows its state and the one button that fits it ----
def ship(n, x):
    base = f"@Main/Ships/Ship{n}/"
    fields = {"type": "TradeshopShipItem", "shipId": str(n), "shipSprite": base + "Picture",
              "sendButton": base + "Send", "getButton": base + "Get", "openButton": base + "Open",
              "speedButton": base + "Speed", "sendButtonLabel": base + "Send/Label",
              "getButtonLabel": base + "Get/Label", "openButtonLabel": base + "Open/Label",
              "speedButtonLabel": base + "Speed/Label", "openButtonCost": base + "Open/Cost",
              "lockObject": base + "Lock", "messageLabel": base + "Message", "timeLabel": base + "Time",
              "itemsGrid": base + "Items", "item1": base + "Items/1", "item2": base + "Items/2",
              "item3": base + "Items/3"}
    icons = [obj(str(i), (0, 0), [picture(50, 42, 16)],
                 [obj("Sold", (18, -14), [sprite("TradeTick", 26, 26, 17, atlas="Hud", sliced=False)])])
             for i in (1, 2, 3)]
    return obj(f"Ship{n}", (x, 0), [fields, widget(220, 500, 10)], [
        obj("Back", (0, 0), [sprite("PictureFrame", 220, 500, 10)]),
        obj("Picture", (0, 120), [picture(220, 182, 12), collider()]),
        obj("Lock", (0, 120), [sprite("BoatLock", 64, 72, 14, atlas="Hud", sliced=False)]),
        obj("Message", (0, -10), [plain("", 200, 56, 13, size=22, maxLineCount=2)]),
        obj("Time", (0, -10), [label("", 200, 40, 13, size=28)]),
        obj("Items", (-60, -70), [widget(180, 50, 15),
                                   {"type": "UIGrid", "arrangement": 0, "cellWidth": 60, "cellHeight": 50,
                                    "pivot": 3, "hideInactive": False}], icons),
        button("Send", (0, -190), 190, 72, 18, "", look="YellowBttnSliced", size=24),
        button("Get", (0, -190), 190, 72, 18, "", look="GreenBttnSliced", size=24),
        button("Speed", (0, -190), 190, 72, 18, "", look="BlueGreenBttn50", size=24),
        obj("Open", (0, -190), [sprite("YellowBttnSliced", 190, 72, 18), collider(),
                                {"type": "UIButton", "normalSprite": "YellowBttnSliced"}], [
            obj("Label", (-30, 2), [label("", 110, 56, 19, size=24)]),
            obj("Cost", (44, 2), [label("", 50, 40, 19, size=24)]),
            obj("Gem", (80, 2), [goods("5", 30, 30, 19)]),
        ]),
    ])


main = obj("Main", (0, 0), [], frame("Title") + [
    obj("WillBuy", (0, 330), [plain("", 640, 70, 4, size=24, maxLineCount=2)]),
    obj("Ships", (0, 20), [], [ship(1, -228), ship(2, 0), ship(3, 228)]),
    button("OpenOrders", (0, -330), 380, 84, 6, "", look="GreenBttnSliced", size=28),
])

# ---- The orders panel: other players' boats, three a page ----
orders_page = obj("OrdersPage", (0, 0), [widget(ORDERS_PAGE_W - 60, ORDERS_PAGE_H, 10),
                                         {"type": "UIGrid", "arrangement": 1, "maxPerLine": 0,
                                          "cellWidth": ORDERS_PAGE_W - 60, "cellHeight": 196, "pivot": 4,
                                          "hideInactive": True}], active=False)
ORDERS_DRAG = {"type": "UIDragScrollView", "scrollView": "@Orders/Strip/Scroll"}


def order_slot(n, x):
    """One slot of another player's boat: the goods, have/asked, the price, the sell button."""
    return obj(f"Slot{n}", (x, 0), [], [
        obj("Back", (0, 0), [sprite("PictureFrame", 150, 168, 21)]),
        obj("Item", (0, 0), [], [
            obj("Picture", (0, 38), [picture(80, 80, 22), collider(), {"type": "ClickTipOnCollider"}, ORDERS_DRAG]),
            obj("Count", (-36, -18), [label("", 70, 28, 23, size=22)]),
            obj("Cost", (22, -18), [label("", 50, 28, 23, size=22, align=3)]),
            obj("Coin", (60, -18), [goods("3", 26, 26, 23)]),
        ]),
        obj("Empty", (0, 22), [plain("", 136, 60, 23, size=20, maxLineCount=2)]),
        obj("Sold", (0, -58), [plain("", 140, 32, 23, size=20, maxLineCount=1)]),
        button(str(n), (0, -58), 130, 38, 24, "", look="YellowBttn50", size=20),
    ])


def order_fields():
    base = "@Templates/Order/"
    fields = {"type": "TradeshopOrderItem", "photo": base + "Photo", "levelLabel": base + "Level/Value"}
    for n in (1, 2, 3):
        slot = f"{base}Slots/Slot{n}/"
        fields.update({f"sellButton{n}": slot + str(n), f"itemObject{n}": slot + "Item",
                       f"itemsSprite{n}": slot + "Item/Picture", f"countLabel{n}": slot + "Item/Count",
                       f"costLabel{n}": slot + "Item/Cost", f"buyedLabel{n}": slot + "Sold",
                       f"emptyLabel{n}": slot + "Empty"})
    return fields


order_item = obj("Order", (0, 0), [widget(620, 180, 20), collider(), ORDERS_DRAG, order_fields()], [
    obj("Back", (0, 0), [sprite("SlotBg", 620, 180, 20)]),
    obj("Photo", (-238, 16), [{"type": "UITexture", "width": 104, "height": 104, "depth": 22}, collider(),
                               {"type": "ClickTipOnCollider"}, ORDERS_DRAG]),
    obj("Level", (-238, -62), [sprite("TitleBar", 104, 36, 22)], [
        obj("Value", (0, 1), [label("", 96, 30, 23, size=22)]),
    ]),
    obj("Slots", (0, 0), [], [order_slot(1, -98), order_slot(2, 62), order_slot(3, 222)]),
], active=False)
orders = obj("Orders", (0, 0), [], frame("Title") + [
    obj("NoOrders", (0, 40), [plain("", 560, 120, 5, size=28, maxLineCount=3)]),
    obj("Strip", (0, -10), [], [
        obj("Scroll", (0, 0), [{"type": "UIPanel", "depth": 131, "clipping": 1, "clipCenter": [0, 0],
                                "clipSize": [660, ORDERS_PAGE_H], "clipSoftness": [8, 0]},
                               {"type": "UIScrollView", "movement": 0, "dragEffect": 2},
                               {"type": "SharpScroll", "grid": "@Orders/Strip/Scroll/Pages"}],
            [obj("Pages", (0, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": ORDERS_PAGE_W,
                                    "cellHeight": ORDERS_PAGE_H, "pivot": 0, "hideInactive": True},
                                   {"type": "UICenterOnChild", "springStrength": 10}])]),
    ]),
    arrow("Prev", (-322, -10), "ArrowLeft", 44),
    arrow("Next", (322, -10), "ArrowRight", 44),
], active=False)

# ---- The buy panel: the shopping list window ----
def slot(n, x):
    return obj(f"Slot{n}", (x, -150), [], [
        obj("Back", (0, 0), [sprite("SlotBg", 200, 170, 20)]),
        obj("Picture", (0, 14), [picture(74, 82, 21)]),
        obj("Empty", (0, 10), [plain("", 180, 60, 22, size=20, maxLineCount=2)]),
        obj("Count", (0, -58), [label("0", 120, 36, 22, size=26)]),
        button(str(n), (78, 62), 44, 44, 24, "X", look="RedBttnSliced", size=22),
    ])


def small(name, pos, text):
    return button(name, pos, 56, 56, 32, text, look="YellowBttnSliced", size=30)


goods_page = obj("GoodsPage", (0, 0), [widget(GOODS_PAGE_W - 6, GOODS_PAGE_H, 10),
                                       {"type": "UIGrid", "arrangement": 0, "maxPerLine": 3,
                                        "cellWidth": GOODS_CELL, "cellHeight": GOODS_CELL, "pivot": 4,
                                        "hideInactive": True}], active=False)
goods_item = obj("Good", (0, 0), [widget(120, 120, 30), collider(), {"type": "TradeshopBuyItem", "itemSprite": "@Templates/Good/Picture"},
                                  {"type": "ClickTipOnCollider"},
                                  {"type": "UIDragScrollView", "scrollView": "@Buy/Catalogue/Scroll"}], [
    obj("Back", (0, 0), [sprite("SlotBg", 120, 120, 30)]),
    obj("Picture", (0, 0), [picture(74, 74, 31)]),
], active=False)
buy_fields = {"type": "TradeshopBuyWindow", "titleLabel": "@Buy/TitleBar/Title", "sendBttnLabel": "@Buy/Send/Label",
              "buyBttnLabel": "@Buy/Editor/Put/Label", "hintLabel": "@Buy/Hint",
              "itemsGrid": "@Buy/Catalogue/Scroll/Pages", "buyItemContainer": "@Templates/GoodsPage",
              "buyItem": "@Templates/Good", "sharpScroll": "@Buy/Catalogue/Scroll",
              "center": "@Buy/Catalogue/Scroll/Pages", "nextButton": "@Buy/Catalogue/Next",
              "prevButton": "@Buy/Catalogue/Prev",
              "pickedItemSprite": "@Buy/Editor/Picture", "pickedItemCountLabel": "@Buy/Editor/Count",
              "pickedItemCostLabel": "@Buy/Editor/Cost", "plusBttn": "@Buy/Editor/Plus",
              "minusBttn": "@Buy/Editor/Minus", "countPlus": "@Buy/Editor/Plus/CountPlus",
              "pricePlus": "@Buy/Editor/Plus/PricePlus", "countMinus": "@Buy/Editor/Minus/CountMinus",
              "priceMinus": "@Buy/Editor/Minus/PriceMinus", "buyBttn": "@Buy/Editor/Put",
              "sendBttn": "@Buy/Send", "closeButton": "@Buy/Close"}
for n in (1, 2, 3):
    buy_fields[f"pickedSprite{n}"] = f"@Buy/Slots/Slot{n}/Picture"
    buy_fields[f"countLabel{n}"] = f"@Buy/Slots/Slot{n}/Count"
    buy_fields[f"emptiesLabel{n}"] = f"@Buy/Slots/Slot{n}/Empty"
    buy_fields[f"removeButton{n}"] = f"@Buy/Slots/Slot{n}/{n}"
buy = obj("Buy", (0, 0), [buy_fields, widget(700, 920, 1)], frame("Title") + [
    obj("Catalogue", (-140, 190), [], [
        obj("Frame", (0, 0), [sprite("PictureFrame", GOODS_PAGE_W + 10, GOODS_PAGE_H + 10, 4)]),
        obj("Scroll", (0, 0), [{"type": "UIPanel", "depth": 132, "clipping": 1, "clipCenter": [0, 0],
                               "clipSize": [GOODS_PAGE_W, GOODS_PAGE_H], "clipSoftness": [4, 0]},
                              {"type": "UIScrollView", "movement": 0, "dragEffect": 2},
                              {"type": "SharpScroll", "grid": "@Buy/Catalogue/Scroll/Pages"}],
            [obj("Pages", (0, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": GOODS_PAGE_W,
                                    "cellHeight": GOODS_PAGE_H, "pivot": 0, "hideInactive": True},
                                   {"type": "UICenterOnChild", "springStrength": 10}])]),
        arrow("Prev", (-120, -170), "ArrowLeft", 44),
        arrow("Next", (120, -170), "ArrowRight", 44),
    ]),
    obj("Editor", (210, 190), [], [
        obj("Frame", (0, 0), [sprite("PictureFrame", 250, 270, 4)]),
        obj("Picture", (0, 80), [picture(86, 90, 22)]),
        obj("Count", (0, 0), [label("0", 100, 40, 22, size=28)]),
        obj("Cost", (-12, -56), [label("0", 70, 40, 22, size=28)]),
        obj("CostCoin", (34, -56), [goods("3", 26, 26, 22)]),
        obj("Plus", (0, 0), [], [small("CountPlus", (90, 0), "+"), small("PricePlus", (90, -56), "+")]),
        obj("Minus", (0, 0), [], [small("CountMinus", (-90, 0), "-"), small("PriceMinus", (-90, -56), "-")]),
        button("Put", (0, -170), 200, 70, 24, "", look="GreyBttn50", size=24),
    ]),
    obj("Slots", (0, -20), [], [slot(1, -225), slot(2, 0), slot(3, 225)]),
    obj("Hint", (0, -300), [plain("", 620, 60, 6, size=22, maxLineCount=2)]),
    button("Send", (0, -370), 300, 80, 8, "", look="GreyBttn50", size=28),
], active=False)

tradeshop = {"type": "TradeshopWindow", "closeButton": "@Main/Close", "mWTitleLabel": "@Main/TitleBar/Title",
             "mainWindow": "@Main", "ordersWindow": "@Orders", "buyWindow": "@Buy",
             "mWillBuyLabel": "@Main/WillBuy", "mOpenOrdersLabel": "@Main/OpenOrders/Label",
             "openOrdersButton": "@Main/OpenOrders", "oWTitleLabel": "@Orders/TitleBar/Title",
             "owNoOrdersLabel": "@Orders/NoOrders", "userOrdersGrid": "@Orders/Strip/Scroll/Pages",
             "userOrdersContainer": "@Templates/OrdersPage", "userOrdersItem": "@Templates/Order",
             "owPrewBttn": "@Orders/Prev", "owNextBttn": "@Orders/Next", "ordersCloseButton": "@Orders/Close",
             "sharpScroll": "@Orders/Strip/Scroll", "center": "@Orders/Strip/Scroll/Pages"}
templates = obj("Templates", (0, 0), [], [orders_page, order_item, goods_page, goods_item], active=False)
write(f"{out}/TradeshopWindow.json", window("TradeshopWindow", tradeshop, 120, [
    main, orders, buy, templates]))
