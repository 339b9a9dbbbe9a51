"""Writes the player market's window template: python3 tools/window_templates/tradeshop_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# ---- TradeshopWindow ----
# The main panel: the market's name and its three boats side by side; each boat shows its state
# (at home, away with its countdown, for sale, locked).
def ship(n, x):
    return obj(f"Ship{n}", (x, 0), [{"type": "TradeshopShipItem", "shipId": str(n)}, widget(190, 300, 10)], [
        obj("Back", (0, 0), [sprite("PictureFrame", 190, 300, 10)]),
        obj("Message", (0, -110), [plain("", 180, 30, 12, size=22)]),
    ])

tradeshop = {"type": "TradeshopWindow", "closeButton": "@Main/Close", "mWTitleLabel": "@Main/Title"}
write(f"{out}/TradeshopWindow.json", window("TradeshopWindow", tradeshop, 120, [
    obj("Main", (0, 60), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 680, 480, 1), collider()]),
        obj("TitleBar", (0, 225), [sprite("TitleBar", 420, 60, 2)]),
        obj("Title", (0, 225), [label("", 380, 48, 3, size=28)]),
        obj("Ships", (0, -10), [], [ship(1, -210), ship(2, 0), ship(3, 210)]),
        obj("Close", (318, 236), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
    ]),
]))
