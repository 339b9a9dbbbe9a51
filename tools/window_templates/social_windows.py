"""Writes the templates of the gift windows (the operator's gift and the social-network gift):
python3 social_windows.py ../../assets/Windows"""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, window, write

# Three cells show side by side; more scroll.
CELL_W, CELL_H = 160, 210


def gift_cell():
    # Children in this order: the title, the picture, the count (the window finds them by place).
    return obj("GiftItem", (0, 0), [widget(CELL_W, CELL_H, 20)], [
        obj("Title", (0, 78), [plain("", 150, 44, 23, size=22)]),
        obj("Picture", (0, 8), [sprite("", 115, 115, 22, atlas="Materials", sliced=False)]),
        obj("CountBox", (0, -72), [sprite("TipBack", 110, 40, 22)],
            [obj("Count", (0, 0), [label("", 100, 36, 23, size=28)])]),
        obj("Back", (0, 0), [sprite("SlotBg", CELL_W - 10, CELL_H, 21)]),
    ])


def admin_gift_window():
    fields = {"type": "AdminGiftWindow", "grid": "@Scroll/Grid", "giftItem": "@Templates/GiftItem",
              "titleLabel": "@Title", "descriptionLabel": "@Description", "buttonLabel": "@TakeButton/Label",
              "takeButton": "@TakeButton", "closeButton": "@CloseButton", "scrollView": "@Scroll"}
    children = [
        obj("Body", (0, 0), [sprite("WindowBg", 600, 520, 2)]),
        obj("Title", (0, 232), [label("", 460, 56, 5, size=36)], [obj("Bar", (0, -2), [sprite("TitleBar", 500, 84, 4)])]),
        obj("Description", (0, 160), [plain("", 540, 70, 5, size=24)]),
        obj("Scroll", (0, -10), [{"type": "UIPanel", "depth": 272, "clipping": 1, "clipCenter": [0, 0],
                                  "clipSize": [3 * CELL_W + 20, CELL_H + 10]},
                                 {"type": "UIScrollView", "movement": 0, "dragEffect": 2}], [
            obj("Grid", (-CELL_W, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": CELL_W,
                                        "cellHeight": CELL_H, "pivot": 3, "hideInactive": True}])]),
        button("TakeButton", (0, -190), 240, 76, 12, "", look="GreenBttnSliced", size=30),
        button("CloseButton", (270, 230), 70, 70, 12, "X", look="RedBttnSliced", size=34),
        obj("Templates", (0, 0), [], [gift_cell()], active=False),
    ]
    return window("AdminGiftWindow", fields, 270, children)


def step(name, y, two_counts=False):
    counts = [obj("Count", (265, 0), [label("", 80, 40, 8, size=26)])]
    if two_counts:
        counts.append(obj("Count2", (265, -34), [label("", 80, 40, 8, size=26)]))
    return obj(name, (0, y), [], [
        obj("Label", (0, 0), [plain("", 270, 60, 7, size=24)]),
        obj("Picture", (190, 0), [sprite("gems", 70, 70, 7, atlas="Materials", sliced=False)]),
    ] + counts)


def fb_gift_window():
    fields = {"type": "FBGiftWindow", "titleLabel": "@Title", "helpLabel": "@Help",
              "registrationLabel": "@Registration/Label", "registrationSprite": "@Registration/Picture",
              "registrationCount": "@Registration/Count",
              "level10Label": "@Level10/Label", "level10Sprite": "@Level10/Picture", "level10Count": "@Level10/Count",
              "level20Label": "@Level20/Label", "level20Sprite": "@Level20/Picture", "level20Count": "@Level20/Count",
              "level20Count2": "@Level20/Count2", "charTexture": "@Char", "backTexture": "@Back",
              "takeButton": "@TakeButton", "closeButton": "@CloseButton"}
    # The character shows at its picture's size, drawn smaller beside the steps.
    character = obj("Char", (-245, -70), [{"type": "UITexture", "width": 240, "height": 330, "depth": 6}])
    character["scale"] = [0.65, 0.65, 1]
    children = [
        obj("Body", (0, 0), [sprite("WindowBg", 640, 620, 2)]),
        obj("Back", (0, 20), [{"type": "UITexture", "width": 600, "height": 420, "depth": 3}]),
        character,
        obj("Title", (0, 282), [label("", 460, 56, 9, size=36)], [obj("Bar", (0, -2), [sprite("TitleBar", 500, 84, 8)])]),
        obj("Help", (0, 212), [plain("", 540, 50, 9, size=26)]),
        step("Registration", 130),
        step("Level10", 30),
        step("Level20", -70, two_counts=True),
        button("TakeButton", (0, -250), 240, 76, 12, "OK", look="GreenBttnSliced", size=30),
        button("CloseButton", (290, 280), 70, 70, 12, "X", look="RedBttnSliced", size=34),
    ]
    return window("FBGiftWindow", fields, 270, children)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/AdminGiftWindow.json", admin_gift_window())
    write(out + "/FBGiftWindow.json", fb_gift_window())
