"""Writes the quest reward window's template: python3 tools/window_templates/quest_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]
BROWN = "#5F3704FF"

def plain(text, w, h, depth, size=22, color=BROWN, **kw):
    return label(text, w, h, depth, size=size, color=color, effect=0, **kw)

# One reward: the item's picture on a card, its count under it; pressing it shows the item's tip.
R = "RewardItem/"
row = obj("RewardItem", (0, 0), [
    {"type": "LevelUpItem", "titleLabel": "@" + R + "Count", "sprite": "@" + R + "Sprite"},
    widget(120, 150, 10), collider(), {"type": "ClickTipOnCollider"}], [
    obj("Back", (0, 12), [sprite("SlotBg", 110, 110, 10)]),
    obj("Sprite", (0, 12), [sprite("", 94, 94, 11, atlas="", sliced=False)]),
    obj("Count", (0, -58), [plain("", 110, 32, 12, size=26)]),
], active=False)

# The icon that flies from the middle of the screen to its counter once the reward is paid.
icon = obj("CollectedItem", (0, 0), [sprite("", 50, 50, 76, atlas="", sliced=False), {"type": "CollectedItem"}],
           active=False)

reward = {"type": "QuestRewardWindow", "collectedItem": "@CollectedItem", "rewardItem": "@RewardItem",
          "rewardGrid": "@Body/Grid", "characterSprite": "@Character", "background": "@Background", "body": "@Body",
          "titleLabel": "@TitleBar/Title", "thanksLabel": "@Body/Thanks", "goodLabel": "@GoodButton/Label",
          "questName": "@QuestName", "goodButton": "@GoodButton", "dailyCharacter": "7"}

write(f"{out}/QuestRewardWindow.json", window("QuestRewardWindow", reward, 400, [
    obj("Background", (0, -30), [sprite("WindowBg", 560, 420, 1), collider()]),
    obj("TitleBar", (0, 108), [sprite("TitleBar", 380, 56, 2)], [
        obj("Title", (0, 0), [label("", 340, 44, 3, size=28)])]),
    obj("QuestName", (0, 56), [plain("", 500, 40, 3, size=26)]),
    obj("Body", (0, -60), [sprite("PictureFrame", 500, 180, 2)], [
        obj("Grid", (0, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 130, "cellHeight": 150, "pivot": 4}]),
        obj("Thanks", (0, 0), [plain("", 440, 140, 3, size=26)], active=False),
    ]),
    # The head of the quest's character; its picture, size and place come from the quest.
    obj("Character", (0.7, 195), [sprite("KingIco", 90, 114, 6, atlas="Characters", sliced=False)]),
    button("GoodButton", (0, -210), 220, 70, 5, "", look="GreenBttnSliced"),
    row, icon,
]))
