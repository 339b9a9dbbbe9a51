"""What the farm contest's window scripts share: HUD sprites, the close button, the title bar
and the category tabs."""
from ui import *

def hud_sprite(name, w, h, depth):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False)

def close(y):
    return button("Close", (315, y), 64, 64, 5, "X", look="RedBttnSliced", size=30)

def title_bar(y):
    return obj("TitleBar", (0, y), [sprite("TitleBar", 480, 68, 2)], [obj("Title", (0, 0), [label("", 440, 54, 3, size=32)])])

def tab(i, x, y=450):
    return obj(f"Tab{i}", (x, y), [], [
        obj("Label", (0, 0), [label("", 180, 44, 4, size=24)]),
        obj("Bookmark", (0, 0), [sprite("GreyBttnSliced", 200, 64, 2), collider(), {"type": "UIButton"}])])
