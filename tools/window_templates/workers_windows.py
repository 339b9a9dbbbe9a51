"""Writes the workers' den window, the worker job window and the mission house's window, and puts the
expeditions' remind button into the HUD:
python3 tools/window_templates/workers_windows.py assets/Windows assets/Hud/HUD.json"""
import json
import sys
from ui import *

out = sys.argv[1]
hud_path = sys.argv[2] if len(sys.argv) > 2 else None

def hud(name, w, h, depth, **kw):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False, **kw)

# ---- FactoryWindow ----
# The den's name, its picture, the workers busy over all beside a worker, and the button that
# finds a free worker. The whole window is the tap that closes it.
den = {"type": "FactoryWindow", "homeSprite": "@Body/Picture", "titleLabel": "@Body/TitleBar/Title",
       "furryCountLabel": "@Body/Count/Label", "buttonLabel": "@Body/Find/Label", "button": "@Body/Find",
       "delta": [0.15, 0.1]}
write(f"{out}/FactoryWindow.json", window("FactoryWindow", den, 120, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 520, 470, 1), collider()]),
        obj("TitleBar", (0, 215), [sprite("TitleBar", 400, 60, 2)], [
            obj("Title", (0, 0), [label("", 370, 46, 3, size=28)])]),
        obj("Frame", (-110, 40), [sprite("PictureFrame", 215, 205, 2)]),
        obj("Picture", (-110, 40), [picture(185, 175, 3)]),
        obj("Count", (120, 40), [sprite("PictureFrame", 190, 150, 2)], [
            obj("Icon", (0, 26), [goods("164", 72, 72, 3)]),
            obj("Label", (0, -40), [label("", 170, 46, 4, size=34, color=BROWN, effect=0)])]),
        button("Find", (0, -160), 300, 80, 4, "", look="YellowBttn50", size=28),
    ]),
]))

# ---- FurryWorkWindow ----
# The resource's product with the kicks that stay on it, an arrow to the worker with the kicks it
# takes, the count buttons, the cost of the chosen count and its time, the uses left of a
# temporary collector, and the take button.
job = {"type": "FurryWorkWindow", "sprite": "@Body/Product/Picture", "resHaveLabel": "@Body/Product/Have",
       "requerementsSprite": "@Body/Cost/Icon", "costLabel": "@Body/Cost/Label",
       "resTakeLabel": "@Body/Worker/Take", "title": "@Body/TitleBar/Title", "takeButtonLabel": "@Body/TakeButton/Label",
       "sellTimeLabel": "@Body/Time/Label", "tempFurryCapacityLabel": "@Body/TempLeft",
       "plusOneButton": "@Body/Counts/PlusOne", "minusOneButton": "@Body/Counts/MinusOne",
       "plusTenButton": "@Body/Counts/PlusTen", "minusTenButton": "@Body/Counts/MinusTen",
       "takeButton": "@Body/TakeButton", "closeButton": "@Body/Close"}
write(f"{out}/FurryWorkWindow.json", window("FurryWorkWindow", job, 130, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 600, 640, 1), collider()]),
        obj("TitleBar", (0, 300), [sprite("TitleBar", 420, 60, 2)], [
            obj("Title", (0, 0), [label("", 390, 46, 3, size=28)])]),
        obj("Close", (272, 306), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        obj("Product", (-140, 150), [sprite("PictureFrame", 160, 160, 2)], [
            obj("Picture", (0, 6), [picture(126, 126, 3)]),
            obj("Have", (46, -56), [label("", 90, 40, 4, size=32, color=BROWN, effect=0, align=3)])]),
        obj("Arrow", (0, 150), [hud("ArrowRight", 40, 56, 3)]),
        obj("Worker", (140, 150), [sprite("PictureFrame", 160, 160, 2)], [
            obj("Icon", (0, 6), [goods("164", 110, 110, 3)]),
            obj("Take", (46, -56), [label("", 90, 40, 4, size=32, color=BROWN, effect=0, align=3)])]),
        obj("Counts", (0, 10), [], [
            button("MinusTen", (-200, 0), 100, 70, 4, "-10", look="GreenBttnSliced", size=26),
            button("MinusOne", (-90, 0), 90, 70, 4, "-1", look="GreenBttnSliced", size=26),
            button("PlusOne", (90, 0), 90, 70, 4, "+1", look="GreenBttnSliced", size=26),
            button("PlusTen", (200, 0), 100, 70, 4, "+10", look="GreenBttnSliced", size=26)]),
        obj("Cost", (-110, -90), [], [
            obj("Icon", (-40, 0), [picture(56, 56, 3)]),
            obj("Label", (44, 0), [label("", 110, 44, 3, size=32, align=1)])]),
        obj("Time", (110, -90), [], [
            obj("Icon", (-50, 0), [hud("clock", 42, 42, 3)]),
            obj("Label", (44, 0), [plain("", 140, 40, 3, size=28, align=1)])]),
        obj("TempLeft", (0, -160), [plain("", 420, 36, 3, size=24)], active=False),
        button("TakeButton", (0, -240), 280, 84, 4, "", look="YellowBttn50", size=30),
    ]),
]))

# ---- InstanceWindow: a mission house's room. Idle: the stands and the hero cards, the materials
# (bought for gems when short) and the rewards with their chance bars, the go button. Running: the
# time left, the heroes on the way, the certain and the possible rewards, the speed-up. ----
def texture(w, h, depth):
    return {"type": "UITexture", "width": w, "height": h, "depth": depth}

def grid(name, pos, cell_w, cell_h, per_line=0):
    return obj(name, pos, [{"type": "UIGrid", "arrangement": 0, "maxPerLine": per_line, "cellWidth": cell_w,
                            "cellHeight": cell_h, "pivot": 4, "hideInactive": True}])

def sparks(name, pos, w, h, depth):
    return obj(name, pos, [{
        "type": "ParticleEmitter", "playOnAwake": True, "looping": True, "duration": 1.0, "rate": 14, "burst": 3,
        "maxParticles": 24, "startLifetime": 0.8, "startSize": 9, "startSpeed": 60, "startColor": [1.0, 0.95, 0.6, 1.0],
        "endAlpha": 0, "direction": [0, 1, 0], "spread": 80, "worldSpace": False, "seed": 243,
        "rendererEnabled": False},
        {"type": "UIParticles", "width": w, "height": h, "depth": depth}], active=False)

def drop_area(name, pos, w, h, depth, children=(), comps=()):
    node = obj(name, pos, [widget(w, h, depth), collider()] + list(comps), children)
    node["tag"] = "DropArea"
    return node

# One stand: its frame takes drops; the stand shows its hero and, with one, takes the tap that
# sends the hero back.
def stand(i, x):
    inner = obj(f"Stand{i}", (0, 0), [sprite("HeadPrince2", 180, 180, 6, atlas="Characters", sliced=False,
                                             color="#FFFFFF00"), collider(), {"type": "InstanceHeroStand"}])
    inner["tag"] = "DropArea"
    return drop_area(f"Place{i}", (x, 0), 170, 210, 3,
                     [obj("Frame", (0, 0), [sprite("PictureFrame", 170, 210, 3)]), inner])

# A hero card: its picture on a backing rises and follows the finger while pressed; the arrow
# shows the way to the stands.
HERO_PICTURES = {"162": "HeadPrince2", "163": "HeadPrincess2"}
HERO_SIZES = {"162": (150, 150), "163": (117, 150)}  # the pictures' own proportions
def card(sid, x):
    p = f"@Body/Empty/Cards/Card{sid}"
    comp = {"type": "InstanceHero", "sid": int(sid), "heroSprite": p + "/Item/Hero", "backSprite": p + "/Item/Back",
            "lockObj": p + "/Item/Lock", "itemObject": p + "/Item", "disableElements": [p + "/Name"],
            "arrow": p + "/Arrow", "arrowTarget": p + "/Item/ArrowTarget", "lookArrowTarget": p + "/LookArrowTarget",
            "heroSpriteName": HERO_PICTURES[sid]}
    return obj(f"Card{sid}", (x, 0), [widget(190, 210, 5), collider(), comp], [
        obj("Item", (0, 0), [], [
            obj("Back", (0, 0), [sprite("SimpleQuestBacking", 170, 190, 5)]),
            obj("Hero", (0, 10), [sprite(HERO_PICTURES[sid], *HERO_SIZES[sid], 6, atlas="Characters", sliced=False)]),
            obj("Lock", (56, -62), [hud("BoatLock", 48, 54, 7)], active=False),
            obj("ArrowTarget", (0, 0), [])]),
        obj("Name", (0, -118), [plain("", 180, 30, 6, size=20)]),
        obj("LookArrowTarget", (0, 0), []),
        obj("Arrow", (0, 170), [hud("ArrowRight", 40, 56, 8)], active=False),
    ])

# An item of the room: a material (held/needed, the help button) or a reward (count, chance bar).
I = "@Body/InstanceItem/"
item_comp = {"type": "InstanceItem", "require": I + "Require", "outs": I + "Outs", "helpBttn": I + "Require/Help",
             "materialSprite": I + "Picture", "chanceSprite": I + "Outs/Chance", "requireLabel": I + "Require/Label",
             "outsLabel": I + "Outs/Label"}
item = obj("InstanceItem", (0, 0), [widget(96, 96, 5), collider(), item_comp], [
    obj("Frame", (0, 0), [sprite("PictureFrame", 96, 96, 4)]),
    obj("Picture", (0, 6), [picture(60, 60, 6)]),
    obj("Require", (0, 0), [], [
        obj("Label", (0, -40), [label("", 110, 30, 8, size=22)]),
        obj("Help", (38, 34), [sprite("GreenBttnSliced", 30, 30, 8), collider(), {"type": "UIButton"}], [
            obj("Label", (0, 1), [label("?", 24, 24, 9, size=20)])])]),
    obj("Outs", (0, 0), [], [
        obj("ChanceBack", (0, -40), [sprite("GreyBttnSliced", 84, 16, 7)]),
        obj("Chance", (0, -40), [sprite("WindowBg", 84, 12, 8, sliced=False, spriteType=2, fillDirection=1)]),
        obj("Label", (30, 24), [label("", 60, 28, 9, size=22, align=3)])]),
], active=False)

# The card of a hero on the way, shown only.
decor = obj("DecorHero", (0, 0), [widget(120, 130, 5), {"type": "InstanceHero", "heroSprite": "@Body/DecorHero/Hero"}], [
    obj("Back", (0, 0), [sprite("SimpleQuestBacking", 120, 130, 5)]),
    obj("Hero", (0, 0), [sprite("Prince", 100, 100, 6, atlas="Characters", sliced=False)])], active=False)

# The buy button: its caption on the left, the price in gems on the right.
buy = button("BuyButton", (-150, -450), 280, 84, 4, "", look="GreenBttnSliced", size=22, active=False,
             children=[obj("Gem", (108, -2), [goods("5", 36, 36, 7)]),
                       obj("Price", (70, -2), [label("", 50, 36, 7, size=26, align=3)])])
buy["children"][0]["position"] = [-34, 2, 0]
buy["children"][0]["components"][0]["width"] = 190

B = "@Body/"
inst = {"type": "InstanceWindow", "instanceTitle": B + "TitleBar/Title", "needTimeLabel": B + "Time/Label",
        "leftTimeLabel": B + "Running/Label", "closeButton": B + "Close",
        "backSprite": B + "Empty/Back", "flagLeft": B + "FlagLeft", "flagRight": B + "FlagRight",
        "outsLabel": B + "Bonus/Caption", "requireLabel": B + "Empty/NeedsCaption",
        "buyButtonLabel": B + "BuyButton/Label", "buyButtonPriceLabel": B + "BuyButton/Price",
        "goButtonLabel": B + "Empty/GoButton/Label", "heroCameLabel": B + "Full/HeroesCaption",
        "speedUpLabel": B + "Full/Speed/Caption", "output100Label": B + "Full/CertainCaption",
        "maybeLabel": B + "Full/MaybeCaption",
        "goButton": B + "Empty/GoButton", "goButtonSprite": B + "Empty/GoButton",
        "startButtonParticles": B + "Empty/GoButton/Sparks",
        "buttons": [B + "Running", B + "BuyButton"], "empty": B + "Empty", "full": B + "Full",
        "partToSpeed": B + "Full/Speed", "speedButton": B + "Full/Speed/Button",
        "heroStands": [B + f"Empty/Stands/Place{i}/Stand{i}" for i in (1, 2, 3)],
        "Heroes": [B + "Empty/Cards/Card162", B + "Empty/Cards/Card163"],
        "requireGrid": B + "Empty/Needs", "outsGrid": B + "Bonus/Grid", "decorHeroesGrid": B + "Full/Heroes",
        "output100Grid": B + "Full/Certain", "maybeGrid": B + "Full/Maybe", "bonusContainer": B + "Bonus",
        "instanceItem": B + "InstanceItem", "heroTemplate": B + "DecorHero"}
write(f"{out}/InstanceWindow.json", window("InstanceWindow", inst, 130, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 680, 1000, 1), collider()]),
        obj("FlagLeft", (-300, 400), [texture(70, 120, 3)]),
        obj("FlagRight", (300, 400), [texture(70, 120, 3)]),
        obj("TitleBar", (0, 470), [sprite("TitleBar", 420, 60, 4)], [
            obj("Title", (0, 0), [label("", 390, 46, 5, size=28)])]),
        obj("Close", (318, 476), [sprite("CloseBttn", 56, 56, 12, sliced=False), collider(), {"type": "UIButton"}]),
        obj("Time", (0, 405), [], [
            obj("Icon", (-90, 0), [hud("clock", 40, 40, 4)]),
            obj("Label", (20, 0), [label("", 180, 40, 4, size=28, align=1)])]),
        obj("Empty", (0, 0), [], [
            # The cards above on the left, the stands below them to the right: the first
            # expedition's finger goes from one to the other.
            obj("Back", (0, 30), [texture(620, 260, 2)]),
            drop_area("Stands", (0, 30), 620, 240, 2, [stand(1, 57), stand(2, 237), stand(3, -123)]),
            obj("Cards", (0, 270), [], [card("162", -240), card("163", -60)]),
            obj("NeedsCaption", (0, -130), [plain("", 400, 34, 4, size=26)]),
            grid("Needs", (0, -200), 110, 110),
            button("GoButton", (150, -450), 260, 84, 4, "", look="GreyBttn50", size=30,
                   children=[sparks("Sparks", (0, 0), 260, 84, 9)]),
        ]),
        obj("Bonus", (0, 0), [], [
            obj("Caption", (0, -275), [plain("", 400, 34, 4, size=26)]),
            grid("Grid", (0, -345), 110, 110)]),
        buy,
        obj("Running", (0, 250), [sprite("PictureFrame", 360, 120, 3)], [
            obj("Icon", (-120, 0), [hud("clock", 42, 42, 4)]),
            obj("Label", (30, 0), [label("", 220, 60, 4, size=40)])], active=False),
        obj("Full", (0, 0), [], [
            obj("HeroesCaption", (0, -130), [plain("", 400, 34, 4, size=26)]),
            grid("Heroes", (0, -210), 130, 130),
            obj("CertainCaption", (-165, -300), [plain("", 300, 34, 4, size=24)]),
            grid("Certain", (-165, -370), 100, 110),
            obj("MaybeCaption", (165, -300), [plain("", 300, 34, 4, size=24)]),
            grid("Maybe", (165, -370), 100, 110),
            obj("Speed", (0, -455), [], [
                obj("Caption", (-130, 0), [plain("", 240, 60, 4, size=24)]),
                button("Button", (130, 0), 200, 76, 4, "1", look="GreenBttnSliced", size=30,
                       children=[obj("Gem", (50, -2), [goods("5", 36, 36, 7)])])], active=False),
        ], active=False),
        item,
        decor,
    ]),
]))

# ---- The HUD's remind button (hidden until an expedition has finished), at the left above the rating's;
# its badge counts the finished expeditions and a tap leads to the first finished mission house ----

remind = obj("InstanceRemindButton", (-310, 40), [
    sprite("GreenBttnSliced", 80, 80, 22), collider(), {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
    obj("Icon", (0, 2), [hud("InstanceRemindIco", 64, 64, 23)]),
    obj("Badge", (30, 30), [sprite("RedBttnSliced", 34, 34, 26)], [
        obj("Count", (0, 0), [label("0", 32, 28, 30, size=18, outline="#40260DFF")])]),
], active=False)
if hud_path:
    hud = json.load(open(hud_path))
    place(hud["children"], remind)
    write(hud_path, hud)
