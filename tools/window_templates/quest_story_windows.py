"""Writes the target quest window's and the cutscene window's templates:
python3 tools/window_templates/quest_story_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]
GEMS = "5"

# ---- The target quest window: the prize, the description lines, the countdown and the mission cells ----

# One mission as a numbered cell; the code sets its width (294, 218 or 176 by the number of missions).
C = "MissionCell/"
skip = button("Skip", (40, -52), 80, 40, 14, "", look="GreenBttnSliced", size=16, children=[
    obj("Price", (14, 2), [label("", 24, 28, 16, size=17)]),
    obj("Gem", (30, 2), [goods(GEMS, 18, 18, 16)])])
skip["children"][0]["position"] = [-14, 2, 0]
skip["children"][0]["components"][0]["width"] = 46
cell = obj("MissionCell", (0, 0), [
    {"type": "TargetMissionItem", "buttonSkip": "@" + C + "Skip", "buttonSkipLabel": "@" + C + "Skip/Label",
     "buttonSkipPrice": "@" + C + "Skip/Price", "buttonHelp": "@" + C + "Help", "buttonHelpLabel": "@" + C + "Help/Label",
     "backSprite": "@" + C + "Back", "itemNeedHave": "@" + C + "Progress", "description": "@" + C + "Title",
     "sprite": "@" + C + "Icon", "inProgress": "@" + C + "InProgress", "complete": "@" + C + "Complete",
     "DecorSprite": "@" + C + "Decor", "Number": "@" + C + "Number"},
    widget(176, 200, 10)], [
    obj("Back", (0, 0), [sprite("SlotBg", 176, 200, 10)]),
    obj("Decor", (0, 78), [sprite("TitleBar", 156, 34, 11)]),
    obj("Number", (0, 78), [label("", 40, 30, 13, size=24)]),
    obj("Icon", (-40, 26), [picture(85, 85, 12)]),
    obj("InProgress", (-72, 62), [sprite("TipBack", 26, 26, 13)]),
    obj("Complete", (-72, 62), [sprite("GreenBTTNCon", 30, 30, 13)]),
    obj("Progress", (40, 26), [plain("", 80, 32, 12, size=24)]),
    obj("Title", (0, -14), [plain("", 160, 40, 12, size=18)]),
    button("Help", (-42, -52), 80, 40, 14, "", size=17),
    skip,
], active=False)

target = {"type": "TargetQuestWindow", "missionItem": "@MissionCell", "missionsGrid": "@Missions",
          "rewardSprite": "@Prize", "leftTimeLabel": "@Timer/Left", "timeLabel": "@Timer/Heading",
          "timerCloud": "@Timer", "questTitle": "@TitleBar/Title",
          "questDescriptions": ["@Description1", "@Description2"], "MissionsGridTitle": "@MissionsTitle",
          "closeButton": "@Close"}

write(f"{out}/TargetQuestWindow.json", window("TargetQuestWindow", target, 380, [
    obj("Background", (0, 0), [sprite("WindowBg", 700, 600, 1), collider()]),
    obj("TitleBar", (0, 292), [sprite("TitleBar", 520, 64, 3)], [
        obj("Title", (0, 0), [label("", 500, 56, 4, size=40, overflow=0)])]),
    # The prize the quest's goal earns, its picture from the quest.
    obj("PrizeFrame", (-170, 150), [sprite("PictureFrame", 330, 240, 2)]),
    obj("Prize", (-170, 150), [{"type": "UITexture", "width": 300, "height": 220, "depth": 4}]),
    obj("Description1", (170, 210), [plain("", 320, 70, 5, size=24)]),
    obj("Description2", (170, 140), [plain("", 320, 70, 5, size=24)]),
    obj("Timer", (170, 60), [sprite("PictureFrame", 300, 90, 4)], [
        obj("Heading", (0, 22), [plain("", 300, 32, 5, size=22)]),
        obj("Left", (0, -16), [label("", 260, 40, 5, size=32, align=1)]),
    ]),
    obj("MissionsTitle", (0, -20), [plain("", 600, 36, 5, size=26)]),
    obj("Missions", (0, -150), [{"type": "UIGrid", "arrangement": 0, "sorting": 1, "cellWidth": 180,
                                 "cellHeight": 210, "pivot": 4}]),
    obj("Close", (318, 270), [sprite("CloseBttn", 60, 60, 8, sliced=False), collider(),
                              {"type": "UIButton", "normalSprite": "CloseBttn"}]),
    cell,
]))

# ---- The cutscene window: two speech bubbles, each with the speaker's head and name ----

def bubble(name, pos):
    p = "@" + name + "/"
    return obj(name, pos, [
        {"type": "DialogueItem", "charackterSprite": p + "HeadAnchor/Head", "backSprite": p + "Back",
         "dialogueText": p + "Text", "charackterNameText": p + "Name", "maxBackHeight": 150, "dialogueWindow": "@"},
        widget(680, 240, 10)], [
        obj("Back", (80, 0), [sprite("SpeechBubbleMainBacking2", 500, 214, 10, atlas="Hud", sliced=False)]),
        # The speaker's head: each speaker moves and sizes it around this point.
        obj("HeadAnchor", (-250, 20), [], [
            obj("Head", (0, 0), [{"type": "UITexture", "width": 160, "height": 171, "depth": 12}])]),
        obj("Name", (-250, -92), [label("", 200, 36, 13, size=26)]),
        obj("Text", (96, 10), [plain("", 400, 60, 12, size=26, overflow=3)]),
    ], active=False)

dialogue = {"type": "DialogueWindow", "dialogueItems": ["@Bubble1", "@Bubble2"], "helpLabel": "@Help"}

write(f"{out}/DialogueWindow.json", window("DialogueWindow", dialogue, 420, [
    obj("Shade", (0, 0), [sprite("WindowBg", 2000, 3000, 0, color=[0, 0, 0, 0.45])]),
    bubble("Bubble1", (0, 200)),
    bubble("Bubble2", (0, -90)),
    obj("Help", (0, -300), [label("", 700, 40, 14, size=26)]),
]))
