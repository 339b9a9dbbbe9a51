"""Writes the two timed prompts, the social login notice and the rate prompt:
python3 tools/window_templates/prompt_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def sparks():
    return obj("Sparks", (0, 0), [{
        "type": "ParticleEmitter", "playOnAwake": False, "looping": True, "duration": 1.0, "rate": 14, "burst": 0,
        "maxParticles": 24, "startLifetime": 0.8, "startSize": 9, "startSpeed": 60, "startColor": [1.0, 0.95, 0.55, 1.0],
        "endAlpha": 0, "direction": [0, 1, 0], "spread": 180, "worldSpace": False, "sortingOrder": 330}])

# The don't-show-again box: a slot, its tick, and the text beside it.
def check_box(pos, depth):
    return obj("CheckBox", pos, [sprite("SlotBg", 40, 40, depth), collider(), {"type": "UIButton"}], [
        obj("Mark", (0, 0), [sprite("ChekMarkIco1", 36, 36, depth + 1, atlas="Hud", sliced=False)], active=False),
        obj("Label", (162, 0), [plain("", 260, 40, depth + 1, size=22, alignment=1)]),
    ])

def close_cross(pos):
    return obj("CloseButton", pos, [sprite("CloseBttn", 56, 56, 4), collider(), {"type": "UIButton"}])

# ---- The login notice: the network's picture, the message, the login button, the box ----

body = [
    obj("Blocker", (0, 0), [widget(2000, 3000), collider()]),
    obj("Background", (0, 0), [sprite("WindowBg", 600, 560, 1)]),
    obj("TitleBar", (0, 252), [sprite("TitleBar", 380, 64, 2)]),
    obj("Title", (0, 252), [label("", 340, 50, 3, size=30, outline="#5A3212FF")]),
    obj("Picture", (0, 140), [{"type": "UITexture", "width": 140, "height": 140, "depth": 3}]),
    obj("Message", (0, 0), [plain("", 500, 130, 3, size=26, maxLineCount=4)]),
    button("ConnectButton", (0, -167), 280, 80, 5, "", look="GreenBttnSliced", size=30, children=[sparks()]),
    check_box((-110, -230), 5),
    close_cross((280, 258)),
]
notice = {"type": "LoginNoticeWindow", "titleLabel": "@Title", "messageLabel": "@Message",
          "buttonLabel": "@ConnectButton/Label", "checkBoxLabel": "@CheckBox/Label", "connectButton": "@ConnectButton",
          "closeButton": "@CloseButton", "checkBox": "@CheckBox", "checkMark": "@CheckBox/Mark",
          "buttonParticles": "@ConnectButton/Sparks", "furySprite": "@Picture"}
tmpl = window("LoginNoticeWindow", notice, 320, body)
tmpl["components"] = [c for c in tmpl["components"] if c["type"] in ("UIPanel", "LoginNoticeWindow")]
write(f"{out}/LoginNoticeWindow.json", tmpl)

# ---- The rate prompt: five stars on the left, the message and the rate button on the right ----

STAR_AT = [(-230, 56), (-166, 56), (-102, 56), (-198, -6), (-134, -6)]
stars = [obj(f"Star{i}", STAR_AT[i], [sprite("RateStar", 56, 56, 4, atlas="Hud", sliced=False)]) for i in range(5)]
body = [
    obj("Blocker", (0, 0), [widget(2000, 3000), collider()]),
    obj("Background", (0, 0), [sprite("WindowBg", 640, 400, 1)]),
    obj("TitleBar", (0, 178), [sprite("TitleBar", 440, 64, 2)]),
    obj("Title", (0, 178), [label("", 400, 50, 3, size=28, outline="#5A3212FF")]),
    obj("Stars", (0, 0), [], stars),
    obj("Message", (120, 40), [plain("", 340, 150, 3, size=24, maxLineCount=4)]),
    button("RateButton", (151, -106.3), 240, 72, 5, "", look="GreenBttnSliced", size=30, children=[sparks()]),
    check_box((-270, -160), 5),
    close_cross((300, 184)),
]
rate = {"type": "RateWindow", "titleLabel": "@Title", "messageLabel": "@Message", "dontShowLabel": "@CheckBox/Label",
        "rateLabel": "@RateButton/Label", "buttonParticles": "@RateButton/Sparks", "button": "@RateButton",
        "checkBox": "@CheckBox", "checkMark": "@CheckBox/Mark", "closeButton": "@CloseButton"}
tmpl = window("RateWindow", rate, 320, body)
tmpl["components"] = [c for c in tmpl["components"] if c["type"] in ("UIPanel", "RateWindow")]
write(f"{out}/RateWindow.json", tmpl)
