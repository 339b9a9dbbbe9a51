"""Writes the windows the offer icons open, in their first form (the offer's title and id, and
OK): python3 tools/window_templates/offer_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

NAMES = ["CrossPromoRewardWindow", "BigsaleWindow"]

for name in NAMES:
    body = [
        obj("Background", (0, 0), [sprite("WindowBg", 600, 420, 1), collider()]),
        obj("TitleBar", (0, 182), [sprite("TitleBar", 480, 64, 2)]),
        obj("Title", (0, 182), [label("", 440, 50, 3, size=28)]),
        obj("Message", (0, 30), [plain("", 520, 120, 3, size=22, maxLineCount=3)]),
        button("OkButton", (0, -140), 220, 68, 6, "OK", look="GreenBttnSliced"),
    ]
    comp = {"type": name, "titleLabel": "@Title", "messageLabel": "@Message", "okButton": "@OkButton"}
    write(f"{out}/{name}.json", window(name, comp, 300, body))
