"""Writes the item sale window's and the sets window's templates:
python3 tools/window_templates/sales_windows.py assets/Windows"""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, picture, write

GEM = {"type": "UISprite", "atlas": "Materials", "sprite": "gems", "width": 34, "height": 34, "spriteType": 0}


def gem(pos, depth, size=34):
    c = dict(GEM, depth=depth, width=size, height=size)
    return obj("Gem", pos, [c])


def strike(pos, w, depth):
    # The line through an old price.
    return obj("Strike", pos, [sprite("RedBttnSliced", w, 4, depth)])


def close_button(pos):
    return button("Close", pos, 70, 70, 40, "X", look="RedBttnSliced", size=34)


# ---- the item sale window ----

def sale_slot(i):
    # One item: its title, picture and count, the regular price struck through, the buy button with
    # the sale price.
    base = "@Templates/Page/Slots/Slot%d" % i
    fields = {"type": "SalesPageItem", "title": base + "/Title", "buyPriceLabel": base + "/Buy/Price",
              "oldPriceLabel": base + "/OldPrice", "countLabel": base + "/CountBox/Count",
              "buttonLabel": base + "/Buy/Label", "itemSprite": base + "/Picture",
              "buttonSprite": base + "/Buy", "button": base + "/Buy"}
    buy = obj("Buy", (0, -104), [sprite("GreenBttn50", 200, 64, 24), collider(),
                                 {"type": "UIButton", "normalSprite": "GreenBttn50"}],
              [obj("Label", (-36, 2), [label("", 110, 44, 25, size=24)]),
               gem((44, 2), 25),
               obj("Price", (76, 2), [label("", 44, 44, 26, size=26, align=1)])])
    return obj("Slot%d" % i, (0, 0), [fields, widget(236, 286, 20)],
               [obj("Back", (0, 0), [sprite("SlotBg", 236, 286, 20)]),
                obj("Title", (0, 116), [plain("", 220, 44, 21, size=22, maxLineCount=2)]),
                obj("Picture", (0, 38), [picture(110, 110, 22)]),
                obj("CountBox", (74, -10), [sprite("TipBack", 64, 40, 22)],
                    [obj("Count", (0, 0), [label("", 60, 36, 23, size=26)])]),
                obj("OldPrice", (-24, -48), [plain("", 60, 34, 23, size=24, alignment=3)],
                    [gem((46, 0), 23, 28), strike((14, 0), 100, 24)]),
                buy])


def sale_page():
    slots = [sale_slot(i) for i in range(1, 5)]
    return obj("Page", (0, 0), [widget(500, 600, 10),
                                {"type": "SalesPage", "items": ["@Templates/Page/Slots/Slot%d" % i for i in range(1, 5)]}],
               [obj("Slots", (0, 0), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 2, "cellWidth": 248,
                                       "cellHeight": 298, "pivot": 4}], slots)], active=False)


def sales_window():
    fields = {"type": "SalesWindow", "grid": "@Scroll/Pages", "titleLabel": "@TitleBar/Title",
              "scroll": "@Scroll", "characterSprite": "@Character", "pagePrefab": "@Templates/Page",
              "pageDotPrefab": "@Templates/Dot", "pageDots": "@Dots", "closeButton": "@Close"}
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        obj("Back", (0, -40), [sprite("WindowBg", 640, 980, 2)]),
        obj("Character", (-196, 300), [{"type": "UITexture", "width": 200, "height": 275, "depth": 6}]),
        obj("TitleBar", (70, 380), [sprite("TitleBar", 400, 80, 3)],
            [obj("Title", (0, 2), [label("", 370, 56, 4, size=36)])]),
        obj("Scroll", (0, -120), [{"type": "UIPanel", "depth": 301, "clipping": 1, "clipSize": [500, 600],
                                   "clipSoftness": [8, 0]},
                                  {"type": "UIScrollView", "movement": 0, "dragEffect": 2},
                                  {"type": "SharpScroll", "grid": "@Scroll/Pages"}],
            [obj("Pages", (0, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 500, "cellHeight": 600,
                                    "pivot": 0, "hideInactive": True},
                                   # The paging component centres the pages: the view's own recentring on release
                                   # would undo its flick to the next page.
                                   {"type": "UICenterOnChild", "springStrength": 10, "enabled": False}])]),
        # A drag on the pages moves the strip: the area stays where the pages show while the strip moves.
        obj("DragArea", (0, -120), [widget(500, 600, 5), collider(), {"type": "UIDragScrollView", "scrollView": "@Scroll"}]),
        obj("Dots", (0, -450), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 40, "cellHeight": 40,
                                 "pivot": 4}]),
        close_button((290, 420)),
        obj("Templates", (0, 0), [], [sale_page(),
                                      obj("Dot", (0, 0), [sprite("Point3", 23, 23, 12, atlas="Hud", sliced=False)],
                                          active=False)], active=False),
    ]
    return {"name": "SalesWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 300}, fields, widget(2000, 3000)],
            "children": children}


# ---- the sets window ----

SET_SLOTS = 4


def set_card():
    # A set: its goods in a row (picture with its tap tip, title and count), the old price struck
    # through and the buy button with the new price.
    base = "@Templates/SetCard"
    goods = []
    for i in range(SET_SLOTS):
        goods.append(obj("Good%d" % (i + 1), (0, 0), [], [
            obj("Picture", (0, 12), [picture(84, 84, 32), collider(), {"type": "ClickTipOnCollider"}]),
            obj("Title", (0, -50), [plain("", 92, 34, 33, size=18, maxLineCount=2)]),
            obj("Count", (26, -22), [label("", 56, 30, 34, size=24)])]))
    fields = {"type": "SalesSetsItem", "buyPriceLabel": base + "/Buy/Price", "oldPriceLabel": base + "/OldPrice",
              "buyedItem": "@Templates/FlyIcon", "buyButton": base + "/Buy",
              "itemSprites": [base + "/Goods/Good%d/Picture" % (i + 1) for i in range(SET_SLOTS)],
              "itemTitles": [base + "/Goods/Good%d/Title" % (i + 1) for i in range(SET_SLOTS)],
              "itemsCounts": [base + "/Goods/Good%d/Count" % (i + 1) for i in range(SET_SLOTS)]}
    buy = obj("Buy", (60, -100), [sprite("GreenBttnSliced", 170, 60, 34), collider(),
                                  {"type": "UIButton", "normalSprite": "GreenBttnSliced"}],
              [obj("Price", (-18, 2), [label("", 80, 44, 35, size=28, align=3)]), gem((40, 2), 35)])
    return obj("SetCard", (0, 0), [fields, widget(380, 290, 30)],
               [obj("Back", (0, 0), [sprite("SlotBg", 380, 290, 30)]),
                # The goods in a centred row: the card hides the slots it does not fill.
                obj("Goods", (0, 36), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 94, "cellHeight": 120,
                                         "pivot": 4, "hideInactive": True}], goods),
                obj("OldPrice", (-100, -100), [plain("", 150, 40, 33, size=22)], [strike((0, 0), 140, 34)]),
                buy], active=False)


def decor_card():
    # A single decor item: title, picture, description, old and new price, the buy button.
    base = "@Templates/DecorCard"
    fields = {"type": "SalesSetsDecorItem", "titleLabel": base + "/Title", "descrLabel": base + "/Description",
              "buyPriceLabel": base + "/Buy/Price", "oldPriceLabel": base + "/OldPrice",
              "buyLabel": base + "/Buy/Label", "itemSprite": base + "/Picture", "buyedItem": "@Templates/FlyIcon",
              "buyButton": base + "/Buy"}
    buy = obj("Buy", (60, -106), [sprite("GreenBttnSliced", 200, 60, 34), collider(),
                                  {"type": "UIButton", "normalSprite": "GreenBttnSliced"}],
              [obj("Label", (-40, 2), [label("", 100, 44, 35, size=22)]),
               obj("Price", (34, 2), [label("", 50, 44, 35, size=26, align=3)]), gem((78, 2), 35)])
    return obj("DecorCard", (0, 0), [fields, widget(380, 290, 30)],
               [obj("Back", (0, 0), [sprite("SlotBg", 380, 290, 30)]),
                obj("Title", (0, 118), [plain("", 360, 36, 33, size=24)]),
                obj("Picture", (-100, 16), [picture(135, 135, 32)]),
                obj("Description", (80, 16), [plain("", 200, 140, 33, size=18, maxLineCount=5)]),
                obj("OldPrice", (-110, -106), [plain("", 80, 40, 33, size=22)],
                    [gem((40, 0), 33, 26), strike((0, 0), 80, 34)]),
                buy], active=False)


def sets_window():
    fields = {"type": "SalesSetsWindow", "grid": "@Content/Scroll/Pages",
              "salesSetsContainer": "@Templates/Page", "salesSetsItem": "@Templates/SetCard",
              "salesSetsDecorItem": "@Templates/DecorCard", "pageButtonPrefab": "@Content/PageStrip/View/Buttons/1",
              "pageButtonGrid": "@Content/PageStrip/View/Buttons", "center": "@Content/Scroll/Pages",
              "nextButton": "@Content/Next", "prevButton": "@Content/Prev", "closeButton": "@Content/Close",
              "titleLabel": "@Content/TitleBar/Title", "descriptionLabel": "@Content/Description",
              "timerTitleLabel": "@Content/Timer/Title", "timerLabel": "@Content/Timer/Time",
              "sharpScroll": "@Content/Scroll", "decor": "@Content/Decor",
              "paginatorScr": "@Content/PageStrip", "containerStepX": 800}
    page = obj("Page", (0, 0), [widget(800, 600, 10),
                                {"type": "UIGrid", "arrangement": 0, "maxPerLine": 2, "cellWidth": 390,
                                 "cellHeight": 300, "pivot": 4, "hideInactive": True}], active=False)
    page_button = obj("1", (0, 0), [sprite("YellowBttnSliced", 56, 56, 42), collider(),
                                    {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
                      [obj("Label", (0, 2), [label("1", 46, 40, 43, size=26)])])
    content = obj("Content", (0, 0), [], [
        obj("Back", (0, -10), [sprite("WindowBg", 860, 1020, 2)]),
        obj("Decor", (300, 400), [{"type": "UISprite", "atlas": "Materials", "sprite": "materialSale",
                                   "width": 120, "height": 120, "depth": 5, "spriteType": 0}]),
        obj("TitleBar", (0, 440), [sprite("TitleBar", 480, 84, 3)],
            [obj("Title", (0, 2), [label("", 450, 60, 4, size=38)])]),
        obj("Description", (0, 350), [plain("", 700, 60, 5, size=26)]),
        # The countdown: its texts start at the timer's point (the code moves it by the offer's kind).
        obj("Timer", (-313, 236), [], [
            obj("Title", (0, 18), [plain("", 300, 34, 5, size=22, alignment=1, pivot=3)]),
            obj("Time", (0, -18), [plain("", 300, 38, 5, size=28, alignment=1, pivot=3)])]),
        obj("Scroll", (0, 0), [{"type": "UIPanel", "depth": 311, "clipping": 1, "clipCenter": [0, -100],
                                "clipSize": [800, 600], "clipSoftness": [8, 0]},
                               {"type": "UIScrollView", "movement": 0, "dragEffect": 2},
                               {"type": "SharpScroll", "grid": "@Content/Scroll/Pages"}],
            [obj("Pages", (0, -100), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 800, "cellHeight": 600,
                                      "pivot": 0, "hideInactive": True},
                                     # The paging component centres the pages: the view's own recentring on release
                                   # would undo its flick to the next page.
                                   {"type": "UICenterOnChild", "springStrength": 10, "enabled": False}])]),
        obj("DragArea", (0, -100), [widget(800, 600, 6), collider(),
                                    {"type": "UIDragScrollView", "scrollView": "@Content/Scroll"}]),
        obj("Prev", (-400, -100), [sprite("ArrowLeft", 50, 70, 44, atlas="Hud", sliced=False), collider(),
                                  {"type": "UIButton", "normalSprite": "ArrowLeft"}]),
        obj("Next", (400, -100), [sprite("ArrowRight", 50, 70, 44, atlas="Hud", sliced=False), collider(),
                                 {"type": "UIButton", "normalSprite": "ArrowRight"}]),
        obj("PageStrip", (0, -445), [{"type": "PaginatorScroll", "scroll": "@Content/PageStrip/View",
                                      "anchorForGrid": "@Content/PageStrip/Anchor"}], [
            obj("Anchor", (0, 0)),
            obj("View", (0, 0), [{"type": "UIPanel", "depth": 312, "clipping": 1, "clipSize": [620, 80]},
                                 {"type": "UIScrollView", "movement": 0, "dragEffect": 2}],
                [obj("Buttons", (0, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 68, "cellHeight": 68,
                                          "pivot": 4},
                                         {"type": "UICenterOnChild", "springStrength": 10}], [page_button])])]),
        close_button((400, 480)),
    ])
    # The sets are laid out on a wide page (800 units); the whole is drawn smaller to fit a portrait screen.
    content["scale"] = [0.82, 0.82, 1]
    fly = obj("FlyIcon", (0, 0), [sprite("", 60, 60, 80, atlas="", sliced=False), {"type": "CollectedItem"}],
              active=False)
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        content,
        obj("Templates", (0, 0), [], [page, set_card(), decor_card(), fly], active=False),
    ]
    return {"name": "SalesSetsWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 310}, fields, widget(2000, 3000)],
            "children": children}


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/SalesWindow.json", sales_window())
    write(out + "/SalesSetsWindow.json", sets_window())
