"""Writes the kick tower's window: python3 tools/window_templates/kick_tower_window.py assets/Windows

The tower's picture and floor on the left; on the right its heading and either the description with
the invite button or the friends who kicked the floor (four by two in view, scrolling beyond eight);
below them the floor's kicks against its need, beside the buy button (the missing kicks in gems), or
the grow button once the floor has them."""
import sys
from ui import obj, sprite, label, plain, picture, widget, collider, button, window, write, goods

CELL_W, CELL_H = 104, 100
LIST_W, LIST_H = 4 * CELL_W, 2 * CELL_H


def friend_cell():
    base = "@Templates/Friend/"
    fields = {"type": "FloorsFriendItem", "photo": base + "Photo", "nameLabel": base + "Name"}
    return obj("Friend", (0, 0), [widget(CELL_W - 6, CELL_H - 6, 30), fields,
                                  {"type": "UIDragScrollView", "scrollView": "@Body/Friends"}], [
        obj("Back", (0, 0), [sprite("SlotBg", CELL_W - 6, CELL_H - 6, 30)]),
        obj("Photo", (0, 12), [{"type": "UITexture", "width": 60, "height": 60, "depth": 32}]),
        obj("Name", (0, -32), [plain("", CELL_W - 12, 24, 33, size=16, overflow=1)]),
    ], active=False)


def kick_tower_window():
    fields = {"type": "FloorsWindow", "grid": "@Body/Friends/Grid", "floorsFriendTemplate": "@Templates/Friend",
              "titleLabel": "@Body/TitleBar/Title", "levelLabel": "@Body/Level",
              "descriptionLabel": "@Body/Description", "descriptionTitleLabel": "@Body/DescriptionTitle",
              "needCountLabel": "@Body/NeedCount", "titleSprite": "@Body/Picture",
              "buyButton": "@Body/Buy", "buyButtonLabel": "@Body/Buy/Label", "buyButtonCountLabel": "@Body/Buy/Count",
              "buildButton": "@Body/Build", "buildButtonLabel": "@Body/Build/Label",
              "inviteButton": "@Body/Invite", "inviteButtonLabel": "@Body/Invite/Label",
              "closeButton": "@Body/Close", "scrollView": "@Body/Friends"}
    body = obj("Body", (0, 0), [], [
        obj("Back", (0, 0), [sprite("WindowBg", 680, 640, 2), collider()]),
        obj("TitleBar", (0, 300), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 430, 60, 4, size=32)])]),
        button("Close", (306, 304), 64, 64, 40, "X", look="RedBttnSliced", size=30),
        obj("PictureBack", (-210, 90), [sprite("PictureFrame", 210, 300, 4)]),
        obj("Picture", (-210, 110), [picture(10, 175, 6)]),
        obj("Level", (-210, -30), [label("", 200, 44, 7, size=26)]),
        obj("DescriptionTitle", (110, 210), [plain("", 420, 40, 5, size=26)]),
        obj("Description", (110, 120), [plain("", 420, 120, 5, size=21, maxLineCount=4)]),
        button("Invite", (110, 10), 260, 70, 8, "", look="GreenBttnSliced", size=24),
        obj("Friends", (110, 80), [{"type": "UIPanel", "depth": 310, "clipping": 1, "clipSize": [LIST_W, LIST_H],
                                    "clipSoftness": [0, 6]},
                                   {"type": "UIScrollView", "movement": 1, "dragEffect": 2}],
            [obj("Grid", (-LIST_W / 2 + CELL_W / 2, LIST_H / 2 - CELL_H / 2),
                 [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 4, "cellWidth": CELL_W, "cellHeight": CELL_H,
                   "pivot": 0, "hideInactive": True}])]),
        obj("NeedCount", (-125, -213), [plain("", 388, 72, 6, size=26, maxLineCount=2)]),
        obj("Buy", (190, -213), [sprite("GreenBttnSliced", 220, 76, 8), collider(),
                                 {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
            obj("Label", (-34, 2), [label("", 110, 56, 9, size=26)]),
            obj("Count", (44, 2), [label("", 50, 48, 9, size=26)]),
            obj("Gem", (84, 2), [goods("5", 32, 32, 9)])]),
        button("Build", (0, -270), 260, 70, 8, "", look="YellowBttnSliced", size=28),
    ])
    templates = obj("Templates", (0, 0), [], [friend_cell()], active=False)
    return window("FloorsWindow", fields, 300, [body, templates])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/FloorsWindow.json", kick_tower_window())
