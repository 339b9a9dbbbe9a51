"""Writes the pet's window and its toys' and foods' window:
python3 tools/window_templates/pet_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# ---- The pet: its name, picture and joy, a feed and a play button ----

body = [
    obj("Background", (0, 0), [sprite("WindowBg", 600, 600, 1), collider()]),
    obj("TitleBar", (0, 252), [sprite("TitleBar", 460, 64, 2)]),
    obj("Title", (0, 252), [label("", 420, 50, 3, size=28)]),
    obj("Picture", (0, 90), [picture(160, 160, 3)]),
    obj("Joy", (0, -30), [label("", 300, 44, 3, size=30)]),
    button("FeedButton", (-130, -180), 220, 76, 6, "", look="GreenBttnSliced"),
    button("PlayButton", (130, -180), 220, 76, 6, "", look="YellowBttnSliced"),
    obj("FeedCaption", (-130, -240), [plain("", 220, 36, 3, size=22)]),
    obj("PlayCaption", (130, -240), [plain("", 220, 36, 3, size=22)]),
    button("Close", (270, 250), 70, 70, 8, "X", look="RedBttnSliced"),
]
pet = {"type": "PetWindow", "titleLabel": "@Title", "joyLabel": "@Joy", "feedLabel": "@FeedButton/Label",
       "playLabel": "@PlayButton/Label", "petSprite": "@Picture", "feedCaption": "@FeedCaption", "playCaption": "@PlayCaption", "feedButton": "@FeedButton", "playButton": "@PlayButton", "closeButton": "@Close"}
write(f"{out}/PetWindow.json", window("PetWindow", pet, 300, body))

# ---- A toy or a food: its name, what it is, the uses left, its picture and its pet's, OK ----

body = [
    obj("Background", (0, 0), [sprite("WindowBg", 600, 520, 1), collider()]),
    obj("TitleBar", (0, 232), [sprite("TitleBar", 460, 64, 2)]),
    obj("Title", (0, 232), [label("", 420, 50, 3, size=28)]),
    obj("Item", (-110, 80), [picture(110, 110, 3)]),
    obj("Pet", (110, 80), [picture(110, 110, 3)]),
    obj("Uses", (-110, -10), [label("", 160, 40, 3, size=28)]),
    obj("Description", (0, -90), [plain("", 520, 90, 3, size=22, maxLineCount=3)]),
    button("OkButton", (0, -190), 220, 68, 6, "OK", look="GreenBttnSliced"),
]
item = {"type": "PetToyFoodWindow", "titleLabel": "@Title", "descriptionLabel": "@Description", "usesLabel": "@Uses",
        "itemSprite": "@Item", "petSprite": "@Pet", "okButton": "@OkButton"}
write(f"{out}/PetToyFoodWindow.json", window("PetToyFoodWindow", item, 300, body))
