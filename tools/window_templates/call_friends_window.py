"""Writes the call-friends window: python3 call_friends_window.py ../../assets/Windows

Pages of eight friend cells (four by two, a page 560 wide), the page buttons under them (the first
one, "1", is the template of the others) and the button that asks all playing friends at once."""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, window, write

PAGE_W, PAGE_H = 560, 400
CELL_W, CELL_H = 136, 196
# The page strip's own place, as the window puts it back at each opening; the pages sit above it.
STRIP_Y = -162
PAGES_Y = 182


def page_row(row_y, pages_y, strip_y, page_button):
    """The row of pages that snaps page by page, the drag area over it, its arrows and the strip of
    page buttons under it (PAGE_BUTTON, "1", the template of the others). The gift window has the same."""
    return [
        obj("Scroll", (0, row_y), [{"type": "UIPanel", "depth": 311, "clipping": 1, "clipCenter": [0, pages_y],
                                    "clipSize": [PAGE_W, PAGE_H], "clipSoftness": [8, 0]},
                                   {"type": "UIScrollView", "movement": 0, "dragEffect": 2},
                                   {"type": "SharpScroll", "grid": "@Content/Scroll/Pages"}],
            [obj("Pages", (0, pages_y), [{"type": "UIGrid", "arrangement": 0, "cellWidth": PAGE_W,
                                          "cellHeight": PAGE_H, "pivot": 0, "hideInactive": True},
                                         # The paging component centres the pages.
                                         {"type": "UICenterOnChild", "springStrength": 10, "enabled": False}])]),
        obj("DragArea", (0, row_y + pages_y), [widget(PAGE_W, PAGE_H, 6), collider(),
                                               {"type": "UIDragScrollView", "scrollView": "@Content/Scroll"}]),
        obj("Prev", (-305, row_y + pages_y), [sprite("ArrowLeft", 44, 64, 44, atlas="Hud", sliced=False),
                                              collider(), {"type": "UIButton", "normalSprite": "ArrowLeft"}]),
        obj("Next", (305, row_y + pages_y), [sprite("ArrowRight", 44, 64, 44, atlas="Hud", sliced=False),
                                             collider(), {"type": "UIButton", "normalSprite": "ArrowRight"}]),
        obj("PageStrip", (0, strip_y), [{"type": "PaginatorScroll", "scroll": "@Content/PageStrip/View",
                                         "anchorForGrid": "@Content/PageStrip/Anchor"}], [
            obj("Anchor", (0, 0)),
            obj("View", (0, 0), [{"type": "UIPanel", "depth": 312, "clipping": 1, "clipSize": [420, 70]},
                                 {"type": "UIScrollView", "movement": 0, "dragEffect": 2}],
                [obj("Buttons", (0, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 60, "cellHeight": 60,
                                          "pivot": 4},
                                         {"type": "UICenterOnChild", "springStrength": 10}], [page_button])])]),
    ]


def friend_cell():
    base = "@Templates/Cell/"
    fields = {"type": "CallFriendItem", "button": base + "Call", "photo": base + "Photo",
              "nameLabel": base + "Name", "buttonLabel": base + "Call/Label"}
    return obj("Cell", (0, 0), [widget(CELL_W - 6, CELL_H - 6, 20), collider(), fields], [
        obj("Back", (0, 0), [sprite("SlotBg", CELL_W - 6, CELL_H - 6, 20)]),
        obj("Photo", (0, 36), [{"type": "UITexture", "width": 96, "height": 96, "depth": 22}]),
        obj("Name", (0, -30), [plain("", CELL_W - 16, 28, 23, size=18, overflow=1)]),
        button("Call", (0, -70), 116, 44, 24, "", look="GreenBttnSliced", size=18),
    ], active=False)


def call_friends_window():
    fields = {"type": "CallFriendsWindow", "friendContainer": "@Templates/Page", "friendItem": "@Templates/Cell",
              "pageButtonTemplate": "@Content/PageStrip/View/Buttons/1",
              "pageButtonGrid": "@Content/PageStrip/View/Buttons", "center": "@Content/Scroll/Pages",
              "nextButton": "@Content/Next", "prevButton": "@Content/Prev", "callAllButton": "@Content/CallAll",
              "closeButton": "@Content/Close", "titleLabel": "@Content/TitleBar/Title",
              "descriptionLabel": "@Content/Description", "buttonLabel": "@Content/CallAll/Label",
              "sharpScroll": "@Content/Scroll", "paginatorScr": "@Content/PageStrip", "containerStepX": PAGE_W}
    page = obj("Page", (0, 0), [widget(PAGE_W, PAGE_H, 10),
                                {"type": "UIGrid", "arrangement": 0, "maxPerLine": 4, "cellWidth": CELL_W,
                                 "cellHeight": CELL_H + 4, "pivot": 4, "hideInactive": True}], active=False)
    page_button = obj("1", (0, 0), [sprite("PageBttn", 50, 50, 42, atlas="Progression", sliced=False), collider(),
                                    {"type": "UIButton", "normalSprite": "PageBttn"}],
                      [obj("Label", (0, 2), [label("1", 40, 36, 43, size=24)])])
    content = obj("Content", (0, 0), [], [
        obj("Back", (0, 0), [sprite("WindowBg", 660, 800, 2)]),
        obj("TitleBar", (0, 366), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 430, 60, 4, size=34)])]),
        obj("Description", (0, 286), [plain("", 580, 64, 5, size=24, maxLineCount=2)]),
        *page_row(STRIP_Y, PAGES_Y, -232, page_button),
        button("CallAll", (0, -320), 320, 80, 12, "", look="YellowBttnSliced", size=28),
        button("Close", (300, 370), 70, 70, 40, "X", look="RedBttnSliced", size=34),
    ])
    templates = obj("Templates", (0, 0), [], [page, friend_cell()], active=False)
    return window("CallFriendsWindow", fields, 300, [content, templates])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/CallFriendsWindow.json", call_friends_window())
