"""Writes the offer strip's icon into the HUD: python3 tools/window_templates/offer_strip.py assets/Hud/HUD.json

The rest of the HUD stays as it is. The icon's code picks its picture, backing and label; the
template gives the look of an action with days to run: a rays backing that rocks to and fro."""
import json
import sys
from ui import *

path = sys.argv[1]
hud = json.load(open(path))

E = "@#5/"
item = {"type": "SaleScrollItem", "sid": "", "actType": "", "SortOrder": 0, "back": E + "0/0",
        "itemSprite": E + "1", "label": E + "2", "shine": E + "3", "saleIco": E + "4", "actionSprite": E + "5",
        "tween": E + "0"}

def hud_sprite(name, w, h, depth):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False)

rock = {"type": "UITweenRotation", "style": 2, "method": "InOutSine", "duration": 1.6,
        "from": [0, 0, -8], "to": [0, 0, 8]}

# A drag that starts on an icon scrolls the strip: the offers below its clip come within reach.
entry = obj("OfferEntry", (0, 0), [widget(96, 96, 24), collider(), item, {"type": "UIDragScrollView"}], [
    obj("Rotator", (0, 0), [rock], [obj("Back", (0, 0), [hud_sprite("SaleBacking", 96, 96, 24)])]),
    # What the offer sells: the code sets its picture and fits it.
    obj("Picture", (0, 6), [sprite("", 55, 55, 26, atlas="Materials", sliced=False)]),
    obj("Label", (0, -36), [label("", 96, 28, 30, size=18, outline="#7A2E08FF")]),
    obj("Shine", (0, 0), [hud_sprite("SaleShine", 104, 104, 23)], active=False),
    obj("SaleIco", (30, 32), [hud_sprite("SaleIco", 34, 34, 31)], active=False),
    obj("ActionSprite", (-30, 32), [hud_sprite("SaleActionMark", 40, 24, 31)], active=False),
], active=False)

children = hud["children"]
at = next(i for i, c in enumerate(children) if c["name"] == "OfferEntry")
assert at == 5, "the top panel names the entry's template @#5"
children[at] = entry

write(path, hud)
