"""Writes the farm contest's rewards window (a category's tiers, tabs and progress bar) and its final
reward window (a row per category and the big picture):
python3 tools/window_templates/farm_contest_reward_windows.py assets/Windows"""
import sys
from ui import *
from contest_ui import *

out = sys.argv[1]

# ---- The rewards window: tabs per category, a tier a column, the bar under them ----

T = "Tier/"
tier = obj("Tier", (0, 0), [
    widget(200, 380, 11),
    {"type": "FarmContestRewardCategoryItemRewardItem", "outLineSprite": "@" + T + "Outline",
     "goldLableSprite": "@" + T + "Golden", "topLabel": "@" + T + "Places", "rewardLabel": "@" + T + "Description",
     "rewardSprite": "@" + T + "Picture", "rewardTip": "@" + T + "Picture"},
    {"type": "UITweenScale", "from": [1, 1, 1], "to": [1.06, 1.06, 1], "duration": 0.6, "style": 2, "enabled": False}], [
    obj("Outline", (0, 0), [sprite("PictureFrame", 208, 388, 10, color="#FFD24AFF")], active=False),
    obj("Back", (0, 0), [sprite("SlotBg", 196, 376, 11)]),
    obj("Places", (0, 160), [plain("", 180, 40, 13, size=22, maxLineCount=2)]),
    obj("Picture", (0, 40), [{"type": "UITexture", "width": 160, "height": 160, "depth": 13}, collider(),
                             {"type": "ClickTipOnCollider"}]),
    obj("Description", (0, -100), [plain("", 180, 110, 13, size=18, maxLineCount=5)]),
    obj("Golden", (72, 124), [hud_sprite("awards", 44, 40, 14)], active=False),
], active=False)

rewards = {"type": "FarmContestRewardsWindow", "title": "@TitleBar/Title", "description": "@Description",
           "backButtonLabel": "@Back/Label", "statisticButtonLabel": "@Leaderboard/Label",
           "categoriesBookmarks": ["@Tab1/Bookmark", "@Tab2/Bookmark", "@Tab3/Bookmark"],
           "rewardItemGO": "@Tier", "progressBar": "@Progress/Fill", "helpButton": "@Help",
           "statisticButton": "@Leaderboard", "backButton": "@Back", "rewardsGrid": "@Tiers",
           "closeButton": "@Close"}

write(f"{out}/FarmContestRewardsWindow.json", window("FarmContestRewardsWindow", rewards, 370, [
    obj("Background", (0, 0), [sprite("WindowBg", 690, 1040, 1), collider()]),
    title_bar(480),
    tab(1, -215, 390), tab(2, 0, 390), tab(3, 215, 390),
    obj("Description", (0, 300), [plain("", 620, 90, 3, size=22, maxLineCount=3)]),
    obj("Tiers", (-210, 30), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 210, "cellHeight": 390}]),
    obj("Progress", (0, -200), [], [
        obj("Back", (0, 0), [sprite("PictureFrame", 440, 34, 3)]),
        obj("Fill", (0, 0), [sprite("GreenBttnSliced", 420, 24, 4, spriteType=2, fillDirection=1, fillAmount=0)])]),
    button("Back", (-220, -440), 160, 64, 4, "", look="GreenBttnSliced", size=24),
    button("Help", (0, -440), 100, 64, 4, "?", look="GreenBttnSliced", size=34),
    button("Leaderboard", (220, -440), 200, 64, 4, "", look="YellowBttnSliced", size=22),
    close(480),
    tier,
]))

# ---- The final reward window: the big picture, a row a category ----

R = "Row/"
row = obj("Row", (0, 0), [
    widget(620, 180, 11),
    {"type": "FarmContestFinalRewardWindowItem", "categoryName": "@" + R + "Category",
     "rewardDescription": "@" + R + "Description", "placeInTop": "@" + R + "Place/Number",
     "itemSprite": "@" + R + "Picture", "shineGO": "@" + R + "Shine", "goldenLableGO": "@" + R + "Golden"}], [
    obj("Back", (0, 0), [sprite("SlotBg", 620, 176, 11)]),
    obj("Shine", (-200, 0), [sprite("PictureFrame", 190, 170, 12, color="#FFE680FF")], active=False),
    obj("Picture", (-200, 0), [{"type": "UITexture", "width": 170, "height": 160, "depth": 13}]),
    obj("Category", (90, 56), [plain("", 380, 40, 13, size=26, maxLineCount=1)]),
    obj("Place", (90, 10), [], [obj("Number", (0, 0), [plain("", 200, 44, 14, size=34)])]),
    obj("Description", (90, -50), [plain("", 380, 70, 13, size=20, maxLineCount=3)]),
    obj("Golden", (-270, 60), [hud_sprite("awards", 56, 50, 14)], active=False),
], active=False)

final = {"type": "FarmContestFinalRewardWindow", "title": "@TitleBar/Title", "descriptionLabel": "@Description",
         "statisticButton": "@Leaderboard", "statisticLabel": "@Leaderboard/Label", "takeRewardButton": "@Take",
         "takeRewardLabel": "@Take/Label", "bSSprite": "@Furi", "rewardItemGO": "@Row", "rewardsGrid": "@Rows",
         "closeButton": "@Close"}

write(f"{out}/FarmContestFinalRewardWindow.json", window("FarmContestFinalRewardWindow", final, 380, [
    obj("Background", (0, 0), [sprite("WindowBg", 690, 1100, 1), collider()]),
    title_bar(510),
    obj("Furi", (0, 360), [{"type": "UITexture", "width": 300, "height": 190, "depth": 3}]),
    obj("Description", (0, 230), [plain("", 620, 60, 3, size=22, maxLineCount=2)]),
    obj("Rows", (0, 110), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 620, "cellHeight": 186}]),
    button("Leaderboard", (-160, -480), 220, 64, 4, "", look="YellowBttnSliced", size=22),
    button("Take", (160, -480), 220, 64, 4, "", look="GreenBttnSliced", size=24),
    close(510),
    row,
]))
