"""Writes the guests' windows at a friend's buildings: python3 tools/window_templates/knock_windows.py assets/Windows

KnockWindow: the kick window of a friend's floors tower or fair, one card a way to kick (the
material's name and picture, the guest's stock of it or its price in gems, the kick button), four
cards in view and the row scrolling beyond them. KnockCastleWindow: the tribute window of a
friend's castle, one card an option (the castle's name, the material's picture and count, the pay
button)."""
import sys
from ui import obj, sprite, label, plain, picture, widget, collider, button, window, write, goods

CARD_W, CARD_H = 160, 300
VIEW_W = 4 * CARD_W
WINDOW_W, WINDOW_H = 700, 470


def frame(title_path, close_path):
    return [
        obj("Back", (0, 0), [sprite("WindowBg", WINDOW_W, WINDOW_H, 2), collider()]),
        obj("TitleBar", (0, WINDOW_H / 2 - 18), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 430, 60, 4, size=32)])]),
        button("Close", (WINDOW_W / 2 - 26, WINDOW_H / 2 - 22), 64, 64, 40, "X", look="RedBttnSliced", size=30),
    ]


def card_back(scroll):
    comps = [widget(CARD_W - 12, CARD_H - 12, 30), collider()]
    if scroll:
        comps.append({"type": "UIDragScrollView", "scrollView": scroll})
    return comps


def kick_card():
    base = "@Templates/Option/"
    fields = {"type": "KnockItem", "titleLabel": base + "Title", "inStockLabel": base + "InStock",
              "needGemsLabel": base + "Price/Count", "exchangeButtonLabel": base + "Exchange/Label",
              "gamePriceContainer": base + "Price", "exchangeButton": base + "Exchange", "itemSprite": base + "Picture"}
    return obj("Option", (0, 0), card_back("@Body/Options") + [fields], [
        obj("Card", (0, 0), [sprite("SlotBg", CARD_W - 12, CARD_H - 12, 31)]),
        obj("Title", (0, 112), [plain("", CARD_W - 24, 56, 33, size=20, maxLineCount=2)]),
        obj("Picture", (0, 26), [picture(96, 96, 34)]),
        obj("InStock", (0, -58), [plain("", CARD_W - 24, 36, 33, size=19)]),
        obj("Price", (0, -58), [], [
            obj("Gem", (-24, 0), [goods("5", 34, 34, 34)]),
            obj("Count", (16, 0), [plain("", 60, 36, 33, size=24, alignment=1)])]),
        button("Exchange", (0, -112), 150, 56, 35, "", look="GreenBttn50", size=22),
    ], active=False)


def tribute_card():
    base = "@Templates/Option/"
    fields = {"type": "KnockCastleItem", "titleLabel": base + "Title", "needCountLabel": base + "Count",
              "exchangeButtonLabel": base + "Exchange/Label", "exchangeButton": base + "Exchange",
              "itemSprite": base + "Picture"}
    return obj("Option", (0, 0), card_back(None) + [fields], [
        obj("Card", (0, 0), [sprite("SlotBg", CARD_W - 12, CARD_H - 12, 31)]),
        obj("Title", (0, 112), [plain("", CARD_W - 24, 56, 33, size=20, maxLineCount=2)]),
        obj("Picture", (0, 26), [picture(96, 96, 34)]),
        obj("Count", (0, -58), [label("", CARD_W - 24, 40, 35, size=28)]),
        button("Exchange", (0, -112), 150, 56, 35, "", look="GreenBttn50", size=22),
    ], active=False)


def knock_window():
    fields = {"type": "KnockWindow", "grid": "@Body/Options/Grid", "knockItem": "@Templates/Option",
              "titleLabel": "@Body/TitleBar/Title", "scrollView": "@Body/Options", "closeButton": "@Body/Close"}
    body = obj("Body", (0, 0), [], frame("@Body/TitleBar/Title", "@Body/Close") + [
        obj("Options", (0, -20), [{"type": "UIPanel", "depth": 310, "clipping": 1, "clipSize": [VIEW_W, CARD_H],
                                   "clipSoftness": [6, 0]},
                                  {"type": "UIScrollView", "movement": 0, "dragEffect": 2}],
            # The row starts at the view's left edge; the code centres a row that fits.
            [obj("Grid", (-VIEW_W / 2 + CARD_W / 2, 0),
                 [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 0, "cellWidth": CARD_W, "cellHeight": CARD_H,
                   "pivot": 3, "hideInactive": True}])]),
    ])
    templates = obj("Templates", (0, 0), [], [kick_card()], active=False)
    return window("KnockWindow", fields, 300, [body, templates])


def knock_castle_window():
    fields = {"type": "KnockCastleWindow", "grid": "@Body/Options/Grid", "knockItem": "@Templates/Option",
              "titleLabel": "@Body/TitleBar/Title", "closeButton": "@Body/Close"}
    body = obj("Body", (0, 0), [], frame("@Body/TitleBar/Title", "@Body/Close") + [
        obj("Options", (0, -20), [], [
            obj("Grid", (0, 0),
                [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 0, "cellWidth": CARD_W, "cellHeight": CARD_H,
                  "pivot": 4, "hideInactive": True}])]),
    ])
    templates = obj("Templates", (0, 0), [], [tribute_card()], active=False)
    return window("KnockCastleWindow", fields, 300, [body, templates])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/KnockWindow.json", knock_window())
    write(out + "/KnockCastleWindow.json", knock_castle_window())
