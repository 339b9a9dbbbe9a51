"""Writes the material tower's guest kick window: python3 tools/window_templates/mfloors_friend_window.py assets/Windows

The tower's name and the description, then one card a material the tower takes (three to a line):
the material's name with the kicks it is worth, its picture and, for a material kick, the guest's
count of it with the kick button; for a gem kick, the buy button with its price in gems."""
import sys
from ui import obj, sprite, label, plain, picture, widget, collider, window, write, goods

CARD_W, CARD_H = 204, 250


def kick_card():
    base = "@Templates/Option/"
    fields = {"type": "MFloorsKickItem", "decorateButton": base + "Kick", "rubiesButton": base + "Gems",
              "decorateButtonBack": base + "Kick", "rubiesButtonBack": base + "Gems",
              "title": base + "Title", "countLabel": base + "Count", "buttonLabel": base + "Kick/Label",
              "rubiesBuyLabel": base + "Gems/Label", "buttonCount": base + "Gems/Price", "sprite": base + "Picture"}
    return obj("Option", (0, 0), [widget(CARD_W, CARD_H, 10), fields], [
        obj("Back", (0, 0), [sprite("PictureFrame", CARD_W, CARD_H, 10)]),
        obj("Title", (0, 98), [plain("", CARD_W - 14, 30, 12, size=22)]),
        obj("Picture", (0, 30), [picture(74, 74, 12)]),
        obj("Count", (0, -22), [plain("", 150, 30, 12, size=22)]),
        obj("Kick", (0, -82), [sprite("YellowBttn50", 170, 60, 12), collider(),
                               {"type": "UIButton", "normalSprite": "YellowBttn50"}],
            [obj("Label", (0, 2), [label("", 150, 44, 13, size=24)])]),
        obj("Gems", (0, -82), [sprite("GeenBttn50", 170, 60, 12), collider(),
                               {"type": "UIButton", "normalSprite": "GeenBttn50"}], [
            obj("Label", (-28, 2), [label("", 90, 44, 13, size=22)]),
            obj("Price", (34, 2), [label("", 40, 44, 13, size=24)]),
            obj("Gem", (64, 2), [goods("5", 28, 28, 13)])], active=False),
    ], active=False)


def mfloors_friend_window():
    fields = {"type": "MFloorsFriendWindow", "grid": "@Body/Options", "knockItem": "@Templates/Option",
              "titleLabel": "@Body/TitleBar/Title", "descriptionLabel": "@Body/Description",
              "closeButton": "@Body/Close"}
    body = obj("Body", (0, 0), [], [
        obj("Back", (0, 0), [sprite("WindowBg", 680, 460, 2), collider()]),
        obj("TitleBar", (0, 220), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 430, 60, 4, size=32)])]),
        obj("Close", (306, 224), [sprite("RedBttnSliced", 64, 64, 40), collider(), {"type": "UIButton"}],
            [obj("Label", (0, 2), [label("X", 44, 48, 41, size=30)])]),
        obj("Description", (0, 135), [plain("", 600, 80, 5, size=22, maxLineCount=3)]),
        obj("Options", (0, -70), []),
    ])
    templates = obj("Templates", (0, 0), [], [kick_card()], active=False)
    # Over the friend's island only; below the messages and the wait window.
    return window("MFloorsFriendWindow", fields, 110, [body, templates])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/MFloorsFriendWindow.json", mfloors_friend_window())
