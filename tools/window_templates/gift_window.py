"""Writes the gift window: python3 gift_window.py ../../assets/Windows

Pages of eight friend cells (four by two, a page 560 wide), each with the friend's photo, name and
the mark of a chosen friend; the page buttons under them (the first one, "1", is the template of
the others, drawn at twice their size: the window shows them at half, the current one at 0.6);
the give and the take button in one place, under one label that names the face shown."""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, window, write
from call_friends_window import page_row, PAGE_W, PAGE_H

CELL_W, CELL_H = 136, 196
# The page row's own place, as the window puts it back at each filling; the pages sit above it.
ROW_Y = -128
PAGES_Y = 148


def friend_cell():
    base = "@Templates/Cell/"
    fields = {"type": "FriendItem", "photo": base + "Photo", "nameLabel": base + "Name", "mark": base + "Mark"}
    return obj("Cell", (0, 0), [widget(CELL_W - 6, CELL_H - 6, 20), collider(), fields], [
        obj("Back", (0, 0), [sprite("SlotBg", CELL_W - 6, CELL_H - 6, 20)]),
        obj("Photo", (0, 20), [{"type": "UITexture", "width": 104, "height": 104, "depth": 22}]),
        obj("Name", (0, -60), [plain("", CELL_W - 16, 28, 23, size=18, overflow=1)]),
        obj("Mark", (42, 62), [sprite("ChekMarkIco1", 44, 44, 26, atlas="Hud", sliced=False)]),
    ], active=False)


def gift_window():
    fields = {"type": "GiftWindow", "friendContainer": "@Templates/Page", "friendItem": "@Templates/Cell",
              "pageButtonTemplate": "@Content/PageStrip/View/Buttons/1",
              "pageButtonGrid": "@Content/PageStrip/View/Buttons", "center": "@Content/Scroll/Pages",
              "nextButton": "@Content/Next", "prevButton": "@Content/Prev", "sendButton": "@Content/SendButton",
              "grabButton": "@Content/GrabButton", "closeButton": "@Content/Close",
              "titleLabel": "@Content/TitleBar/Title", "buttonLabel": "@Content/ButtonLabel",
              "sharpScroll": "@Content/Scroll", "paginatorScr": "@Content/PageStrip", "containerStepX": PAGE_W}
    page = obj("Page", (0, 0), [widget(PAGE_W, PAGE_H, 10),
                                {"type": "UIGrid", "arrangement": 0, "maxPerLine": 4, "cellWidth": CELL_W,
                                 "cellHeight": CELL_H + 4, "pivot": 4, "hideInactive": True}], active=False)
    page_button = obj("1", (0, 0), [sprite("PageBttnLarge", 100, 100, 42, atlas="Progression", sliced=False), collider(),
                                    {"type": "UIButton", "normalSprite": "PageBttnLarge"}],
                      [obj("Label", (0, 4), [label("1", 80, 72, 43, size=48)])])
    content = obj("Content", (0, 0), [], [
        obj("Back", (0, 0), [sprite("WindowBg", 660, 760, 2)]),
        obj("TitleBar", (0, 346), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 430, 60, 4, size=32)])]),
        *page_row(ROW_Y, PAGES_Y, -216, page_button),
        # One label over both buttons: only one of them shows.
        obj("SendButton", (0, -300), [sprite("GreenBttnSliced", 320, 80, 12), collider(),
                                      {"type": "UIButton", "normalSprite": "GreenBttnSliced"}]),
        obj("GrabButton", (0, -300), [sprite("YellowBttnSliced", 320, 80, 12), collider(),
                                      {"type": "UIButton", "normalSprite": "YellowBttnSliced"}], active=False),
        obj("ButtonLabel", (0, -298), [label("", 300, 64, 14, size=28)]),
        button("Close", (300, 350), 70, 70, 40, "X", look="RedBttnSliced", size=34),
    ])
    templates = obj("Templates", (0, 0), [], [page, friend_cell()], active=False)
    return window("GiftWindow", fields, 300, [content, templates])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/GiftWindow.json", gift_window())
