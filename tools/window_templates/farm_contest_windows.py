"""Writes the farm contest's windows (main, category and leaderboard) and
puts the contest icon into the HUD:
python3 tools/window_templates/farm_contest_windows.py assets/Windows assets/Hud/HUD.json"""
import json
import sys
from ui import *
from contest_ui import *

out, hud_path = sys.argv[1], sys.argv[2]

# ---- The main window: the description, one tile per category, help, rewards and leaderboard ----

T = "CategoryTile/"
tile = obj("CategoryTile", (0, 0), [
    widget(210, 320, 11), collider(), {"type": "UIButton"},
    {"type": "FarmContestMainWindowCategoryItem", "bsSprite": "@" + T + "Picture", "title": "@" + T + "Name",
     "scoreText": "@" + T + "Place/Score", "choiseCategoryButton": "@CategoryTile", "statisticGO": "@" + T + "Place"}], [
    obj("Back", (0, 0), [sprite("SlotBg", 210, 320, 11)]),
    obj("Frame", (0, 62), [sprite("PictureFrame", 200, 144, 12)]),
    obj("Picture", (0, 62), [{"type": "UITexture", "width": 186, "height": 124, "depth": 13}]),
    obj("Name", (0, -40), [plain("", 196, 44, 13, size=26, maxLineCount=1)]),
    obj("Place", (0, -110), [], [
        obj("Cup", (-46, 0), [hud_sprite("awards", 48, 42, 14)]),
        obj("Score", (20, 0), [label("", 90, 44, 14, size=30, align=3)])], active=False),
], active=False)

main = {"type": "FarmContestMainWindow", "title": "@TitleBar/Title", "description": "@Description",
        "statisticLabel": "@Leaderboard/Label", "rewardsLabel": "@Rewards/Label", "helpButton": "@Help",
        "statisticButton": "@Leaderboard", "rewardButton": "@Rewards", "categoryItemGO": "@CategoryTile",
        "categoriesGrid": "@Categories", "closeButton": "@Close"}

write(f"{out}/FarmContestMainWindow.json", window("FarmContestMainWindow", main, 340, [
    obj("Background", (0, 0), [sprite("WindowBg", 690, 900, 1), collider()]),
    title_bar(410),
    obj("Description", (0, 300), [plain("", 620, 120, 3, size=24, maxLineCount=4)]),
    obj("Categories", (-220, 40), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 220, "cellHeight": 330}]),
    button("Help", (-220, -340), 120, 68, 4, "?", look="GreenBttnSliced", size=34),
    button("Rewards", (0, -340), 200, 68, 4, "", look="YellowBttnSliced", size=26),
    button("Leaderboard", (220, -340), 200, 68, 4, "", look="YellowBttnSliced", size=22),
    close(410),
    tile,
]))

# ---- The category window: the additional item, the points, one row per mission ----

M = "MissionRow/"
def search(name, pos):
    return obj(name, pos, [hud_sprite("search", 36, 36, 17), collider(), {"type": "UIButton", "normalSprite": "search"}])

buy_row = button("Buy", (110, -42), 110, 44, 16, "", look="GreenBttnSliced", size=20,
                 children=[obj("Gem", (34, 2), [goods("5", 26, 26, 18)])])
buy_row["children"][0]["position"] = [-14, 2, 0]
buy_row["children"][0]["components"][0]["width"] = 60

mission = obj("MissionRow", (0, 0), [
    widget(640, 150, 10),
    {"type": "FarmContestCategoryWindowItem", "completeMissionButton": "@" + M + "Complete",
     "completeLabel": "@" + M + "Complete/Label", "pointsToAddLabel": "@" + M + "Points/Count",
     "buyAdditionalLabel": "@" + M + "Buy/Label", "firstMaterialSprite": "@" + M + "Picture1",
     "firstMaterialName": "@" + M + "Name1", "firstMaterialCount": "@" + M + "Count1",
     "secondMaterialSprite": "@" + M + "Picture2", "secondMaterialName": "@" + M + "Name2",
     "secondMaterialCount": "@" + M + "Count2", "firstMaterialTip": "@" + M + "Picture1",
     "secondMaterialTip": "@" + M + "Picture2", "buyAdditionalMaterialButtonGO": "@" + M + "Buy",
     "firstSearchButton": "@" + M + "Search1", "secondSearchButton": "@" + M + "Search2"}], [
    obj("Back", (0, 0), [sprite("SlotBg", 640, 146, 10)]),
    obj("Frame1", (-255, 6), [sprite("PictureFrame", 120, 120, 11)]),
    obj("Picture1", (-255, 6), [picture(110, 110, 12), collider(), {"type": "ClickTipOnCollider"}]),
    obj("Count1", (-255, -50), [label("", 120, 32, 14, size=24)]),
    obj("Name1", (-130, 20), [plain("", 120, 70, 13, size=20, maxLineCount=2)]),
    search("Search1", (-300, 50)),
    obj("Plus", (-60, 6), [hud_sprite("PlusSign", 30, 30, 13)]),
    obj("Frame2", (10, 6), [sprite("PictureFrame", 120, 120, 11)]),
    obj("Picture2", (10, 6), [picture(110, 110, 12), collider(), {"type": "ClickTipOnCollider"}]),
    obj("Count2", (10, -50), [label("", 120, 32, 14, size=24)]),
    obj("Name2", (130, 30), [plain("", 120, 50, 13, size=20, maxLineCount=2)]),
    search("Search2", (-35, 50)),
    buy_row,
    obj("Points", (250, 38), [], [
        obj("Star", (-48, 0), [hud_sprite("RateStar", 34, 34, 13)]),
        obj("Count", (14, 0), [label("", 100, 44, 14, size=32, color="#FFE680FF", align=3)])]),
    button("Complete", (250, -28), 130, 56, 16, "", look="YellowBttnSliced", size=22),
], active=False)

category = {"type": "FarmContestCategoryWindow", "buyAdditionalMaterialsButton": "@Head/Buy",
            "additionalMaterialCount": "@Head/Count", "ctatisticCount": "@Score/Points",
            "additionalMaterialSprite": "@Head/Picture", "title": "@TitleBar/Title",
            "statisticLabel": "@Leaderboard/Label", "headPartLabel": "@Head/Text",
            "backToMainWindowButton": "@Back", "statisticWindowButton": "@Leaderboard",
            "rewardWindowButton": "@Rewards", "rewardWindowLabel": "@Rewards/Label", "helpButton": "@Help",
            "missionItemTemplate": "@MissionRow", "missionsGrid": "@List/Grid", "closeButton": "@Close"}

write(f"{out}/FarmContestCategoryWindow.json", window("FarmContestCategoryWindow", category, 350, [
    obj("Background", (0, 0), [sprite("WindowBg", 690, 1100, 1), collider()]),
    title_bar(510),
    obj("Head", (0, 420), [], [
        obj("Back", (0, 0), [sprite("PictureFrame", 640, 100, 2)]),
        obj("Text", (-140, 0), [plain("", 330, 84, 3, size=22, maxLineCount=3)]),
        obj("Picture", (90, 0), [picture(70, 70, 3)]),
        obj("Count", (170, 0), [label("", 80, 44, 4, size=30, align=3)]),
        button("Buy", (260, 0), 70, 60, 4, "+", look="GreenBttnSliced", size=34),
    ]),
    obj("Score", (0, 340), [], [
        obj("Star", (-60, 0), [hud_sprite("RateStar", 44, 44, 3)]),
        obj("Points", (20, 0), [label("", 140, 50, 3, size=36, align=3)])]),
    obj("List", (0, -80), [{"type": "UIPanel", "depth": 351, "clipping": 1, "clipSize": [660, 620]},
                            {"type": "UIScrollView", "movement": 1, "dragEffect": 2}], [
        obj("Grid", (0, 232), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 640, "cellHeight": 156}])]),
    button("Back", (-240, -480), 140, 64, 4, "<", look="GreenBttnSliced", size=34),
    button("Rewards", (-60, -480), 180, 64, 4, "", look="YellowBttnSliced", size=24),
    button("Help", (100, -480), 100, 64, 4, "?", look="GreenBttnSliced", size=34),
    button("Leaderboard", (240, -480), 170, 64, 4, "", look="YellowBttnSliced", size=20),
    close(510),
    mission,
]))

# ---- The leaderboard: tabs, a page of 20 rows, the own place, page turns ----

def row_component(p):
    return {"type": "FarmContestStatisticWindowItem", "placeLabel": "@" + p + "Place",
            "playerNameLabel": "@" + p + "Name", "pointsCountLabel": "@" + p + "Points", "backSprite": "@" + p + "Back"}

def row_body(depth):
    return [
        obj("Back", (0, 0), [hud_sprite("RateInterBack2", 620, 30, depth)]),
        obj("Place", (-250, 0), [plain("", 90, 28, depth + 1, size=20)]),
        obj("Name", (-30, 0), [plain("", 330, 28, depth + 1, size=20, maxLineCount=1)]),
        obj("Points", (230, 0), [plain("", 140, 28, depth + 1, size=20)]),
    ]

R = "Row/"
row = obj("Row", (0, 0), [widget(620, 30, 10), row_component(R)], row_body(10), active=False)

O = "Own/"
board = {"type": "FarmContestStatisticWindow", "title": "@TitleBar/Title", "pageLabel": "@Pages/Label",
         "numberLabel": "@Header/Place", "playersLabel": "@Header/Player", "playerPointsLabel": "@Header/Points",
         "rewardsLabel": "@Rewards/Label", "helpButton": "@Help", "updateButton": "@Pages/Refresh",
         "backButton": "@Back", "rewardButton": "@Rewards", "nextPageButton": "@Pages/Next",
         "previousPageButton": "@Pages/Previous",
         "categoriesBookmarks": ["@Tab1/Bookmark", "@Tab2/Bookmark", "@Tab3/Bookmark"],
         "statisticItemGO": "@Row", "playersGrid": "@List/Grid", "currentPlayerItem": "@Own",
         "playerPlaceCupGO": "@Own/Cup", "closeButton": "@Close"}

own = obj("Own", (0, -330), [widget(620, 40, 4), row_component(O)], [
    obj("Back", (0, 0), [hud_sprite("RateInterBack1", 640, 44, 3)]),
    obj("Place", (-230, 0), [label("", 90, 36, 5, size=24)]),
    obj("Name", (-30, 0), [label("", 330, 36, 5, size=24, maxLineCount=1)]),
    obj("Points", (230, 0), [label("", 140, 36, 5, size=24)]),
    obj("Cup", (-290, 0), [hud_sprite("awards", 44, 38, 5)], active=False),
])

write(f"{out}/FarmContestStatisticWindow.json", window("FarmContestStatisticWindow", board, 360, [
    obj("Background", (0, 0), [sprite("WindowBg", 690, 1160, 1), collider()]),
    title_bar(540),
    tab(1, -215), tab(2, 0), tab(3, 215),
    obj("Header", (0, 380), [], [
        obj("Place", (-250, 0), [plain("", 100, 34, 3, size=22)]),
        obj("Player", (-30, 0), [plain("", 300, 34, 3, size=22)]),
        obj("Points", (230, 0), [plain("", 140, 34, 3, size=22)])]),
    obj("Frame", (0, 30), [sprite("PictureFrame", 650, 670, 2)]),
    obj("List", (0, 30), [{"type": "UIPanel", "depth": 361, "clipping": 1, "clipSize": [640, 650]},
                           {"type": "UIScrollView", "movement": 1, "dragEffect": 2}], [
        obj("Grid", (0, 304), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 620, "cellHeight": 32}])]),
    own,
    obj("Pages", (0, -410), [], [
        obj("Previous", (-130, 0), [hud_sprite("ArrowLeft", 50, 70, 4), collider(), {"type": "UIButton"}]),
        obj("Label", (0, 0), [label("", 120, 44, 4, size=30)]),
        obj("Next", (130, 0), [hud_sprite("ArrowRight", 50, 70, 4), collider(), {"type": "UIButton"}]),
        button("Refresh", (260, 0), 90, 60, 4, "↻", look="GreenBttnSliced", size=30)]),
    button("Back", (-230, -510), 140, 64, 4, "<", look="GreenBttnSliced", size=34),
    button("Rewards", (0, -510), 200, 64, 4, "", look="YellowBttnSliced", size=24),
    button("Help", (230, -510), 100, 64, 4, "?", look="GreenBttnSliced", size=34),
    close(540),
    row,
]))

# The two rewards windows are written by farm_contest_reward_windows.py.

# ---- The HUD's contest icon with its countdown (hidden until the contest runs), at the left
# between the quest strip and the friends button, clear of the offers that pile up at the right ----

hud = json.load(open(hud_path))
place(hud["children"], obj("FarmContestButton", (-300, -160), [
    sprite("GreyBttnSliced", 80, 80, 22), collider(), {"type": "UIButton", "normalSprite": "GreyBttnSliced"}], [
    obj("Icon", (0, 4), [hud_sprite("FarmContestIco", 60, 60, 23)]),
    obj("Timer", (0, -52), [label("", 110, 28, 24, size=18, outline="#1D3A5CFF")]),
], active=False))
write(hud_path, hud)
