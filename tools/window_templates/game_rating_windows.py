"""Writes the game rating's points window and leaderboard and puts the rating button into the HUD:
python3 tools/window_templates/game_rating_windows.py assets/Windows assets/Hud/HUD.json"""
import json
import sys
from ui import *

out, hud_path = sys.argv[1], sys.argv[2]

def hud_sprite(name, w, h, depth):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False)

# ---- The points window: the picture, the points, one row per exchange item, the leaderboard ----

I = "PointsItem/"
item = obj("PointsItem", (0, 0), [
    widget(190, 250, 11),
    {"type": "PointsItem", "countLabel": "@" + I + "Points/Count", "materialSprite": "@" + I + "Picture",
     "addButtonLabel": "@" + I + "Add/Label", "addButton": "@" + I + "Add",
     "searchButtonLabel": "@" + I + "Search/Label", "searchButton": "@" + I + "Search"}], [
    obj("Back", (0, 0), [sprite("SlotBg", 190, 250, 11)]),
    obj("Frame", (0, 40), [sprite("PictureFrame", 130, 130, 12)]),
    obj("Picture", (0, 40), [picture(110, 110, 13)]),
    obj("Points", (0, -50), [], [
        obj("Star", (-40, 0), [sprite("rating_star", 34, 34, 13, atlas="Materials", sliced=False)]),
        obj("Count", (16, 0), [plain("", 90, 40, 14, size=30, align=3)])]),
    button("Add", (0, -100), 160, 50, 14, "", look="GreenBttnSliced", size=22),
    button("Search", (0, -100), 160, 50, 14, "", look="YellowBttnSliced", size=22, active=False),
], active=False)

points = {"type": "PointsWindow", "titleLabel": "@TitleBar/Title", "scoreLabel": "@Score/Count",
          "otterSprite": "@Picture", "leaderboardButton": "@Leaderboard", "closeButton": "@Close",
          "pointsItemTemplate": "@PointsItem", "pointsItemGrid": "@Items"}

write(f"{out}/PointsWindow.json", window("PointsWindow", points, 380, [
    obj("Background", (0, 0), [sprite("WindowBg", 690, 860, 1), collider()]),
    obj("TitleBar", (0, 390), [sprite("TitleBar", 480, 68, 2)], [obj("Title", (0, 0), [label("", 440, 54, 3, size=32)])]),
    obj("Picture", (0, 220), [{"type": "UITexture", "width": 300, "height": 190, "depth": 3}]),
    obj("Score", (0, 90), [], [
        obj("Back", (0, 0), [sprite("PictureFrame", 260, 70, 2)]),
        obj("Star", (-70, 0), [sprite("rating_star", 50, 50, 3, atlas="Materials", sliced=False)]),
        obj("Count", (20, 0), [plain("", 140, 56, 4, size=40, align=3)])]),
    obj("Items", (-200, -110), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 200, "cellHeight": 260}]),
    button("Leaderboard", (0, -360), 260, 68, 4, "", look="YellowBttnSliced", size=24, active=False),
    button("Close", (315, 390), 64, 64, 5, "X", look="RedBttnSliced", size=30),
    item,
]))

# ---- The leaderboard: one row per player of the room, best first ----

L = "LeaderboardItem/"
row = obj("LeaderboardItem", (0, 0), [
    widget(620, 110, 11),
    {"type": "LeaderboardItem", "defaultPhoto": "BigSprites/Rating/DefaultPhoto",
     "backgroundSprite": "@" + L + "Back", "facebookName": "@" + L + "Name", "facebookPhoto": "@" + L + "Photo",
     "scoreLabel": "@" + L + "Result/Score", "resultTitleLabel": "@" + L + "Result/Title",
     "resultSprite": "@" + L + "Result/Star", "rewardSprite": "@" + L + "Reward/Icon",
     "rewardTitleLabel": "@" + L + "Reward/Title", "rewardPlaceLabel": "@" + L + "Place",
     "takeRewardButtonLabel": "@" + L + "Take/Label", "takeRewardButton": "@" + L + "Take"}], [
    obj("Back", (0, 0), [sprite("PaperBack", 620, 110, 11, atlas="Hud", sliced=False)]),
    obj("Photo", (-250, 0), [{"type": "UITexture", "width": 88, "height": 88, "depth": 12}]),
    obj("Name", (-110, 24), [plain("", 180, 36, 13, size=24, maxLineCount=1)]),
    obj("Place", (-110, -22), [plain("", 180, 32, 13, size=22)]),
    obj("Result", (60, 0), [], [
        obj("Title", (0, 28), [plain("", 130, 30, 13, size=20)]),
        obj("Star", (-36, -16), [picture(40, 40, 13)]),
        obj("Score", (24, -16), [plain("", 80, 40, 14, size=28, align=3)])]),
    obj("Reward", (220, 0), [], [
        obj("Title", (0, 36), [plain("", 140, 28, 13, size=20)]),
        obj("Icon", (0, -16), [picture(56, 56, 13)])]),
    button("Take", (220, -10), 150, 56, 14, "", look="GreenBttnSliced", size=22, active=False),
], active=False)

board = {"type": "LeaderboardWindow", "titleLabel": "@TitleBar/Title", "leaderboardItemTemplate": "@LeaderboardItem",
         "laederboardItemsGrid": "@List/Grid", "closeButton": "@Close"}

write(f"{out}/LeaderboardWindow.json", window("LeaderboardWindow", board, 390, [
    obj("Background", (0, 0), [sprite("WindowBg", 690, 960, 1), collider()]),
    obj("TitleBar", (0, 440), [sprite("TitleBar", 480, 68, 2)], [obj("Title", (0, 0), [label("", 440, 54, 3, size=32)])]),
    obj("List", (0, -20), [{"type": "UIPanel", "depth": 391, "clipping": 1, "clipSize": [640, 820]},
                           {"type": "UIScrollView", "movement": 1, "dragEffect": 2}], [
        obj("Grid", (0, 350), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 620, "cellHeight": 116}])]),
    button("Close", (315, 440), 64, 64, 5, "X", look="RedBttnSliced", size=30),
    row,
]))

# ---- The HUD's rating button and its label (hidden until the rating is open to the player), at
# the left above the farm contest's icon ----

button_obj = obj("GameRatingButton", (-300, -60), [
    sprite("GreyBttnSliced", 80, 80, 22), collider(), {"type": "UIButton", "normalSprite": "GreyBttnSliced"}], [
    obj("Icon", (0, 4), [hud_sprite("GameRatingIco", 60, 60, 23)]),
    obj("Label", (0, -52), [label("", 120, 28, 24, size=18, outline="#1D3A5CFF")]),
], active=False)
hud = json.load(open(hud_path))
place(hud["children"], button_obj)
write(hud_path, hud)
