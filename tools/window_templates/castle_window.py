"""Writes the castle's window: python3 tools/window_templates/castle_window.py assets/Windows

The tribute waiting in the castle against the shown view's limit, beside the collect button; the
friends who paid it; the castle's views side by side (three in view, more scroll), each with its
picture, its name and a lock while it is not opened; and the invite button at the bottom."""
import sys
from ui import obj, sprite, label, plain, picture, widget, collider, button, window, write, goods

ROW_W, ROW_H = 170, 220
SPACING = 180
VIEWS_W = 3 * SPACING


def hud(name, w, h, depth, **kw):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False, **kw)


def view_row():
    base = "@Templates/View/"
    fields = {"type": "ChangeableItem", "sprite": base + "Picture", "titleLabel": base + "Title", "_lock": base + "Lock"}
    return obj("View", (0, 0), [widget(ROW_W, ROW_H, 30), collider(), {"type": "UIButton"}, fields,
                                {"type": "UIDragScrollView", "scrollView": "@Body/Views"}], [
        obj("Back", (0, 0), [sprite("PictureFrame", ROW_W, ROW_H, 30)]),
        obj("Picture", (0, 20), [picture(148, 148, 32)]),
        obj("Title", (0, -85), [plain("", ROW_W - 10, 30, 33, size=22)]),
        obj("Lock", (55, 78), [hud("BoatLock", 40, 46, 34)]),
    ], active=False)


def castle_window():
    fields = {"type": "CastleWindow", "grid": "@Body/Views/Grid", "changeableItem": "@Templates/View",
              "titleLabel": "@Body/TitleBar/Title", "guestLabel": "@Body/Guests",
              "inviteButton": "@Body/Invite", "inviteButtonLabel": "@Body/Invite/Label",
              "incomeLabel": "@Body/Income/Caption", "incomeMoneyLabel": "@Body/Income/Money",
              "collectButton": "@Body/Collect", "collectButtonLabel": "@Body/Collect/Label",
              "closeButton": "@Body/Close", "scrollView": "@Body/Views"}
    body = obj("Body", (0, 0), [], [
        obj("Back", (0, 0), [sprite("WindowBg", 680, 720, 2), collider()]),
        obj("TitleBar", (0, 340), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 430, 60, 4, size=32)])]),
        button("Close", (306, 344), 64, 64, 40, "X", look="RedBttnSliced", size=30),
        obj("Income", (-120, 220), [], [
            obj("Back", (0, -10), [sprite("PictureFrame", 330, 130, 4)]),
            obj("Caption", (0, 28), [plain("", 300, 34, 5, size=24)]),
            obj("Coin", (-70, -28), [goods("3", 46, 46, 6)]),
            obj("Money", (30, -28), [plain("", 160, 50, 6, size=34)])]),
        button("Collect", (190, 210), 220, 84, 8, "", look="YellowBttn65", size=28),
        obj("Guests", (0, 110), [plain("", 600, 40, 5, size=24)]),
        obj("Views", (0, -60), [{"type": "UIPanel", "depth": 105, "clipping": 1, "clipSize": [VIEWS_W, ROW_H + 20],
                                 "clipSoftness": [6, 0]},
                                {"type": "UIScrollView", "movement": 0, "dragEffect": 2}],
            [obj("Grid", (0, 0), [])]),
        button("Invite", (0, -280), 300, 76, 8, "", look="GreenBttnSliced", size=26),
    ])
    templates = obj("Templates", (0, 0), [], [view_row()], active=False)
    # Below the payment window (110) that a locked view opens over it.
    return window("CastleWindow", fields, 100, [body, templates])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/CastleWindow.json", castle_window())
