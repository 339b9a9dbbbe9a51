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

# ---- The quest window: one open quest, its character, its mission rows and its reward ----
# Written beside the reward window: python3 tools/window_templates/quest_windows.py assets/Windows

GEMS = "5"

# One reward of the quest: the item's picture and its count; pressing it shows the item's tip.
cell = obj("RewardCell", (0, 0), [widget(70, 80, 12), collider(), {"type": "ClickTipOnCollider"}], [
    obj("Sprite", (0, 8), [picture(45, 45, 13)]),
    obj("Count", (0, -30), [plain("", 70, 26, 14, size=22)]),
], active=False)

# The skip: its caption, then the price in gems.
skip_button = button("Skip", (160, -28), 120, 48, 14, "", look="GreenBttnSliced", size=18, children=[
    obj("Price", (30, 2), [label("", 30, 30, 16, size=20)]),
    obj("Gem", (50, 2), [goods(GEMS, 24, 24, 16)])])
skip_button["children"][0]["position"] = [-20, 2, 0]
skip_button["children"][0]["components"][0]["width"] = 64

# One mission: icon, title, progress, the done or in-progress mark, the help and skip buttons.
M = "MissionRow/"
mission = obj("MissionRow", (0, 0), [
    {"type": "MissionItem", "buttonSkip": "@" + M + "Skip", "buttonSkipLabel": "@" + M + "Skip/Label",
     "buttonSkipPrice": "@" + M + "Skip/Price", "buttonHelp": "@" + M + "Help", "buttonHelpLabel": "@" + M + "Help/Label",
     "backSprite": "@" + M + "Back", "itemNeedHave": "@" + M + "Progress", "description": "@" + M + "Title",
     "sprite": "@" + M + "Icon", "inProgress": "@" + M + "InProgress", "complete": "@" + M + "Complete"},
    widget(480, 120, 10)], [
    obj("Back", (0, 0), [sprite("SlotBg", 480, 116, 10)]),
    obj("Icon", (-180, 0), [picture(85, 85, 12)]),
    obj("InProgress", (-222, 40), [sprite("TipBack", 30, 30, 13)]),
    obj("Complete", (-222, 40), [sprite("GreenBTTNCon", 34, 34, 13)]),
    obj("Title", (-20, 20), [plain("", 220, 60, 12, size=24)]),
    obj("Progress", (-20, -32), [plain("", 160, 32, 12, size=26)]),
    button("Help", (160, 26), 120, 48, 14, "", size=22),
    skip_button,
], active=False)

# The ten effects of the characters: small sparkles of their colours.
def sparkle(i, color, burst, size=0.12, speed=0.8, looping=False):
    return obj(f"Particle{i}", (0, 0), [{
        "type": "ParticleEmitter", "playOnAwake": True, "looping": looping, "duration": 0.3, "rate": 6 if looping else 0,
        "burst": burst, "maxParticles": 30, "startLifetime": 1.2, "startSize": size, "startSpeed": speed,
        "startColor": color, "endAlpha": 0, "direction": [0, 1, 0], "spread": 180, "gravity": [0, -0.2, 0],
        "worldSpace": False, "seed": 40 + i}], active=False)

particles = [
    sparkle(0, [1.0, 0.85, 0.2, 1.0], 12),            # gold
    sparkle(1, [0.6, 0.9, 1.0, 1.0], 10),             # blue
    sparkle(2, [1.0, 0.5, 0.2, 1.0], 12),             # embers
    sparkle(3, [1.0, 0.4, 0.1, 0.9], 0, looping=True),  # flame trail
    sparkle(4, [1.0, 0.7, 0.3, 1.0], 16),
    sparkle(5, [0.5, 1.0, 0.5, 1.0], 14),             # leaves
    sparkle(6, [0.6, 1.0, 0.6, 1.0], 14),
    sparkle(7, [1.0, 0.95, 0.5, 1.0], 8, size=0.08),  # crown stars
    sparkle(8, [0.8, 0.95, 1.0, 1.0], 0, looping=True),  # frost trail
    sparkle(9, [1.0, 0.6, 0.9, 1.0], 14),             # fox fire
]

quest = {"type": "QuestWindow",
         "scrollArrows": ["@Prev", "@Next"],
         "particlesForPersonage": [f"@Particles/Particle{i}" for i in range(10)],
         "pathCsanderEff": [-330, 60, 0, -250, 140, 0, -190, 60, 0, -250, -20, 0, -330, 60, 0],
         "pathWitchEff": [79.4, 125.4, 0, 20, 160, 0, -40, 110, 0, 20, 80, 0, 79.4, 125.4, 0],
         "rewardItem": "@RewardCell", "missionItem": "@MissionRow", "missionsGrid": "@Content/Missions",
         "rewardGrid": "@Content/Reward/Grid", "characterSprite": "@Character", "questTitle": "@TitleBar/Title",
         "questDescription": "@Content/Description", "okButton": "@OkButton", "okButtonLabel": "@OkButton/Label",
         "backgroundSprite": "@Background", "bodySprite": "@Body", "questRewardBacking": "@Content/Reward",
         "questRewardLabel": "@Content/Reward/Caption"}

write(f"{out}/QuestWindow.json", window("QuestWindow", quest, 380, [
    obj("Body", (0, 0), [sprite("PictureFrame", 750, 522, 0, color=[1, 1, 1, 0.35])]),
    obj("Background", (0, 0), [sprite("WindowBg", 673, 450, 1), collider()]),
    # A quick sideways swipe over the window browses (under the rows and buttons).
    obj("SwipeArea", (0, 0), [widget(673, 700, 2), collider(), {"type": "QuestDrag"}]),
    obj("TitleBar", (60, 0), [sprite("TitleBar", 520, 64, 3)], [
        obj("Title", (0, 0), [label("", 500, 56, 4, size=55, overflow=2)])]),
    # The rows and the reward to the right of the character.
    obj("Content", (-50, 0), [], [
        obj("Description", (138, 104), [plain("", 490, 100, 5, size=26)]),
        obj("Reward", (135, 10), [sprite("PictureFrame", 460, 96, 4)], [
            obj("Caption", (-170, 0), [plain("", 110, 40, 5, size=22)]),
            obj("Grid", (40, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 74, "cellHeight": 80, "pivot": 4}]),
        ]),
        obj("Missions", (138, -45), [{"type": "UIGrid", "arrangement": 1, "sorting": 1, "cellWidth": 480,
                                      "cellHeight": 120, "pivot": 1}]),
    ]),
    # The character who gives the quest; its picture and place come from the quest.
    obj("Character", (-264, 0), [{"type": "UITexture", "width": 240, "height": 320, "depth": 8}]),
    obj("Prev", (-352, 0), [sprite("YellowBttnSliced", 64, 64, 9), collider(),
                              {"type": "UIButton", "normalSprite": "YellowBttnSliced"},
                              {"type": "QuestButton", "isArrow": True, "direction": -1, "id": 0}],
        [obj("Label", (0, 3), [label("<", 50, 50, 10, size=40)])]),
    obj("Next", (352, 0), [sprite("YellowBttnSliced", 64, 64, 9), collider(),
                             {"type": "UIButton", "normalSprite": "YellowBttnSliced"},
                             {"type": "QuestButton", "isArrow": True, "direction": 1, "id": 1}],
        [obj("Label", (0, 3), [label(">", 50, 50, 10, size=40)])]),
    button("OkButton", (60, 0), 200, 66, 9, "", look="GreenBttnSliced", size=28),
    obj("Particles", (0, 0), [], particles),
    cell, mission,
]))
