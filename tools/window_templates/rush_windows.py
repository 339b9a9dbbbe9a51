"""Writes the rush window's template: python3 tools/window_templates/rush_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def hud(name, w, h, depth, **kw):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False, **kw)

def tab(name, x, picture):
    """A tab: its button over the picture, which the code swaps and sizes (the button leaves it alone)."""
    return obj(name, (x, 402), [widget(190, 76, 5), collider(), {"type": "UIButton"}],
               [obj("Picture", (0, 0), [hud(picture, 190, 76, 6)])])

def panel(name, children=()):
    """One of the five panels under the tabs; the code shows one at a time."""
    return obj(name, (0, -40), [widget(640, 800, 2)],
               [obj("Back", (0, 0), [sprite("PictureFrame", 640, 800, 2)])] + list(children), active=False)

# ---- the rating: captions, the rows (made by the code from the row template, best first) and the
# player's own line under them ----
R = "@Body/Rating/Templates/RateItem/"
rate_row = obj("RateItem", (0, 0), [
    {"type": "RushRateItem", "position": R + "Position", "aka": R + "Name", "rating": R + "Count", "mat": R + "Mat"},
    widget(600, 74, 130)], [
    obj("Back", (0, 0), [sprite("SlotBg", 600, 70, 130)]),
    obj("Position", (-250, 0), [plain("", 70, 44, 132, size=28)]),
    obj("Name", (-40, 0), [plain("", 300, 40, 132, size=24)]),
    obj("Count", (170, 0), [label("", 120, 40, 132, size=26, color="#6FD84AFF")]),
    obj("Mat", (252, 0), [picture(52, 52, 132)]),
], active=False)

P = "@Body/Rating/"
rating = panel("Rating", [
    obj("Title", (0, 350), [plain("", 560, 48, 4, size=30)]),
    obj("Header", (0, 295), [], [
        obj("Number", (-250, 0), [plain("", 110, 34, 4, size=20)]),
        obj("Players", (-40, 0), [plain("", 300, 34, 4, size=20)]),
        obj("Points", (190, 0), [plain("", 180, 34, 4, size=20)])]),
    obj("Scroll", (0, 10), [{"type": "UIPanel", "depth": 121, "clipping": 1, "clipSize": [620, 520],
                             "clipSoftness": [0, 8]},
                            {"type": "UIScrollView", "movement": 1, "dragEffect": 2},
                            widget(620, 520, 0), collider()],
        [obj("Grid", (0, 220), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 600, "cellHeight": 80,
                                 "pivot": 0, "hideInactive": True}])]),
    obj("You", (0, -290), [plain("", 560, 34, 4, size=22)]),
    obj("Own", (0, -345), [sprite("YellowBttnSliced", 610, 76, 3)], [
        obj("Position", (-250, 0), [plain("", 70, 44, 5, size=28)]),
        obj("Name", (-40, 0), [plain("", 300, 40, 5, size=24)]),
        obj("Points", (170, 0), [plain("", 120, 40, 5, size=26)]),
        obj("Mat", (252, 0), [picture(52, 52, 5)])]),
    obj("Templates", (0, 0), [], [rate_row], active=False),
])
rating["components"].insert(0, {
    "type": "RushRating", "grid": P + "Scroll/Grid", "rateItem": P + "Templates/RateItem", "title": P + "Title",
    "number": P + "Header/Number", "players": P + "Header/Players", "points": P + "Header/Points", "you": P + "You",
    "userPosition": P + "Own/Position", "userName": P + "Own/Name", "userPoints": P + "Own/Points",
    "userMat": P + "Own/Mat"})

# ---- the crew cards: ten cards (made by the code from the card template), the invitation block, the
# play button, and the friend list a card's button opens over them ----
C = "@Body/Cards/Templates/Card/"
card = obj("Card", (0, 0), [
    {"type": "SetCardItem", "button": C + "Choose", "buttonLabel": C + "Choose/Label", "photo": C + "Photo",
     "count": C + "Count", "countLabel": C + "Count/Label", "background": C + "Picture"},
    widget(112, 170, 10)], [
    obj("Back", (0, 0), [sprite("SlotBg", 112, 170, 10)]),
    obj("Picture", (0, 26), [sprite("", 96, 96, 11, atlas="Materials", sliced=False)]),
    obj("Photo", (0, -48), [{"type": "UITexture", "width": 60, "height": 60, "depth": 12}], active=False),
    obj("Count", (0, -50), [], [obj("Label", (0, 0), [label("", 100, 40, 12, size=26)])], active=False),
    button("Choose", (0, -52), 100, 46, 12, "", size=16, active=False),
], active=False)

F = "@Body/Cards/FriendList/Templates/Entry/"
entry = obj("Entry", (0, 0), [
    {"type": "RushChooseFriend", "photo": F + "Photo", "nameLabel": F + "Name", "button": F + "Choose",
     "buttonLabel": F + "Choose/Label", "timer": F + "Timer", "choosed": F + "Chosen"},
    widget(560, 100, 40)], [
    obj("Back", (0, 0), [sprite("SlotBg", 560, 96, 40)]),
    obj("Photo", (-220, 0), [{"type": "UITexture", "width": 80, "height": 80, "depth": 41}]),
    obj("Name", (-40, 0), [plain("", 240, 40, 41, size=24)]),
    button("Choose", (180, 0), 170, 60, 41, "", size=20, active=False),
    obj("Timer", (180, 0), [plain("", 180, 40, 41, size=24)], active=False),
    obj("Chosen", (180, 0), [label("", 180, 40, 41, size=22, color="#6FD84AFF")], active=False),
], active=False)

L = "@Body/Cards/"
friend_list = obj("FriendList", (0, 0), [widget(640, 800, 30), collider()], [
    obj("Back", (0, 0), [sprite("WindowBg", 640, 800, 30)]),
    obj("Scroll", (0, 40), [{"type": "UIPanel", "depth": 122, "clipping": 1, "clipSize": [600, 640],
                             "clipSoftness": [0, 8]},
                            {"type": "UIScrollView", "movement": 1, "dragEffect": 2},
                            widget(600, 640, 0), collider()],
        [obj("Grid", (0, 270), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 560, "cellHeight": 106,
                                 "pivot": 1, "hideInactive": True}])]),
    button("Close", (0, -340), 220, 70, 34, "", size=26),
    obj("Templates", (0, 0), [], [entry], active=False),
], active=False)

cards = panel("Cards", [
    obj("Title", (0, 350), [plain("", 560, 48, 4, size=30)]),
    obj("Grid", (0, 135), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 5, "cellWidth": 122,
                            "cellHeight": 182, "pivot": 4, "hideInactive": True}]),
    obj("Invite", (0, -150), [sprite("PictureFrame", 600, 150, 3)], [
        obj("Logo", (-215, 0), [{"type": "UITexture", "width": 120, "height": 120, "depth": 4}]),
        button("Button", (90, 0), 330, 80, 5, "", size=24)]),
    button("Play", (0, -320), 320, 84, 5, "", size=32),
    friend_list,
    obj("Templates", (0, 0), [], [card], active=False),
])
cards["components"].insert(0, {
    "type": "RushCards", "fbSprite": L + "Invite/Logo", "fbButtonInvite": L + "Invite/Button/Label",
    "Title": L + "Title", "PlayButtonTitle": L + "Play/Label", "ChooseFriendButtonTitle": L + "FriendList/Close/Label",
    "cardItem": L + "Templates/Card", "grid": L + "Grid", "ChooseFriendGrid": L + "FriendList/Scroll/Grid",
    "ChooseFriend": L + "FriendList", "ChooseFly": "@Body/Choose", "ChooseFriendItem": L + "FriendList/Templates/Entry",
    "playButton": L + "Play", "inviteButton": L + "Invite/Button", "closeListButton": L + "FriendList/Close"})

# ---- the chest: the week's six piece slots, the chest (or, between weeks, the next week's card), the
# week's reward card, the countdown, the material held and the open button with its price ----
B = "@Body/Box/"
def slot(i):
    return obj(f"Slot{i}", (-250 + (i - 1) * 100, 190), [sprite("SlotBg", 88, 88, 4)], [
        obj("Piece", (0, 0), [sprite("", 72, 72, 5, atlas="Materials", sliced=False)])])

box = panel("Box", [
    obj("Title", (0, 350), [plain("", 560, 48, 4, size=30)]),
    obj("Description", (0, 280), [plain("", 580, 60, 4, size=22)]),
] + [slot(i) for i in range(1, 7)] + [
    obj("TargetCard", (170, -20), [sprite("", 150, 170, 6, atlas="Shop", sliced=False)]),
    obj("BoxBlock", (-186.7, -71), [], [
        obj("Chest", (0, 0), [sprite("Chest0", 150, 120, 10, atlas="Progression", sliced=False)]),
        obj("CardView", (0, 0), [sprite("", 150, 170, 10, atlas="Shop", sliced=False)], active=False)]),
    obj("TimerBlock", (-106.4, -39), [], [
        obj("Caption", (-80, -110), [plain("", 260, 34, 4, size=20)]),
        obj("Timer", (-80, -142), [plain("", 260, 36, 4, size=26)])]),
    obj("Counter", (170, -160), [], [
        obj("Mat", (-40, 0), [sprite("", 52, 52, 5, atlas="Materials", sliced=False)]),
        obj("Count", (30, 0), [plain("", 100, 44, 5, size=28)])]),
    obj("Open", (-186.7, -300), [sprite("YellowBttn50", 240, 84, 5), collider(),
                                  {"type": "UIButton", "normalSprite": "YellowBttn50"}], [
        obj("Mat", (-50, 0), [sprite("", 52, 52, 6, atlas="Materials", sliced=False)]),
        obj("Count", (30, 2), [label("", 100, 50, 6, size=30)])]),
    obj("Flying", (0, 0), [sprite("", 72, 72, 60, atlas="Materials", sliced=False)]),
    obj("Fade", (0, 0), [sprite("WindowBg", 640, 800, 8, color="#00000066")], active=False),
    obj("Templates", (0, 0), [], [
        obj("Orange", (0, 0), [sprite("AdsShine", 200, 200, 9, atlas="Progression", sliced=False,
                                      color="#FFB040CC")], active=False),
        obj("OrangeGlow", (0, 0), [sprite("AdsShine", 220, 220, 9, atlas="Progression", sliced=False,
                                          color="#FFE080AA")], active=False)], active=False),
])
box["components"].insert(0, dict({
    "type": "RushBox", "Title": B + "Title", "TimerDescription": B + "TimerBlock/Caption",
    "description": B + "Description", "matCounter": B + "Counter/Mat", "counter": B + "Counter/Count",
    "matButton": B + "Open/Mat", "countButton": B + "Open/Count", "fade": B + "Fade",
    "orange": B + "Templates/Orange", "orangeGlow": B + "Templates/OrangeGlow", "openButton": B + "Open",
    "buttonSprite": B + "Open", "box": B + "BoxBlock/Chest", "timer": B + "TimerBlock/Timer",
    "pazzle": B + "Flying", "targetCard": B + "TargetCard", "boxBlock": B + "BoxBlock",
    "cardView": B + "BoxBlock/CardView", "timerBlock": B + "TimerBlock"},
    **{f"puzzle{i}": B + f"Slot{i}/Piece" for i in range(1, 7)}))

# ---- the flight choice: the small flight on the left, the big one on the right, each with its
# room's name, ship, obstacle count and description, the room's first reward and its button ----
H = "@Body/Choose/"
def room_block(side, x, ship_w, ship_h):
    return obj(side.capitalize(), (x, 0), [sprite("PictureFrame", 300, 640, 3)], [
        obj("Title", (0, 270), [plain("", 280, 44, 4, size=26)]),
        obj("Ship", (0, 165), [sprite("", ship_w, ship_h, 5, atlas="Progression", sliced=False)]),
        obj("Count", (0, 75), [label("", 120, 56, 5, size=44)]),
        obj("Description", (0, 15), [plain("", 280, 60, 4, size=20)]),
        obj("Reward", (0, -120), [], [
            obj("Caption", (0, 40), [plain("", 280, 34, 4, size=20)]),
            obj("Icon", (-35, -20), [sprite("", 64, 64, 5, atlas="Materials", sliced=False)]),
            obj("Count", (40, -20), [label("", 90, 44, 5, size=30)])]),
        button("Button", (0, -260), 240, 80, 5, "", size=28),
    ])

choose = panel("Choose", [
    obj("Title", (0, 350), [plain("", 560, 48, 4, size=30)]),
    room_block("small", -155, 96, 105),
    room_block("big", 155, 84, 118),
])
choose["components"].insert(0, {
    "type": "RushChooseFly", "smallDesReward": H + "Small/Reward", "bigDesReward": H + "Big/Reward",
    "smallCountObst": H + "Small/Count", "smallObstDes": H + "Small/Description",
    "bigCountObst": H + "Big/Count", "bigObstDes": H + "Big/Description", "rushFlyTab": "@Body/Flying",
    "smallTitle": H + "Small/Title", "bigTitle": H + "Big/Title", "smallReward": H + "Small/Reward/Caption",
    "smallRewardCount": H + "Small/Reward/Count", "bigReward": H + "Big/Reward/Caption",
    "bigRewardCount": H + "Big/Reward/Count", "smallBS": H + "Small/Ship", "bigBS": H + "Big/Ship",
    "smallButtonLabel": H + "Small/Button/Label", "bigButtonLabel": H + "Big/Button/Label",
    "smallRewardIcon": H + "Small/Reward/Icon", "bigRewardIcon": H + "Big/Reward/Icon", "Title": H + "Title",
    "smallButton": H + "Small/Button", "bigButton": H + "Big/Button"})

# ---- the flight: the row of obstacle points with the ship over it, the obstacle picture that
# settles in the middle, the ten flight cards under it and the hit or skip button ----
Y = "@Body/Flying/"
fly_point = obj("Point", (0, 0), [{"type": "RushFlyPoint", "background": Y + "Templates/Point"},
                                  sprite("Point1", 56, 56, 10, atlas="Progression", sliced=False)], active=False)
fly_card = obj("Card", (0, 0), [{"type": "RushItem", "background": Y + "Templates/Card/Picture"},
                                widget(104, 120, 30)], [
    obj("Picture", (0, 0), [sprite("", 90, 90, 31, atlas="Materials", sliced=False)]),
], active=False)
flying = panel("Flying", [
    obj("Title", (0, 350), [plain("", 560, 48, 4, size=30)]),
    obj("Sky", (0, 120), [sprite("SlotBg", 600, 330, 3)]),
    obj("Points", (0, 200), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 160, "cellHeight": 60,
                              "pivot": 4, "hideInactive": True}]),
    obj("Ship", (-290, 270), [sprite("Ship1", 96, 105, 25, atlas="Progression", sliced=False)]),
    obj("Obstacle", (0, 40), [sprite("", 150, 150, 20, atlas="Materials", sliced=False)]),
    obj("Cards", (0, -165), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 5, "cellWidth": 114,
                              "cellHeight": 128, "pivot": 4, "hideInactive": True}]),
    button("Hit", (0, -335), 260, 80, 40, "", size=30, active=False),
    obj("Skip", (0, -335), [sprite("GreenBttn50", 260, 80, 40), collider(),
                            {"type": "UIButton", "normalSprite": "GreenBttn50"}], [
        obj("Label", (-40, 2), [label("", 150, 60, 41, size=28)]),
        obj("Gem", (60, 0), [goods("5", 44, 44, 41)]),
        obj("Cost", (100, 2), [label("", 50, 50, 41, size=28)])], active=False),
    obj("Templates", (0, 0), [], [fly_point, fly_card], active=False),
])
flying["components"].insert(0, {
    "type": "RushFly", "Box": "@Body/Box", "Cards": "@Body/Cards", "Title": Y + "Title",
    "gridCards": Y + "Cards", "gridPoints": Y + "Points", "point": Y + "Templates/Point",
    "cardItem": Y + "Templates/Card", "cardTarget": Y + "Obstacle", "ship": Y + "Ship",
    "targetHit": [0, 40, 0], "targetStartPosition": [0, 40, 0], "StartShipPosition": [-290, 270, 0],
    "ShipOffset": [0, 76, 0], "PrepeareToAtack": [-200, 40, 0],
    "hitButton": Y + "Hit", "skipButton": Y + "Skip", "skipButtonSprite": Y + "Skip", "hitLabel": Y + "Hit/Label",
    "skipLabel": Y + "Skip/Label", "skipCostLabel": Y + "Skip/Cost"})

fields = {
    "type": "RushWindow", "titleLabel": "@Body/TitleBar/Title", "closeButton": "@Body/Close",
    "helpButton": "@Body/Help", "cards": "@Body/CardsTab/Picture", "box": "@Body/ChestTab/Picture", "rating": "@Body/CubTab/Picture",
    "cardsButton": "@Body/CardsTab", "boxButton": "@Body/ChestTab", "ratingButton": "@Body/CubTab",
    "Cards": "@Body/Cards", "Choose": "@Body/Choose", "Flying": "@Body/Flying", "Box": "@Body/Box",
    "Rating": "@Body/Rating"}

write(f"{out}/RushWindow.json", window("RushWindow", fields, 120, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 690, 1040, 1), collider()]),
        obj("TitleBar", (0, 490), [sprite("TitleBar", 420, 60, 2)], [
            obj("Title", (0, 0), [label("", 380, 48, 3, size=28)])]),
        obj("Close", (320, 502), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        button("Help", (-300, 490), 52, 52, 5, "?", size=30),
        tab("CardsTab", -215, "CardsTab"),
        tab("ChestTab", 0, "ChestTab"),
        tab("CubTab", 215, "CubTab"),
        cards,
        choose,
        flying,
        box,
        rating,
    ]),
]))
