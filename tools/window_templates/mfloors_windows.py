"""Writes the material tower's window: python3 tools/window_templates/mfloors_windows.py assets/Windows

The tower's name, its level and the tip button at the top; the friends who kicked the level (four by
two in view, scrolling beyond eight) or the description with the invite and help buttons; the level's
kicks against its need over a bar, beside the buy button while kicks are missing, or the grow button
once the level has them (the final reward button in the final step); below, one item for each kind of
material the tower takes. The code widens the background and the friends' clip with the kinds."""
import sys
from ui import obj, sprite, label, plain, picture, widget, collider, button, window, write, goods

CELL_W, CELL_H = 92, 94
ITEM_W, ITEM_H = 190, 200


def friend_cell():
    base = "@Templates/Friend/"
    fields = {"type": "FloorsFriendItem", "photo": base + "Photo", "nameLabel": base + "Name"}
    return obj("Friend", (0, 0), [widget(CELL_W - 6, CELL_H - 6, 30), fields,
                                  {"type": "UIDragScrollView", "scrollView": "@Body/Friends"}], [
        obj("Back", (0, 0), [sprite("SlotBg", CELL_W - 6, CELL_H - 6, 30)]),
        obj("Photo", (0, 10), [{"type": "UITexture", "width": 58, "height": 58, "depth": 32}]),
        obj("Name", (0, -32), [plain("", CELL_W - 10, 24, 33, size=15, overflow=1)]),
    ], active=False)


def material_item():
    base = "@Templates/Material/"
    fields = {"type": "MFloorsMaterialItem", "searchButton": base + "Search", "decorateButton": base + "Kick",
              "rubiesButton": base + "Gems", "decorateButtonBack": base + "Kick", "rubiesButtonBack": base + "Gems",
              "title": base + "Title", "countLabel": base + "Count", "buttonLabel": base + "Kick/Label",
              "rubiesBuyLabel": base + "Gems/Label", "buttonCount": base + "Gems/Price", "sprite": base + "Picture"}
    return obj("Material", (0, 0), [widget(ITEM_W - 10, ITEM_H, 20), fields], [
        obj("Back", (0, 0), [sprite("SlotBg", ITEM_W - 10, ITEM_H, 20)]),
        obj("Title", (0, 76), [plain("", ITEM_W - 24, 40, 22, size=21, maxLineCount=2)]),
        obj("Picture", (0, 18), [picture(74, 74, 22), collider()]),
        obj("Count", (46, -22), [label("", 80, 30, 23, size=22, align=3)]),
        button("Search", (58, 36), 40, 40, 24, "?", look="BlueGreenBttn50", size=24),
        button("Kick", (0, -68), 150, 54, 24, "", look="YellowBttn50", size=24),
        obj("Gems", (0, -68), [sprite("GreenBttn50", 150, 54, 24), collider(),
                               {"type": "UIButton", "normalSprite": "GreenBttn50"}], [
            obj("Label", (-28, 2), [label("", 80, 40, 25, size=22)]),
            obj("Price", (30, 2), [label("", 34, 40, 25, size=22)]),
            obj("Gem", (56, 2), [goods("5", 26, 26, 25)])]),
    ], active=False)


def mfloors_window():
    fields = {"type": "MFloorsWindow", "grid": "@Body/Friends/Grid", "floorsFriendTemplate": "@Templates/Friend",
              "floorMaterialTemplate": "@Templates/Material", "materialGrid": "@Body/Materials/Grid",
              "titleLabel": "@Body/TitleBar/Title", "levelLabel": "@Body/Level",
              "descriptionLabel": "@Body/Description", "descriptionTitleLabel": "@Body/DescriptionTitle",
              "needCountLabel": "@Body/NeedCount", "buildButton": "@Body/Build", "bButton": "@Body/Materials",
              "buildButtonLabel": "@Body/Build/Label", "notReadyPanel": "@Body/NotReady",
              "inviteButton": "@Body/Invite", "inviteButtonLabel": "@Body/Invite/Label",
              "finalRewardButton": "@Body/FinalReward", "finalRewardLabel": "@Body/FinalReward/Label",
              "progressBar": "@Body/Bar/Fill", "backSprite": "@Body/Back", "readyLabel": "@Body/Ready",
              "FBHelpLabel": "@Body/Help/Label", "buyButton": "@Body/NotReady/Buy",
              "buyButtonLabel": "@Body/NotReady/Buy/Label", "buyButtonCountLabel": "@Body/NotReady/Buy/Count",
              "tipButton": "@Body/Tip", "closeButton": "@Body/Close", "scrollView": "@Body/Friends"}
    body = obj("Body", (0, 0), [], [
        obj("Back", (0, 0), [sprite("WindowBg", 612, 667, 2), collider()]),
        obj("TitleBar", (0, 318), [sprite("TitleBar", 420, 80, 3)],
            [obj("Title", (0, 2), [label("", 390, 56, 4, size=30)])]),
        button("Close", (266, 318), 60, 60, 40, "X", look="RedBttnSliced", size=28),
        obj("Level", (0, 258), [plain("", 300, 40, 5, size=26)]),
        button("Tip", (-250, 258), 44, 44, 6, "?", look="BlueGreenBttn50", size=26),
        obj("DescriptionTitle", (0, 218), [plain("", 520, 36, 5, size=24)]),
        obj("Description", (0, 150), [plain("", 520, 96, 5, size=21, maxLineCount=3)]),
        button("Invite", (0, 76), 240, 62, 8, "", look="GreenBttnSliced", size=22),
        button("Help", (196, 258), 150, 46, 8, "", look="BlueGreenBttn50", size=20),
        obj("Friends", (0, 144), [{"type": "UIPanel", "depth": 310, "clipping": 1, "clipCenter": [-1, -28],
                                   "clipSize": [366, 188], "clipSoftness": [0, 6]},
                                  {"type": "UIScrollView", "movement": 1, "dragEffect": 2}],
            [obj("Grid", (-2 * CELL_W + CELL_W / 2, 66 - CELL_H / 2),
                 [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 4, "cellWidth": CELL_W, "cellHeight": CELL_H,
                   "pivot": 0, "hideInactive": True}])]),
        obj("Bar", (0, 6), [], [
            obj("Frame", (0, 0), [sprite("PictureFrame", 420, 44, 6)]),
            obj("Fill", (0, 0), [sprite("GreenBttnSliced", 412, 36, 7, sliced=False, spriteType=2, fillDirection=1)]),
        ]),
        obj("NeedCount", (0, 6), [label("", 400, 40, 8, size=24)]),
        obj("Ready", (0, -200), [plain("", 520, 80, 5, size=26, maxLineCount=2)], active=False),
        obj("NotReady", (0, -58), [], [
            obj("Buy", (0, 0), [sprite("GreenBttnSliced", 240, 64, 8), collider(),
                                {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
                obj("Label", (-40, 2), [label("", 110, 50, 9, size=24)]),
                obj("Count", (44, 2), [label("", 50, 44, 9, size=24)]),
                obj("Gem", (86, 2), [goods("5", 30, 30, 9)])]),
        ]),
        button("Build", (0, -58), 240, 64, 8, "", look="YellowBttnSliced", size=26),
        button("FinalReward", (0, -58), 240, 64, 8, "", look="YellowBttnSliced", size=26),
        obj("Materials", (0, -214), [], [
            obj("Grid", (0, 0), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 0, "cellWidth": ITEM_W,
                                  "cellHeight": ITEM_H, "pivot": 0, "hideInactive": True}])]),
    ])
    templates = obj("Templates", (0, 0), [], [friend_cell(), material_item()], active=False)
    return window("MFloorsWindow", fields, 300, [body, templates])


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/MFloorsWindow.json", mfloors_window())
