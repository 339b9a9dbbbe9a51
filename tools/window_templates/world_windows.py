"""Writes the worlds list template: python3 tools/window_templates/world_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# One row: the land's icon on a frame, its name under it; the whole row is the button.
row = obj("WorldItem", (0, 0), [sprite("PictureFrame", 132, 190, 5), collider(), {"type": "UIButton"},
                                {"type": "WorldItem", "titleLabel": "@Body/Scroll/WorldItem/Title",
                                 "sprite": "@Body/Scroll/WorldItem/Icon"}], [
    obj("Icon", (0, 20), [sprite("", 136, 102, 6, atlas="Lands", sliced=False)]),
    obj("Title", (0, -66), [label("", 128, 44, 7, size=20, color="#5F3704FF", effect=0)]),
], active=False)

body = obj("Body", (0, 0), [sprite("WindowBg", 484, 294, 1), collider()], [
    obj("TitleBar", (0, 147), [sprite("TitleBar", 420, 60, 2)]),
    obj("Title", (0, 147), [label("", 380, 48, 3, size=28)]),
    obj("Scroll", (0, -12), [{"type": "UIPanel", "depth": 310, "clipping": 1, "clipSize": [820, 220]},
                             {"type": "UIScrollView", "movement": 0, "dragEffect": 2}], [
        obj("Grid", (0, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 140, "cellHeight": 200,
                              "pivot": 4}]),
        row,
    ]),
    obj("Close", (230, 135), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
])

world = {"type": "WorldWindow", "titleLabel": "@Body/Title", "backSprite": "@Body", "worldItem": "@Body/Scroll/WorldItem",
         "scrollView": "@Body/Scroll", "grid": "@Body/Scroll/Grid", "closeButton": "@Body/Close"}

write(f"{out}/WorldWindow.json", window("WorldWindow", world, 300, [body]))
