"""Writes the special bank window's and the full bank window's templates:
python3 tools/window_templates/bank_windows.py assets/Windows"""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, picture, write

out = sys.argv[1]

PAGE_W = 660
PAGE_H = 800


def star(name, look, tint):
    # A star over the pack's picture; it grows, fades and ends itself.
    return obj(name, (0, 0), [sprite(look, 44, 44, 40, atlas="LevelUp", sliced=False, color=tint),
                              {"type": "BankStar", "lifetime": 1.2}], active=False)


def mark(name, pos, look, w):
    # The best-deal and users'-choice marks: a small ribbon with its text.
    return obj(name, pos, [sprite(look, w, 34, 36)], [obj("Label", (0, 1), [label("", w - 10, 30, 37, size=18)])],
               active=False)


def buy_button(pos, w):
    return obj("Buy", pos, [sprite("YellowBttnSliced", w, 60, 30), collider(),
                            {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
               [obj("Price", (0, 2), [label("", w - 16, 44, 31, size=26, outline="#784408FF")])])


def special_item():
    # A pack of the special window: the ribbon, its title, the picture, the count with the currency
    # beside it, the bonus badge and the buy button with the store's price.
    base = "@Templates/Item"
    fields = {"type": "BankItemSpecial", "titleLabel": base + "/Title", "priceLabel": base + "/Buy/Price",
              "countLabel": base + "/Count", "sprite": base + "/Picture", "currencySprite": base + "/Currency/Icon",
              "buttonSprite": base + "/Buy", "buyButton": base + "/Buy", "currencyObj": base + "/Currency",
              "purpleStar": base + "/PurpleStar", "yellowStar": base + "/YellowStar", "frame": base + "/Frame",
              "ribbon": base + "/Ribbon", "ribbonLabel": base + "/Ribbon/Label", "bestDeal": base + "/BestDeal",
              "bonus": base + "/Bonus", "bonusLabel": base + "/Bonus/Label", "usersChoice": base + "/UsersChoice"}
    return obj("Item", (0, 0), [fields, widget(206, 440, 20)], [
        obj("Back", (0, 0), [sprite("SlotBg", 206, 440, 20)]),
        obj("Frame", (0, 0), [sprite("PictureFrame", 214, 448, 19)], active=False),
        obj("Ribbon", (0, 196), [sprite("BankPinkRibbon", 200, 44, 24)],
            [obj("Label", (0, 1), [label("", 190, 36, 25, size=22)])]),
        obj("Title", (0, 146), [plain("", 196, 56, 22, size=22, maxLineCount=2)]),
        obj("Picture", (0, 26), [picture(150, 150, 23)]),
        obj("Count", (0, -125), [label("", 150, 40, 26, size=28, outline="#785926FF")]),
        obj("Currency", (70, -125), [], [obj("Icon", (0, 0), [sprite("coins", 40, 40, 27, atlas="Materials", sliced=False)])]),
        obj("Bonus", (62, 96), [sprite("TipBack", 84, 40, 28)], [obj("Label", (0, 0), [plain("", 80, 36, 29, size=20)])],
            active=False),
        mark("BestDeal", (0, 86), "RedBttnSliced", 150),
        mark("UsersChoice", (0, 86), "GreenBttnSliced", 150),
        buy_button((0, -185), 180),
        star("PurpleStar", "Star", "#E58CFFFF"),
        star("YellowStar", "Star", "#FFF27AFF"),
    ], active=False)


def full_item():
    # A pack of the full window: its title, the count with the currency and the bonus count, the
    # picture, the discount badge, the marks and the buy button with the store's price.
    base = "@Templates/Item"
    fields = {"type": "BankItem", "titleLabel": base + "/Title", "priceLabel": base + "/Buy/Price",
              "countLabel": base + "/Count", "extraCountLabel": base + "/ExtraCount", "sprite": base + "/Picture",
              "currencySprite": base + "/Currency/Icon", "buttonSprite": base + "/Buy", "buyButton": base + "/Buy",
              "currencyObj": base + "/Currency", "purpleStar": base + "/PurpleStar", "yellowStar": base + "/YellowStar",
              "bestDeal": base + "/BestDeal", "bonusLabel": base + "/Discount/Bonus", "usersChoice": base + "/UsersChoice",
              "discountLabel": base + "/Discount/Label"}
    return obj("Item", (0, 0), [fields, widget(206, 380, 20)], [
        obj("Back", (0, 0), [sprite("SlotBg", 206, 380, 20)]),
        obj("Title", (0, 164), [plain("", 196, 40, 22, size=20)]),
        # The count row: the currency's place moves with the bonus, its icon sits left of the count.
        obj("Currency", (27, 115), [], [obj("Icon", (-77.5, -65), [sprite("CoinIco", 34, 34, 27, atlas="Materials",
                                                                          sliced=False)])]),
        obj("Count", (40, 50), [plain("", 120, 36, 26, size=28, alignment=1)]),
        obj("ExtraCount", (40, 18), [label("", 120, 30, 26, size=22, color="#FFF27AFF", outline="#A0521EFF",
                                          alignment=1)], active=False),
        obj("Picture", (0, -50), [picture(160, 160, 23)]),
        obj("Discount", (62, 118), [sprite("RedBttnSliced", 84, 38, 28)],
            [obj("Label", (0, 1), [label("", 80, 32, 29, size=20)]),
             obj("Bonus", (0, -30), [plain("", 80, 26, 29, size=16)], active=False)], active=False),
        mark("BestDeal", (0, 118), "RedBttnSliced", 150),
        mark("UsersChoice", (0, 118), "GreenBttnSliced", 150),
        buy_button((0, -152), 180),
        star("PurpleStar", "Star", "#E58CFFFF"),
        star("YellowStar", "Star", "#FFF27AFF"),
    ], active=False)


def page(name, x, cell_h, per_line):
    return obj(name, (x, 0), [widget(PAGE_W, PAGE_H, 10)], [
        obj("Grid", (0, 0), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": per_line, "cellWidth": 214,
                              "cellHeight": cell_h, "pivot": 4, "sorting": 1, "hideInactive": True}])])


def bank_window(name, component, extra_fields, item, cell_h, per_line, version_key_label, timer_size):
    fields = {"type": component, "bankItemTemplate": "@Templates/Item", "realsGrid": "@Scroll/Pages/Reals/Grid",
              "coinsGrid": "@Scroll/Pages/Coins/Grid", "sharpScroll": "@Scroll", "center": "@Scroll/Pages",
              "panel": "@Scroll", "reals": "@Scroll/Pages/Reals", "coins": "@Scroll/Pages/Coins",
              "arrows": ["@ToRight", "@ToLeft"], "windowTitle": "@TitleBar/Title", "timer": "@Timer",
              "timerLabel": "@Timer/Time", "timerTitle": "@Timer/Title", "closeButton": "@Close",
              "versionButton": "@Version", version_key_label: "@Version/Label"}
    fields.update(extra_fields)
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        obj("Back", (0, -10), [sprite("WindowBg", 700, 1060, 2)]),
        obj("TitleBar", (0, 500), [sprite("TitleBar", 420, 84, 3)],
            [obj("Title", (0, 2), [label("", 400, 60, 4, size=38)])]),
        obj("Timer", (0, 420), [sprite("TipBack", 560, 64, 5)], [
            obj("Title", (-80, 0), [plain("", 300, 60, 6, size=timer_size, alignment=1)]),
            obj("Time", (150, 0), [plain("", 180, 50, 6, size=32, alignment=1)])], active=False),
        obj("Scroll", (0, -10), [{"type": "UIPanel", "depth": 301, "clipping": 1, "clipSize": [PAGE_W, PAGE_H],
                                  "clipSoftness": [8, 0]},
                                 {"type": "UIScrollView", "movement": 0, "dragEffect": 2},
                                 {"type": "SharpScroll", "grid": "@Scroll/Pages"}],
            [obj("Pages", (0, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": PAGE_W, "cellHeight": PAGE_H,
                                    "pivot": 0, "hideInactive": True},
                                   # The paging component centres the pages; the view's own recentring would undo it.
                                   {"type": "UICenterOnChild", "springStrength": 10, "enabled": False}],
                 [page("Reals", 0, cell_h, per_line), page("Coins", PAGE_W, cell_h, per_line)])]),
        obj("DragArea", (0, -10), [widget(PAGE_W, PAGE_H, 7), collider(), {"type": "UIDragScrollView",
                                                                         "scrollView": "@Scroll"}]),
        obj("ToRight", (352, -10), [sprite("ArrowRight", 50, 70, 44, atlas="Hud", sliced=False), collider(),
                                    {"type": "UIButton", "normalSprite": "ArrowRight"}]),
        obj("ToLeft", (-352, -10), [sprite("ArrowLeft", 50, 70, 44, atlas="Hud", sliced=False), collider(),
                                    {"type": "UIButton", "normalSprite": "ArrowLeft"}]),
        button("Version", (0, -470), 300, 76, 40, "", look="GreenBttnSliced", size=28),
        button("Close", (320, 510), 70, 70, 40, "X", look="RedBttnSliced", size=34),
        obj("Templates", (0, 0), [], [item], active=False),
    ]
    return {"name": name, "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 300}, fields, widget(2000, 3000)], "children": children}


write(f"{out}/BankWindowSpecial.json",
      bank_window("BankWindowSpecial", "BankWindowSpecial", {}, special_item(), 460, 3, "fullBttnLabel", 50))
write(f"{out}/BankWindow.json", bank_window("BankWindow", "BankWindow", {}, full_item(), 390, 3, "specBttnLabel", 30))
