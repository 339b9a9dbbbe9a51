"""Writes the update news window: python3 tools/window_templates/update_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# One new item: its picture on a frame, its name under it; a tap shows its tooltip, a drag scrolls the list.
item = obj("Item", (0, 0), [widget(150, 170, 5), collider(), {"type": "UIButton"}, {"type": "UIDragScrollView"},
                            {"type": "UpdateWindowItem", "titleLabel": "@Scroll/Grid/Item/Title",
                             "sprite": "@Scroll/Grid/Item/Picture"}], [
    obj("Frame", (0, 16), [sprite("PictureFrame", 120, 120, 6)]),
    obj("Picture", (0, 16), [sprite("", 80, 98, 7, atlas="Materials", sliced=False)]),
    obj("Title", (0, -66), [label("", 146, 40, 8, size=18, color="#5F3704FF", effect=0)]),
], active=False)

body = [
    obj("Background", (0, 0), [sprite("WindowBg", 620, 760, 1), collider()]),
    obj("Head", (0, 272), [{"type": "UITexture", "width": 520, "height": 167, "depth": 2}]),
    obj("TitleBar", (0, 150), [sprite("TitleBar", 500, 64, 3)]),
    obj("Title", (0, 150), [label("", 460, 50, 4, size=28)]),
    obj("Description", (0, 70), [label("", 540, 90, 4, size=22, color="#5F3704FF", effect=0, maxLineCount=3)]),
    obj("Scroll", (0, -110), [{"type": "UIPanel", "depth": 310, "clipping": 1, "clipSize": [480, 300]},
                              {"type": "UIScrollView", "movement": 0, "dragEffect": 2, "contentPivot": 3}], [
        obj("Grid", (-165, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 165, "cellHeight": 180,
                                 "pivot": 3}], [item]),
    ]),
    button("OkButton", (0, -300), 220, 68, 6, "", look="GreenBttnSliced"),
]

news = {"type": "UpdateNewsWindow", "headSprite": "@Head", "okButton": "@OkButton/Label", "okBttn": "@OkButton",
        "description": "@Description", "titleLabel": "@Title", "itemTemplate": "@Scroll/Grid/Item",
        "scroll": "@Scroll", "grid": "@Scroll/Grid"}

write(f"{out}/UpdateNewsWindow.json", window("UpdateNewsWindow", news, 300, body))
