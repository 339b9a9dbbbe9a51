"""Writes the invites window: python3 invites_window.py ../../assets/Windows

Two pages in one window. The invites page: three tabs (search, requests, neighbours), the search
box with the player's own id, the found player's photo and the list of entries of the open tab.
The ladder page: the stages of the friends ladder side by side, the help and the invite button."""
import sys

from ui import obj, sprite, label, plain, widget, collider, button, window, write

W, H = 660, 1040
LIST_W, LIST_H = 600, 430
ENTRY_W, ENTRY_H = 290, 104
STAGE_W, STAGE_H = 196, 330
VIEW = {"type": "UIScrollView", "movement": 1, "dragEffect": 2, "restrictWithinPanel": True}


def entry():
    root = "@Templates/Entry"
    fields = {"type": "InvitesItem", "search": root + "/Search", "request": root + "/Request",
              "invite": root + "/Invite", "goToFriend": root + "/GoToFriend", "nameLabel": root + "/Name",
              "addLabel": root + "/Search/Label", "rejectLabel": root + "/Request/Reject/Label",
              "acceptLabel": root + "/Request/Accept/Label", "goToFriendLabel": root + "/GoToFriend/Label",
              "photo": root + "/Photo"}
    return obj("Entry", (0, 0), [widget(ENTRY_W - 6, ENTRY_H - 6, 320), fields,
                                 {"type": "UIDragScrollView"}, collider()], [
        obj("Back", (0, 0), [sprite("SlotBg", ENTRY_W - 6, ENTRY_H - 6, 321)]),
        obj("Photo", (-94, 0), [{"type": "UITexture", "width": 84, "height": 84, "depth": 322}]),
        obj("Name", (48, 24), [plain("", 180, 32, 323, size=20, overflow=1)]),
        button("Search", (48, -20), 150, 46, 324, "", look="GreenBttnSliced", size=20),
        button("GoToFriend", (48, -20), 150, 46, 324, "", look="YellowBttnSliced", size=20),
        obj("Request", (48, -20), [], [
            button("Accept", (-40, 0), 76, 46, 324, "", look="GreenBttnSliced", size=16),
            button("Reject", (40, 0), 76, 46, 324, "", look="RedBttnSliced", size=16)]),
        obj("Invite", (48, -20), [], []),
    ], active=False)


def stage():
    root = "@Templates/Stage"
    fields = {"type": "FreebieItem", "buyedItem": root + "/CollectedItem", "getRewardButton": root + "/Front/Collect",
              "titleLabel": root + "/Front/Title", "progressLabel": root + "/Front/Progress",
              "countLabel": root + "/Front/Count", "rewardSprite": root + "/Front/Reward",
              "buttonSprite": root + "/Front/Collect", "buttonLabel": root + "/Front/Collect/Label",
              "checkLabel": root + "/Front/Check", "tweenScaleBack": root + "/Back", "front": root + "/Front",
              "glow": root + "/Glow", "panel": root, "background": root + "/Back", "rewatdTip": root + "/Front/Reward",
              "MinDepth": 325, "CountItems": 5}
    return obj("Stage", (0, 0), [{"type": "UIPanel", "depth": 330}, widget(STAGE_W, STAGE_H, 1), fields], [
        obj("Glow", (0, 0), [sprite("YellowBttnSliced", STAGE_W + 14, STAGE_H + 14, 1)]),
        obj("Back", (0, 0), [sprite("SlotBg", STAGE_W - 8, STAGE_H - 8, 2),
                             {"type": "UITweenScale", "enabled": False, "from": [1, 1, 1], "to": [1.04, 1.04, 1],
                              "duration": 0.3}]),
        obj("Front", (0, 0), [{"type": "UITweenPosition", "enabled": False, "from": [0, 0, 0], "to": [0, 6, 0],
                               "duration": 0.3}], [
            obj("Title", (0, 128), [plain("", STAGE_W - 20, 30, 4, size=20)]),
            obj("Progress", (0, 88), [label("", STAGE_W - 20, 40, 4, size=30)]),
            obj("Reward", (0, 0), [sprite("", 100, 100, 5, atlas="", sliced=False), collider(),
                                   {"type": "ClickTipOnCollider"}]),
            obj("Count", (30, -52), [label("", 100, 36, 6, size=28, align=3)]),
            obj("Check", (0, -100), [label("\u2714", 60, 50, 6, size=40, color="#7CFC00FF")]),
            button("Collect", (0, -120), 170, 56, 7, "", look="YellowBttn50", size=22),
        ]),
        obj("CollectedItem", (0, 0), [sprite("", 60, 60, 40, atlas="", sliced=False), {"type": "CollectedItem"}],
            active=False),
    ], active=False)


def tab(name, x):
    return button(name, (x, 392), 190, 64, 14, "", look="Tab", size=22)


def list_panel(name, y, grid_name, columns, depth):
    clip_y = 0
    return obj(name, (0, y), [{"type": "UIPanel", "depth": depth, "clipping": 1, "clipSize": [LIST_W, LIST_H],
                               "clipSoftness": [4, 4]}, VIEW], [
        obj(grid_name, (-LIST_W / 2 + ENTRY_W / 2 + 6, LIST_H / 2 - ENTRY_H / 2 - 4),
            [{"type": "UIGrid", "arrangement": 0, "maxPerLine": columns, "cellWidth": ENTRY_W + 6,
              "cellHeight": ENTRY_H + 4, "pivot": 0, "hideInactive": True}]),
    ])


def invites_window():
    P = "@Content/Invites/"
    L = "@Content/Ladder/"
    fields = {"type": "InvitesWindow", "RewardMark": P + "PageButton/Mark",
              "TitleLable": L + "Title", "BodyLable": L + "Body", "ButtonInvite": L + "Invite/Label",
              "inviteWind": "@Content/Invites", "freebieWind": "@Content/Ladder",
              "updateButton": P + "Search/Reload", "inviteItem": "@Templates/Entry", "freebieItem": "@Templates/Stage",
              "Tabs": [P + "TabSearch", P + "TabRequests", P + "TabNeighbors"],
              "openNeighbors": P + "Neighbors", "openRequests": P + "Requests", "openSearch": P + "Search",
              "searchedBackground": P + "Search/Find", "addSearchedBackground": P + "Search/Add",
              "mainTitleLabel": "@Content/TitleBar/Title", "listNeighborsLabel": P + "Neighbors/ListTitle",
              "addButtonLabel": P + "Search/Add/Label", "findButtonLabel": P + "Search/Find/Label",
              "copyButtonLabel": P + "Search/Copy/Label", "descrRequestsLabel": P + "Requests/Description",
              "descrIdLabel": P + "Search/Description", "neighborsPanelLabel": P + "TabNeighbors/Label",
              "listRequestsLabel": P + "TabRequests/Label", "input": P + "Search/Input",
              "userIdLabel": P + "Search/OwnId", "searchPersonPhoto": P + "Search/Photo",
              "searchPersonLabel": P + "Search/Found",
              "searchGrid": P + "Search/List/Grid", "requestGrid": P + "Requests/List/Grid",
              "neighborsGrid": P + "Neighbors/List/Grid", "freebieGrid": L + "Stages",
              "closeButton": "@Content/Close", "pageButton": P + "PageButton", "backButton": L + "Back",
              "helpButton": L + "Help", "inviteButton": L + "Invite", "copyButton": P + "Search/Copy",
              "clearButton": P + "Search/Clear"}
    search = obj("Search", (0, 0), [], [
        obj("Description", (0, 320), [plain("", 600, 56, 12, size=20, maxLineCount=2)]),
        obj("OwnId", (-120, 262), [label("", 340, 40, 12, size=26)]),
        button("Copy", (110, 262), 110, 50, 12, "", look="GreenBttnSliced", size=20),
        button("Clear", (240, 262), 70, 50, 12, "X", look="RedBttnSliced", size=24),
        obj("Input", (-150, 196), [sprite("PictureFrame", 280, 56, 12), collider(),
                                   {"type": "UIInput", "label": "@Content/Invites/Search/Input/Label",
                                    "characterLimit": 40}], [
            obj("Label", (0, 0), [plain("", 260, 44, 13, size=22, align=1)])]),
        button("Find", (70, 196), 140, 56, 12, "", look="YellowBttnSliced", size=22),
        button("Add", (226, 196), 140, 56, 12, "", look="GreyBttnSliced", size=20),
        obj("Photo", (-230, 112), [{"type": "UITexture", "width": 90, "height": 90, "depth": 13}]),
        obj("Found", (-60, 112), [plain("", 240, 40, 13, size=22, align=1)]),
        button("Reload", (230, 112), 130, 50, 12, "\u21bb", look="GreenBttnSliced", size=28),
        list_panel("List", -170, "Grid", 2, 321),
    ])
    requests = obj("Requests", (0, 0), [], [
        obj("Description", (0, 300), [plain("", 600, 80, 12, size=22, maxLineCount=3)]),
        list_panel("List", -120, "Grid", 2, 322),
    ], active=False)
    neighbors = obj("Neighbors", (0, 0), [], [
        obj("ListTitle", (0, 320), [plain("", 600, 44, 12, size=24)]),
        list_panel("List", -60, "Grid", 2, 323),
    ], active=False)
    invites = obj("Invites", (0, 0), [], [
        tab("TabSearch", -200), tab("TabRequests", 0), tab("TabNeighbors", 200),
        search, requests, neighbors,
        button("PageButton", (0, -440), 400, 76, 12, "", look="YellowBttnSliced", size=28, children=[
            obj("Mark", (190, 30), [sprite("RedBttnSliced", 34, 34, 15)], [
                obj("Label", (0, 1), [label("!", 30, 30, 16, size=24)])], active=False)]),
    ])
    ladder = obj("Ladder", (0, 0), [], [
        obj("Title", (0, 380), [label("", 600, 50, 12, size=32)]),
        obj("Body", (0, 300), [plain("", 600, 100, 12, size=22, maxLineCount=4)]),
        obj("Stages", (-2 * (STAGE_W + 8) / 2, 20), [{"type": "UIGrid", "arrangement": 0, "cellWidth": STAGE_W + 8,
                                                      "cellHeight": STAGE_H, "pivot": 0, "hideInactive": True}]),
        button("Help", (-250, -300), 80, 70, 12, "?", look="GreenBttnSliced", size=34),
        button("Invite", (0, -300), 340, 80, 12, "", look="YellowBttnSliced", size=28),
        button("Back", (0, -420), 200, 64, 12, "\u2190", look="GreenBttnSliced", size=30),
    ], active=False)
    content = obj("Content", (0, 0), [], [
        obj("Back", (0, 0), [sprite("WindowBg", W, H, 2)]),
        obj("TitleBar", (0, 486), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 430, 60, 4, size=34)])]),
        invites, ladder,
        button("Close", (300, 490), 70, 70, 40, "X", look="RedBttnSliced", size=34),
    ])
    templates = obj("Templates", (0, 0), [], [entry(), stage()], active=False)
    return window("InvitesWindow", fields, 120, [content, templates])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/InvitesWindow.json", invites_window())
