"""Writes the quest strip's item into the HUD: python3 tools/window_templates/quest_strip.py assets/Hud/HUD.json

The rest of the HUD stays as it is; the strip's grid sorts its items by name (target "+", timer
"-1", narrative "0" before the usual quests) from the top of the strip."""
import json
import sys
from ui import *

path = sys.argv[1]
hud = json.load(open(path))

E = "@#2/"
item = {"type": "QuestScrollItem", "QuestId": "", "characterSprite": E + "1", "previewSprite": E + "2",
        "backSprite": E + "0", "narrativeDecorSprite": E + "3", "targetDecorSprite": E + "4",
        "timerDecorSprite": E + "5", "timeLabel": E + "6", "timerIco": E + "7", "newSprite": E + "8",
        "currentNewSprite": E + "9"}

def hud_sprite(name, w, h, depth):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False)

entry = obj("QuestEntry", (0, 0), [widget(96, 96, 24), collider(), item], [
    obj("Back", (0, 0), [hud_sprite("QuestBacking", 96, 96, 24)]),
    # The character who gives the quest (or a target quest's picture): the code sets its picture and size.
    obj("Character", (0, 5), [sprite("", 81, 81, 26, atlas="Characters", sliced=False)]),
    # What the first mission asks for, in the plate's lower right.
    obj("Preview", (28, -26), [picture(45, 45, 29)], active=False),
    obj("NarrativeDecor", (0, -40), [hud_sprite("NarrativeDecor", 96, 28, 27)], active=False),
    obj("TargetDecor", (0, -40), [hud_sprite("TargetDecor", 96, 28, 27)], active=False),
    obj("TimerDecor", (0, -40), [hud_sprite("TimerDecor", 96, 28, 27)], active=False),
    obj("TimeLabel", (6, -40), [label("", 74, 24, 31, size=17, outline="#1D3A5CFF")], active=False),
    obj("TimerIco", (-38, -40), [hud_sprite("QuestTimerIco", 26, 26, 30)], active=False),
    obj("New", (-36, 36), [hud_sprite("EventMark", 26, 26, 32)], active=False),
    obj("Exclamation", (36, 36), [hud_sprite("QuestExclamation", 28, 28, 32)], active=False),
], active=False)

children = hud["children"]
at = next(i for i, c in enumerate(children) if c["name"] == "QuestEntry")
assert at == 2, "the top panel names the entry's template @#2"
children[at] = entry
strip = next(c for c in children if c["name"] == "QuestStrip")
grid = next(c for c in strip["children"] if c["name"] == "Grid")
# Sorted by name, the first item at the top of the strip's clip.
strip_grid = next(c for c in grid["components"] if c["type"] == "UIGrid")
strip_grid["sorting"] = 1
strip_grid["pivot"] = 1
# Low enough that the tallest head (the dragon's) stays inside the clip.
grid["position"] = [-410.0, 196.0, 0.0]

write(path, hud)
