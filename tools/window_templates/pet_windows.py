"""Writes the pet's window and its toys' and foods' window:
python3 tools/window_templates/pet_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# ---- The pet: its name, picture and joy bar, a feed and a play button with their highlights and
# captions, a help button ----

def shine(name, x):
    return obj(name, (x, -170), [sprite("YellowBttnSliced", 244, 100, 5, color="#FFFFFF88")], active=False)

body = [
    obj("Background", (0, 0), [sprite("WindowBg", 600, 620, 1), collider()]),
    obj("TitleBar", (0, 282), [sprite("TitleBar", 460, 64, 2)]),
    obj("Title", (0, 282), [label("", 420, 50, 3, size=28)]),
    obj("Picture", (0, 130), [picture(160, 160, 3)]),
    obj("BarCaption", (0, 20), [plain("", 300, 36, 3, size=22)]),
    obj("BarBack", (0, -22), [sprite("GreyBttnSliced", 340, 34, 3)]),
    obj("Bar", (0, -22), [sprite("GreenBttnSliced", 340, 34, 4, sliced=False, spriteType=2, fillDirection=1,
                                 fillAmount=0)]),
    obj("Count", (0, -22), [label("", 300, 34, 5, size=24)]),
    shine("FeedShine", -130), shine("PlayShine", 130),
    button("FeedButton", (-130, -170), 220, 76, 6, "", look="GreenBttnSliced"),
    button("PlayButton", (130, -170), 220, 76, 6, "", look="YellowBttnSliced"),
    obj("FeedCaption", (-130, -232), [plain("", 220, 36, 3, size=22)]),
    obj("PlayCaption", (130, -232), [plain("", 220, 36, 3, size=22)]),
    button("HelpButton", (-250, 200), 64, 64, 8, "?", look="YellowBttnSliced"),
    button("Close", (270, 280), 70, 70, 8, "X", look="RedBttnSliced"),
]
pet = {"type": "PetWindow", "petSprite": "@Picture", "progressBarSprite": "@Bar", "titleLabel": "@Title",
       "feedLabel": "@FeedButton/Label", "playLabel": "@PlayButton/Label", "progressBarLabel": "@BarCaption",
       "countLabel": "@Count", "playDescriptionLabel": "@PlayCaption", "feedDescriptionLabel": "@FeedCaption",
       "feedShine": "@FeedShine", "playShine": "@PlayShine", "feedButton": "@FeedButton", "playButton": "@PlayButton",
       "helpButton": "@HelpButton", "closeButton": "@Close"}
write(f"{out}/PetWindow.json", window("PetWindow", pet, 300, body))

# ---- A toy or a food: its name, what it is, the uses left, its picture and its pet's, OK ----

body = [
    obj("Background", (0, 0), [sprite("WindowBg", 600, 520, 1), collider()]),
    obj("TitleBar", (0, 232), [sprite("TitleBar", 460, 64, 2)]),
    obj("Title", (0, 232), [label("", 420, 50, 3, size=28)]),
    obj("Item", (-110, 80), [picture(110, 110, 3)]),
    obj("Pet", (110, 80), [picture(110, 110, 3)]),
    obj("Uses", (-110, -10), [plain("", 160, 40, 3, size=28)]),
    obj("Description", (0, -90), [plain("", 520, 90, 3, size=22, maxLineCount=3)]),
    button("OkButton", (0, -190), 220, 68, 6, "", look="GreenBttnSliced"),
]
item = {"type": "PetToyFoodWindow", "okButtonLabel": "@OkButton/Label", "titleLabel": "@Title",
        "descriptionLabel": "@Description", "leftCountLabel": "@Uses", "foodToySprite": "@Item",
        "foodToyTargetSprite": "@Pet", "okButton": "@OkButton"}
write(f"{out}/PetToyFoodWindow.json", window("PetToyFoodWindow", item, 300, body))
