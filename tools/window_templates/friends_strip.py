"""Writes the friends strip into the HUD: python3 tools/window_templates/friends_strip.py assets/Hud/HUD.json

The rest of the HUD stays as it is. The strip slides in beside the friends switch; its background's
width sets how many cells the ring holds ((W - 130) / 100 + 2), the cells a step of 100 apart."""
import json
import sys
from ui import *

path = sys.argv[1]
hud = json.load(open(path))
children = hud["children"]
at = next(i for i, c in enumerate(children) if c["name"] == "FriendsPanel")
assert at == 11, "the top panel and the HUD's groups name the strip @#11"
old = children[at]

S = "@#11/"
WIDTH, HEIGHT = 520, 104
# The strip's middle, right of the friends switch when it is shown (the switch plus 190).
MID = 120
# The recycling limits lie a fifth of their width outside this collider: narrower than the strip, so
# the ring of five always covers the clip while it scrolls and none is recycled before a scroll.
LIMITS_W = 290
CLIP = {"type": "UIPanel", "depth": 23, "clipping": 1, "clipCenter": [MID, 0], "clipSize": [WIDTH - 40, HEIGHT],
        "clipSoftness": [6, 0]}
VIEW = {"type": "UIScrollView", "movement": 0, "dragEffect": 2, "restrictWithinPanel": True, "momentumAmount": 35.0}

C = S + "3/0/"
cell_fields = {"type": "FriendScrollItem", "photo": C + "1", "levelLabel": C + "3/0", "freeBackSprite": C + "2",
               "disabledObjectsIfFree": [C + "1", C + "3"], "tracks": C + "4"}
cell = obj("Cell", (0, 0), [widget(90, 90, 24), collider(), cell_fields,
                            {"type": "UIDragScrollView", "scrollView": S + "1"}], [
    obj("Frame", (0, 0), [sprite("SlotBg", 94, 94, 24)]),
    # The friend's photo: the built-in friend's picture, a download, or a placeholder.
    obj("Photo", (0, 0), [{"type": "UITexture", "width": 80, "height": 80, "depth": 25}]),
    # An empty cell invites to add a friend.
    obj("Free", (0, 0), [{"type": "UITexture", "path": "FriendAddAvatar", "width": 80, "height": 80, "depth": 25}]),
    obj("LevelBack", (30, -30), [sprite("RateStar", 40, 40, 26, atlas="Hud", sliced=False)],
        [obj("Level", (0, -1), [label("", 36, 24, 27, size=16, outline="#7A4A10FF")])]),
    obj("Tracks", (-30, 30), [sprite("FriendTracks", 32, 32, 26, atlas="Hud", sliced=False)], active=False),
])

panel_fields = {"type": "FriendsPanel", "ScrollView": S + "1", "HelpArrow": "Hud/HelpArrow",
                "panelCollider": S + "4", "background": S + "0", "friendGrid": S + "1/0", "pool": S[:-1]}
pool = {"type": "UIObjectsPool", "pooledObject": S + "3/0", "pooledAmount": 0}
tween = next(c for c in old["components"] if c["type"] == "UITweenPosition")

# Its place in the template is where it waits off screen, left of the add-friends panel (the HUD's
# groups take it as the strip's hidden place and slide it from there).
add_panel = next(c for c in children if c["name"] == "AddFriendsPanel")
hidden = (add_panel["position"][0] - 859, old["position"][1])
tween["from"] = tween["to"] = [hidden[0], hidden[1], 0.0]
strip = obj("FriendsPanel", hidden, [tween, panel_fields, pool], [
    obj("Back", (MID, 0), [sprite("WindowBg", WIDTH, HEIGHT, 21)]),
    # The ring's first cell sits at the strip's left end; the grid keeps them a step apart.
    obj("Scroll", (0, 0), [CLIP, VIEW], [
        obj("Grid", (MID - WIDTH / 2 + 60, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 100,
                                                "cellHeight": 100, "pivot": 3, "hideInactive": True}])]),
    # A drag between the cells scrolls the strip too.
    obj("DragArea", (MID, 0), [widget(WIDTH, HEIGHT, 22), collider(), {"type": "UIDragScrollView",
                                                                       "scrollView": S + "1"}]),
    obj("Templates", (0, 0), [], [cell], active=False),
    obj("Limits", (MID, 0), [widget(LIMITS_W, HEIGHT, 0), dict(collider(), enabled=False)]),
])
children[at] = strip

# The territory buttons of a friend's island: a tap goes there, a tick marks where the player is.
territories = next(c for c in children if c["name"] == "FriendTerritories")
for k, t in enumerate(territories["children"]):
    T = "@#19/%d/" % k
    item = next(c for c in t["components"] if c["type"] == "FriendTerritoryScrollItem")
    item["sprite"] = T + "0"
    item["tick"] = T + "2"
    t["components"] = [widget(100, 70, 20), collider(), item]
    t["children"] = [c for c in t["children"] if c["name"] in ("Back", "Label")]
    t["children"].append(obj("Tick", (38, 24), [sprite("TradeTick", 30, 30, 31, atlas="Hud", sliced=False)],
                             active=False))

write(path, hud)
