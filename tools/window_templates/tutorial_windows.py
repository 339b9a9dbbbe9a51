"""Writes the tutorial's speech window template:
python3 tools/window_templates/tutorial_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# The window sits over the lower half of the island: the speakers stand over the HUD's bottom row.
M = "Monolog/"
D = "Dialog/"
F = D + "First/"
S = D + "Second/"


def ok_button(name, pos):
    return button(name, pos, 150, 60, 30, "OK", look="GreenBttnSliced", size=28, active=False)


def bubble(name, pos, w, h, depth, mirrored=False, children=()):
    """A speech bubble that grows from nothing; mirrored, its tail points right."""
    picture = obj("Picture", (0, 0), [sprite("SpeechBubbleMainBacking2", w, h, depth, atlas="Hud", sliced=False)])
    if mirrored:
        picture["scale"] = [-1, 1, 1]
    return obj(name, pos, [widget(w, h, depth)], [picture] + list(children))


# The monologue: the character's portrait left, its name under it, the bubble with the text right.
monolog = obj("Monolog", (196, -360), [widget(10, 10)], [
    obj("Backing", (-420, -20), [sprite("PictureFrame", 200, 200, 20)]),
    obj("Portrait", (-426.23, -7), [sprite("minion", 208, 208, 22, atlas="Characters", sliced=False)]),
    obj("Name", (-420, -140), [label("", 220, 40, 24, size=28)]),
    bubble("Bubble", (-90, 0), 466, 200, 21, children=[
        obj("Text", (14, 6), [plain("", 350, 150, 23, size=26, overflow=3)])]),
    ok_button("Button", (40, -150)),
], active=False)


def speaker(name, pos, back_x, head, head_pos, head_w, head_h, bubble_x, mirrored, button_name):
    return obj(name, pos, [widget(10, 10)], [
        obj("Back", (back_x, 0), [sprite("PictureFrame", 190, 190, 20)], [
            obj("Head", head_pos, [sprite(head, head_w, head_h, 22, atlas="Characters", sliced=False)],
                ) | ({"scale": [-1, 1, 1]} if not mirrored else {}),
        ]),
        obj("Name", (back_x, -118), [label("", 220, 40, 24, size=28)]),
        bubble("Bubble", (bubble_x, 0), 443, 190, 21, mirrored=mirrored, children=[
            obj("Text", (-14 if mirrored else 14, 6), [plain("", 350, 140, 23, size=26, overflow=3)])]),
        ok_button(button_name, (bubble_x + 40, -128)),
    ])


dialog = obj("Dialog", (0, 0), [widget(10, 10)], [
    speaker("First", (0, 200), -250, "HeadPrincess2", (-0.9, 55.46), 180, 230, 90, False, "Button"),
    speaker("Second", (0, -200), 250, "HeadPrince2", (0, 50), 220, 220, -90, True, "Button"),
    obj("TapText", (90, 30), [label("", 440, 40, 24, size=26)]),
], active=False)

message = {
    "type": "MessageWindow",
    "dialog": "@Dialog", "firstDialog": "@" + D + "First", "secondDialog": "@" + D + "Second",
    "tutorialTapText": "@" + D + "TapText",
    "firstDialogButton": "@" + F + "Button", "secondDialogButton": "@" + S + "Button",
    "dialogFirstBackground": "@" + F + "Bubble", "dialogSecondBackground": "@" + S + "Bubble",
    "firstSprite": "@" + F + "Back/Head", "secondSprite": "@" + S + "Back/Head",
    "firstBack": "@" + F + "Back", "secondBack": "@" + S + "Back",
    "firstTitleLabel": "@" + F + "Name", "secondTitleLabel": "@" + S + "Name",
    "firstDialogLabel": "@" + F + "Bubble/Text", "secondDialogLabel": "@" + S + "Bubble/Text",
    "monolog": "@Monolog", "monologButton": "@" + M + "Button", "monologBackground": "@" + M + "Bubble",
    "spriteBacking": "@" + M + "Backing", "monologSprite": "@" + M + "Portrait",
    "monologTitleLabel": "@" + M + "Name", "monologLabel": "@" + M + "Bubble/Text",
}

write(f"{out}/MessageWindow.json", window("MessageWindow", message, 430, [
    obj("Shade", (0, 0), [sprite("WindowBg", 2000, 3000, 0, color=[0, 0, 0, 0.3])]),
    monolog,
    dialog,
]))
