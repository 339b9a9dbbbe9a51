"""Writes the viral gift flow's controller: python3 viral_gift_windows.py ../../assets/Windows

One object "ViralFriendsGift" holding its two windows: the grab window (the energy friends sent,
its picture, the friends who sent it and the take button) and the send window (two tabs of friends
in a scrolling grid of three by two, the choose-all box and the send button with the gift's or the
invitation's picture), and the templates of their cells."""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, window, write

SEND_W, SEND_H = 170, 196
GRAB_W, GRAB_H = 150, 170
SEND = "@ViralFriendsGiftWindow/"
GRAB = "@ViralFriendsGiftGrabWindow/"


def send_cell():
    base = "@Templates/SendCell/"
    fields = {"type": "ViralFriendsGiftItem", "photo": base + "Photo", "nameLabel": base + "Name",
              "mark": base + "Mark", "button": base + "Back"}
    return obj("SendCell", (0, 0), [widget(SEND_W - 10, SEND_H - 10, 20), collider(), fields], [
        obj("Back", (0, 0), [sprite("SlotBg", SEND_W - 10, SEND_H - 10, 20)]),
        obj("Photo", (0, 22), [{"type": "UITexture", "width": 110, "height": 110, "depth": 22}]),
        obj("Name", (0, -62), [plain("", SEND_W - 20, 28, 23, size=20, overflow=1)]),
        obj("Mark", (52, 66), [sprite("ChekMarkIco1", 44, 44, 26, atlas="Hud", sliced=False)]),
    ], active=False)


def grab_cell():
    base = "@Templates/GrabCell/"
    fields = {"type": "ViralFriendsGrabItem", "photo": base + "Photo", "nameLabel": base + "Name"}
    return obj("GrabCell", (0, 0), [widget(GRAB_W - 10, GRAB_H - 10, 20), fields], [
        obj("Back", (0, 0), [sprite("SlotBg", GRAB_W - 10, GRAB_H - 10, 20)]),
        obj("Photo", (0, 16), [{"type": "UITexture", "width": 100, "height": 100, "depth": 22}]),
        obj("Name", (0, -58), [plain("", GRAB_W - 20, 28, 23, size=18, overflow=1)]),
    ], active=False)


def tab(name, x, look):
    return obj(name, (x, 300), [sprite(look, 270, 70, 8), collider(), {"type": "UIButton", "normalSprite": look}],
               [obj("Label", (0, 2), [plain("", 250, 52, 9, size=26)])])


def friends_grid(name, active):
    return obj(name, (0, 40), [{"type": "UIPanel", "depth": 302, "clipping": 1, "clipCenter": [0, 0],
                                "clipSize": [3 * SEND_W + 20, 2 * SEND_H + 16], "clipSoftness": [0, 8]},
                               {"type": "UIScrollView", "movement": 1, "dragEffect": 2}], [
        obj("Grid", (0, 0), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 3,
                                             "cellWidth": SEND_W, "cellHeight": SEND_H, "pivot": 4,
                                             "hideInactive": True}])], active=active)


def send_window():
    fields = {"type": "ViralFriendsGiftWindow",
              "allFriendsGrid": SEND + "AllFriends/Grid", "appFriendsGrid": SEND + "AppFriends/Grid",
              "allFriendsScroll": SEND + "AllFriends", "appFriendsScroll": SEND + "AppFriends",
              "allFriendsTab": SEND + "AllFriendsTab", "appFriendsTab": SEND + "AppFriendsTab",
              "allFriendsButton": SEND + "AllFriendsTab", "appFriendsButton": SEND + "AppFriendsTab",
              "allFriendsLabel": SEND + "AllFriendsTab/Label", "appFriendsLabel": SEND + "AppFriendsTab/Label",
              "mailOrEnergy": SEND + "SendButton/Picture", "titleLabel": SEND + "TitleBar/Title",
              "sendButton": SEND + "SendButton", "sendLabel": SEND + "SendButton/Label",
              "selectAllButton": SEND + "SelectAll", "selectAllMark": SEND + "SelectAll/Box/Mark",
              "selectAllLabel": SEND + "SelectAll/Label", "closeButton": SEND + "Close"}
    children = [
        obj("Back", (0, 0), [sprite("WindowBg", 640, 860, 2)]),
        obj("TitleBar", (0, 390), [sprite("TitleBar", 480, 84, 3)],
            [obj("Title", (0, 2), [label("", 450, 60, 4, size=32)])]),
        tab("AllFriendsTab", -138, "TabActive"),
        tab("AppFriendsTab", 138, "Tab"),
        obj("Frame", (0, 40), [sprite("PictureFrame", 3 * SEND_W + 30, 2 * SEND_H + 30, 5)]),
        friends_grid("AllFriends", True),
        friends_grid("AppFriends", False),
        obj("SelectAll", (0, -236), [widget(300, 60, 10), collider()], [
            obj("Box", (-110, 0), [sprite("PictureFrame", 48, 48, 10)],
                [obj("Mark", (4, 4), [sprite("ChekMarkIco1", 44, 44, 11, atlas="Hud", sliced=False)])]),
            obj("Label", (36, 0), [plain("", 200, 44, 11, size=26, alignment=1)]),
        ]),
        obj("SendButton", (0, -334), [sprite("YellowBttnSliced", 300, 84, 12), collider(),
                                      {"type": "UIButton", "normalSprite": "YellowBttnSliced"}], [
            obj("Picture", (-100, 2), [sprite("oil", 43, 38, 14, atlas="Materials", sliced=False)]),
            obj("Label", (24, 2), [label("", 200, 64, 13, size=30)])]),
        button("Close", (300, 400), 70, 70, 40, "X", look="RedBttnSliced", size=34),
    ]
    return window("ViralFriendsGiftWindow", fields, 300, children)


def grab_window():
    fields = {"type": "ViralFriendsGiftGrabWindow", "grid": GRAB + "Scroll/Grid", "scrollView": GRAB + "Scroll",
              "titleLabel": GRAB + "TitleBar/Title", "descriptionLabel": GRAB + "Description",
              "friendsTitleLabel": GRAB + "FriendsTitle", "buttonLabel": GRAB + "Take/Label",
              "countLabel": GRAB + "Count", "giftSprite": GRAB + "Gift", "takeButton": GRAB + "Take",
              "closeButton": GRAB + "Close"}
    children = [
        obj("Back", (0, 0), [sprite("WindowBg", 620, 780, 2)]),
        obj("TitleBar", (0, 350), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 430, 60, 4, size=32)])]),
        obj("Description", (0, 262), [plain("", 560, 70, 5, size=24, maxLineCount=2)]),
        obj("Shine", (0, 120), [sprite("PictureFrame", 220, 220, 5)]),
        obj("Gift", (0, 120), [sprite("nectar_1", 128, 128, 6, atlas="Materials", sliced=False)]),
        obj("Count", (0, -28), [plain("", 200, 56, 7, size=42)]),
        obj("FriendsTitle", (0, -64), [plain("", 560, 40, 5, size=24)]),
        obj("Scroll", (0, -172), [{"type": "UIPanel", "depth": 302, "clipping": 1, "clipCenter": [0, 0],
                                   "clipSize": [3 * GRAB_W + 20, GRAB_H + 10], "clipSoftness": [8, 0]},
                                  {"type": "UIScrollView", "movement": 0, "dragEffect": 2}], [
            obj("Grid", (-GRAB_W, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": GRAB_W,
                                        "cellHeight": GRAB_H, "pivot": 3, "hideInactive": True}])]),
        button("Take", (0, -320), 280, 80, 12, "", look="GreenBttnSliced", size=30),
        button("Close", (290, 360), 70, 70, 40, "X", look="RedBttnSliced", size=34),
    ]
    return window("ViralFriendsGiftGrabWindow", fields, 300, children)


def viral_controller():
    fields = {"type": "ViralFriendsGift", "sendItem": "@Templates/SendCell", "grabItem": "@Templates/GrabCell",
              "viralWindowSend": "@ViralFriendsGiftWindow", "viralWindowGrab": "@ViralFriendsGiftGrabWindow"}
    templates = obj("Templates", (0, 0), [], [send_cell(), grab_cell()], active=False)
    return obj("ViralFriendsGift", (0, 0), [fields], [grab_window(), send_window(), templates])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/ViralFriendsGift.json", viral_controller())
