"""Writes the fair's windows: python3 tools/window_templates/fair_windows.py assets/Windows

FairWindow: the fair's forms side by side, each a framed picture with its name and a lock (every
form opens for its materials). FairOpenWindow: shown over the choice, the form's name, a line on what
the fair does, the material rows (built by the code into "Body/Rows", four in view, arrows beyond)
and the start button. FairWindowProgress: the fair's name and the running form's, the friends who
kicked (four by two in view, scrolling beyond eight) or the line that nobody has yet with the invite
button, the kicks against the form's need beside the buy button (its price in gems), or the finish
button once the kicks are there."""
import sys
from ui import obj, sprite, label, plain, picture, widget, collider, button, window, write, goods
from kick_tower_window import friend_cell, CELL_W, CELL_H, LIST_W, LIST_H

FORM_W, FORM_H = 205, 290


def form_row():
    base = "@Templates/Form/"
    fields = {"type": "FairItem", "sprite": base + "Picture", "titleLabel": base + "Title", "_lock": base + "Lock"}
    return obj("Form", (0, 0), [widget(FORM_W - 10, FORM_H, 10), collider(), {"type": "UIButton"}, fields], [
        obj("Back", (0, 0), [sprite("PictureFrame", FORM_W - 10, FORM_H, 10)]),
        obj("Picture", (0, 25), [picture(213, 213, 12)]),
        obj("Title", (0, -118), [plain("", FORM_W - 24, 44, 13, size=24, overflow=1)]),
        obj("Lock", (78, 108), [sprite("BoatLock", 64, 72, 14, atlas="Hud", sliced=False)]),
    ], active=False)


def fair_window():
    fields = {"type": "FairWindow", "grid": "@Body/Forms", "changeableItem": "@Templates/Form",
              "titleLabel": "@Body/TitleBar/Title", "descriptionLabel": "@Body/Description",
              "closeButton": "@Body/Close"}
    body = obj("Body", (0, 0), [], [
        obj("Back", (0, 0), [sprite("WindowBg", 690, 560, 2), collider()]),
        obj("TitleBar", (0, 262), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 430, 60, 4, size=32)])]),
        button("Close", (306, 266), 64, 64, 40, "X", look="RedBttnSliced", size=30),
        obj("Description", (0, 190), [plain("", 620, 60, 5, size=22, maxLineCount=2)]),
        obj("Forms", (0, -40), [{"type": "UIGrid", "arrangement": 0, "cellWidth": FORM_W + 10, "cellHeight": FORM_H,
                                 "pivot": 4, "hideInactive": True}]),
    ])
    templates = obj("Templates", (0, 0), [], [form_row()], active=False)
    return window("FairWindow", fields, 300, [body, templates])


def fair_open_window():
    fields = {"type": "FairOpenWindow", "actionButton": "@Body/Start", "actionButtonSprite": "@Body/Start",
              "actionButtonLabel": "@Body/Start/Label", "unitTitleLabel": "@Body/TitleBar/Title",
              "descriptionLabel": "@Body/Description", "leftArrow": "@Body/LeftArrow",
              "rightArrow": "@Body/RightArrow", "closeButton": "@Body/Close"}
    body = obj("Body", (0, 0), [], [
        obj("Back", (0, 0), [sprite("WindowBg", 700, 520, 322), collider()]),
        obj("TitleBar", (0, 242), [sprite("TitleBar", 460, 84, 323)],
            [obj("Title", (0, 2), [label("", 430, 60, 324, size=30)])]),
        button("Close", (306, 246), 64, 64, 340, "X", look="RedBttnSliced", size=30),
        obj("Description", (0, 172), [plain("", 620, 60, 325, size=22, maxLineCount=2)]),
        obj("Rows", (0, -10), [widget(640, 250, 324)]),
        obj("LeftArrow", (-320, -10), [sprite("ArrowLeft", 50, 70, 336, atlas="Hud", sliced=False), collider()]),
        obj("RightArrow", (320, -10), [sprite("ArrowRight", 50, 70, 336, atlas="Hud", sliced=False), collider()]),
        button("Start", (0, -200), 280, 80, 330, "", look="GreenBttn50", size=30),
    ])
    return window("FairOpenWindow", fields, 320, [body])


def fair_window_progress():
    fields = {"type": "FairWindowProgress", "grid": "@Body/Friends/Grid", "floorsFriendTemplate": "@Templates/Friend",
              "titleLabel": "@Body/TitleBar/Title", "fairTypeLabel": "@Body/FairType",
              "visitorsLabel": "@Body/Visitors", "visitorsDescriptionLabel": "@Body/Nobody",
              "needCountLabel": "@Body/NeedCount",
              "buyButton": "@Body/Buy", "buyButtonLabel": "@Body/Buy/Label", "buyButtonCountLabel": "@Body/Buy/Count",
              "buildButton": "@Body/Finish", "buildButtonLabel": "@Body/Finish/Label",
              "inviteButton": "@Body/Invite", "inviteButtonLabel": "@Body/Invite/Label",
              "closeButton": "@Body/Close", "scrollView": "@Body/Friends"}
    body = obj("Body", (0, 0), [], [
        obj("Back", (0, 0), [sprite("WindowBg", 680, 640, 2), collider()]),
        obj("TitleBar", (0, 300), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 430, 60, 4, size=32)])]),
        button("Close", (306, 304), 64, 64, 40, "X", look="RedBttnSliced", size=30),
        obj("FairType", (0, 232), [plain("", 600, 44, 5, size=28)]),
        obj("Visitors", (0, 180), [plain("", 600, 40, 5, size=24)]),
        obj("Nobody", (0, 90), [plain("", 560, 110, 5, size=22, maxLineCount=4)]),
        button("Invite", (0, -120), 260, 70, 8, "", look="GreenBttnSliced", size=24),
        obj("Friends", (0, 50), [{"type": "UIPanel", "depth": 310, "clipping": 1, "clipSize": [LIST_W, LIST_H],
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
        button("Finish", (0, -280), 260, 70, 8, "", look="YellowBttnSliced", size=28),
    ])
    templates = obj("Templates", (0, 0), [], [friend_cell()], active=False)
    return window("FairWindowProgress", fields, 300, [body, templates])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/FairWindow.json", fair_window())
    write(out + "/FairOpenWindow.json", fair_open_window())
    write(out + "/FairWindowProgress.json", fair_window_progress())
