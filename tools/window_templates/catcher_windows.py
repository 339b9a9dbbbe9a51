"""Writes the catcher's window templates: python3 tools/window_templates/catcher_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def art(name, w, h, depth, **kw):
    """A picture of the catcher's own atlas."""
    return sprite(name, w, h, depth, atlas="Catcher", sliced=False, **kw)

def texture(w, h, depth):
    return {"type": "UITexture", "width": w, "height": h, "depth": depth}

def close_button(pos):
    return obj("Close", pos, [sprite("CloseBttn", 56, 56, 20, sliced=False), collider(), {"type": "UIButton"}])

def icon_button(name, pos, w, h, depth, icon, atlas="Catcher", look="YellowBttnSliced"):
    return obj(name, pos, [sprite(look, w, h, depth), collider(), {"type": "UIButton", "normalSprite": look}], [
        obj("Icon", (0, 0), [sprite(icon, 52, 52, depth + 1, atlas=atlas, sliced=False)])])

# ---- CatcherMiniGameEnterWindow ----
# The title banner over the room's night street with the scarecrow; under it the tickets held
# (glowing while there are none) and their price; the start button asks for one ticket while no run
# is open; the shop and the help at the bottom.
E = "@Body/"
enter = {"type": "CatcherMiniGameEnterWindow", "titleSprite": E + "Title", "backView": E + "Stage/Back",
         "bSView": E + "Stage/Picture", "ticketGO": E + "Ticket", "noTicketsShine": E + "Ticket/Shine",
         "ticketCountSprite": E + "Ticket/Picture", "ticketCountLabel": E + "Ticket/Count",
         "ticketBuyButton": E + "Ticket/Buy", "ticketPriceLabel": E + "Ticket/Buy/Price",
         "startButton": E + "Start", "startButtonLabel": E + "Start/Label",
         "ticketNeedCountLabel": E + "Start/Need", "needMaterialSprite": E + "Start/Need/Picture",
         "shopButton": E + "Shop", "helpButton": E + "Help", "closeButton": E + "Close"}
write(f"{out}/CatcherMiniGameEnterWindow.json", window("CatcherMiniGameEnterWindow", enter, 130, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 640, 1020, 1), collider()]),
        obj("Stage", (0, 150), [], [
            obj("Back", (0, 0), [texture(440, 586, 2)]),
            obj("Picture", (90, -140), [texture(234, 270, 3)]),
        ]),
        obj("Title", (0, 430), [art("StartTitleEng", 460, 120, 6)]),
        obj("Ticket", (0, -225), [], [
            obj("Shine", (-150, 0), [art("CatcherShine", 190, 190, 4)]),
            obj("Picture", (-150, 0), [picture(96, 96, 5)]),
            obj("Count", (-80, -34), [label("", 80, 44, 6, size=34, align=0)]),
            button("Buy", (110, 0), 230, 80, 5, "", look="GreenBttnSliced", children=[
                obj("Gem", (-60, 0), [goods("5", 46, 46, 7)]),
                obj("Price", (30, 2), [label("", 100, 50, 7, size=32)])]),
        ]),
        button("Start", (0, -345), 320, 96, 5, "", look="YellowBttn50", size=34, children=[
            obj("Need", (96, 8), [label("1", 44, 44, 7, size=30)], [
                obj("Picture", (40, 0), [picture(44, 44, 7)])]),
        ]),
        icon_button("Shop", (-180, -445), 150, 74, 5, "CatcherShop"),
        icon_button("Help", (180, -445), 150, 74, 5, "CatcherHelp"),
        close_button((300, 490)),
    ]),
]))

# ---- CatcherMiniGameWindow ----
# The room's street fills the window; the lives and the pause on the top bar; the field (the
# basket and the falling goods) over the street while a room is played, else the information
# panel in the middle: pumpkins, the title and text, the time and points (or the reward, or the
# continue's gem price on the start button), the start, the shop and the way back.
I = "@Body/Info/"
info = {"type": "CatcherWindowInfoModule", "title": I + "Title", "description": I + "Description",
        "timeAndPointsGO": I + "TimeAndPoints", "timeLabel": I + "TimeAndPoints/Time",
        "timeLabelDescription": I + "TimeAndPoints/TimeCaption", "pointsLabel": I + "TimeAndPoints/Points",
        "pointsLabelDescription": I + "TimeAndPoints/PointsCaption",
        "pointsLabelDescriptionAfterPoints": I + "TimeAndPoints/AfterPoints",
        "rewardGO": I + "Reward", "rewardGrid": I + "Reward/Grid", "rewardTemplate": I + "Reward/RewardEntry",
        "startLevelButton": I + "Start", "startButtonLabel": I + "Start/Label",
        "buyContinueGO": I + "Start/Continue", "buyContinueLabel": I + "Start/Continue/Price",
        "closeButton": I + "Close", "openShopButton": I + "Shop",
        "pumpkins": [I + "Pumpkins/Pumpkin1", I + "Pumpkins/Pumpkin2", I + "Pumpkins/Pumpkin3"]}
entry = obj("RewardEntry", (0, 0), [widget(150, 200, 12)], [
    obj("Title", (0, 72), [plain("", 150, 44, 13, size=20, maxLineCount=2)]),
    obj("Picture", (0, 0), [picture(101, 103, 13)]),
    obj("Count", (0, -70), [plain("", 150, 40, 14, size=30)]),
], active=False)
panel = obj("Info", (0, -20), [info], [
    obj("Back", (0, 0), [sprite("WindowBg", 580, 760, 10), collider()]),
    obj("Pumpkins", (0, 330), [], [
        obj("Pumpkin1", (-130, -10), [art("PumpkinSmile1", 100, 100, 12)]),
        obj("Pumpkin2", (0, 10), [art("PumpkinSmile2", 100, 100, 13)]),
        obj("Pumpkin3", (130, -10), [art("PumpkinSmile3", 100, 100, 12)]),
    ]),
    obj("Title", (0, 225), [label("", 500, 56, 12, size=40, color="#F28A1EFF", outline="#5A2A00FF")]),
    obj("Description", (0, 145), [plain("", 500, 96, 12, size=24, maxLineCount=3)]),
    obj("TimeAndPoints", (0, 10), [], [
        obj("TimeCaption", (-120, 50), [plain("", 220, 36, 12, size=24)]),
        obj("Time", (-120, 0), [plain("", 220, 50, 12, size=34)]),
        obj("PointsCaption", (120, 50), [plain("", 220, 36, 12, size=24)]),
        obj("Points", (120, 0), [plain("", 220, 50, 12, size=34)]),
        obj("AfterPoints", (120, -44), [plain("", 220, 32, 12, size=20)]),
    ]),
    obj("Reward", (0, 10), [], [
        obj("Grid", (0, 0), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 3, "cellWidth": 160,
                              "cellHeight": 210, "pivot": 4}]),
        entry,
    ]),
    button("Start", (0, -170), 300, 90, 12, "", look="GreenBttnSliced", size=34, children=[
        obj("Continue", (72, 0), [], [
            obj("Gem", (0, 0), [goods("5", 44, 44, 14)]),
            obj("Price", (44, 2), [label("", 60, 44, 14, size=30, align=0)]),
        ]),
    ]),
    icon_button("Shop", (0, -290), 150, 74, 12, "CatcherShop"),
    obj("Close", (262, 352), [sprite("CloseBttn", 56, 56, 14, sliced=False), collider(), {"type": "UIButton"}]),
])
P = "@Body/"
F = P + "Field/"
# A falling good: its shine behind its picture, sparks rising off it in the shine's colour; the
# collider that meets the basket. The sparks' seed is fixed so that a frame looks the same each run.
falling = obj("FallingObject", (0, 0), [
    {"type": "CatcherMiniGameFallingObject", "sprite": F + "FallingObject/Picture", "shineSprite": F + "FallingObject/Shine",
     "boxCollider": F + "FallingObject", "profitParticle": F + "FallingObject/Sparks"},
    {"type": "BoxCollider2D", "size": [67, 67], "isTrigger": True}], [
    obj("Shine", (0, 0), [art("CatcherShine", 110, 110, 20)]),
    obj("Sparks", (0, 10), [{
        "type": "ParticleEmitter", "playOnAwake": True, "looping": True, "duration": 1.0, "rate": 12, "burst": 4,
        "maxParticles": 20, "startLifetime": 0.7, "startSize": 8, "startSpeed": 70, "startColor": [1.0, 1.0, 1.0, 1.0],
        "endAlpha": 0, "direction": [0, 1, 0], "spread": 50, "worldSpace": False, "seed": 2023,
        "rendererEnabled": False},
        {"type": "UIParticles", "width": 110, "height": 110, "depth": 21}]),
    obj("Picture", (0, 0), [picture(67, 67, 22)]),
], active=False)
catch_text = obj("CatchText", (0, 0), [], [
    obj("Label", (0, 90), [label("", 160, 60, 40, size=44, outline="#3A1E00FF")])], active=False)
B = P + "Boosters/BoosterButton/"
booster = obj("BoosterButton", (0, 0), [
    {"type": "CatcherMiniGameBooster", "itemSprite": B + "Button/Picture", "buyCostLabel": B + "Button/Cost/Price",
     "useLabel": B + "Button/Use", "countInStock": B + "Button/Count", "progressBar": B + "Button/Progress",
     "buyUseButton": B + "Button", "tip": B + "Button"},
    widget(130, 130, 10)], [
    obj("Button", (0, 0), [sprite("GreenBttn65", 120, 120, 10), collider(), {"type": "UIButton", "normalSprite": "GreenBttn65"},
                           {"type": "ClickTipOnCollider"}], [
        obj("Picture", (0, 8), [picture(80, 80, 12)]),
        obj("Progress", (0, -44), [sprite("YellowBttnSliced", 100, 18, 13, sliced=False, spriteType=2, fillDirection=1)]),
        obj("Cost", (0, -44), [], [
            obj("Gem", (-22, 0), [goods("5", 30, 30, 14)]),
            obj("Price", (14, 2), [label("", 50, 34, 14, size=26, align=0)])]),
        obj("Use", (0, -44), [label("", 110, 34, 14, size=22)]),
        obj("Count", (36, 40), [label("", 60, 34, 14, size=24)]),
    ]),
], active=False)
field = obj("Field", (0, -20), [
    {"type": "CatcherMiniGameSpawner", "spawnPeriod": 0.8, "maxCountToSpawn": 10, "spawnTransformGO": F + "SpawnLine",
     "fallingObjectGO": F + "FallingObject", "minXPosition": -280, "maxXPosition": 280, "yMinPos": -790},
    {"type": "CatcherVisualManager", "catchTextTemplate": F + "CatchText"}], [
    obj("SpawnLine", (0, 350), []),
    obj("Basket", (0, -300), [
        {"type": "CatcherMiniGameCatchController", "speed": 2, "maxLeftPosition": -260, "maxRightPosition": 260,
         "maxSpeedBoost": 2.5, "spriteRenderer": F + "Basket/Picture"},
        {"type": "BoxCollider2D", "size": [140, 40], "offset": [0, 10], "isTrigger": True}], [
        obj("Picture", (0, 0), [art("CatcherBasket", 160, 110, 30)]),
    ]),
    obj("Left", (-240, -400), [art("CatcherArrow", 96, 96, 35), collider(), {"type": "UIButton"},
                               {"type": "CatcherControlButton", "controller": F + "Basket", "side": -1}]),
    obj("Right", (240, -400), [art("CatcherArrow", 96, 96, 35, flip=1), collider(), {"type": "UIButton"},
                                {"type": "CatcherControlButton", "controller": F + "Basket", "side": 1}]),
    falling,
    catch_text,
], active=False)
field["children"][1]["tag"] = "Catcher"
Q = P + "QuitPanel/"
quit_panel = obj("QuitPanel", (0, 0), [], [
    obj("Back", (0, 0), [sprite("WindowBg", 540, 380, 60), collider()]),
    obj("Description", (0, 90), [plain("", 460, 110, 61, size=26, maxLineCount=3)]),
    obj("Life", (0, -10), [picture(64, 64, 61)]),
    button("Quit", (-120, -120), 200, 70, 61, "", look="YellowBttnSliced", size=26),
    button("Cancel", (120, -120), 200, 70, 61, "", look="GreenBttnSliced", size=26),
], active=False)
play = {"type": "CatcherMiniGameWindow", "infoWindow": P + "Info", "gamePlayObjectsParent": P + "Field",
        "closeButtonGO": P + "Close", "quitPanelGO": P + "QuitPanel", "bSView": P + "Street",
        "liveSprite": P + "TopBar/Life", "liveCountLabel": P + "TopBar/Lives", "title": P + "TopBar/Title",
        "pauseButtonSprite": P + "TopBar/Pause", "pauseButton": P + "TopBar/Pause",
        "visualManager": P + "Field", "spawner": P + "Field", "controller": F + "Basket",
        "controlButtons": [F + "Left", F + "Right"],
        "boosterTemplate": P + "Boosters/BoosterButton", "boosterGrid": P + "Boosters/Grid",
        "timeLabel": P + "Stats/Time", "timeLabelDescription": P + "Stats/TimeCaption",
        "pointsLabel": P + "Stats/Points", "pointsLabelDescription": P + "Stats/PointsCaption",
        "quitPanelDescription": Q + "Description", "quitButtonLabel": Q + "Quit/Label",
        "cancelButtonLabel": Q + "Cancel/Label", "quitLiveSprite": Q + "Life", "quitButton": Q + "Quit",
        "cancelButton": Q + "Cancel", "resumeWaitTime": 1,
        "startTitleLocale": "catcher:panel:start:title", "startButtonLocale": "catcher:panel:start:button",
        "startDescriptionLocale": "catcher:panel:start:description",
        "failTitleLocale": "catcher:panel:fail:title", "failButtonButtonLocale": "catcher:panel:fail:button",
        "failDescriptionLocale": "catcher:panel:fail:description",
        "rewardTitleLocale": "catcher:panel:reward:title", "rewardButtonLocale": "catcher:panel:reward:button",
        "rewardDescriptionLocale": "catcher:panel:reward:description"}
tmpl = window("CatcherMiniGameWindow", play, 130, [
    obj("Body", (0, 0), [], [
        obj("Frame", (0, 0), [sprite("WindowBg", 700, 1180, 1), collider()]),
        obj("Street", (0, -20), [texture(660, 880, 2)]),
        obj("TopBar", (0, 500), [sprite("TitleBar", 640, 90, 3)], [
            obj("Life", (-270, 0), [picture(60, 60, 5)]),
            obj("Lives", (-210, 0), [label("", 80, 50, 5, size=34, align=0)]),
            obj("Title", (0, 0), [label("", 340, 50, 5, size=32)]),
            obj("Pause", (270, 0), [art("Catcher_Pause", 70, 70, 5), collider(), {"type": "UIButton"}]),
        ]),
        obj("Stats", (0, 440), [], [
            obj("TimeCaption", (-230, 0), [plain("", 120, 36, 4, size=24, align=0)]),
            obj("Time", (-100, 0), [plain("", 160, 40, 4, size=30, align=0)]),
            obj("PointsCaption", (90, 0), [plain("", 120, 36, 4, size=24, align=0)]),
            obj("Points", (230, 0), [plain("", 140, 40, 4, size=30, align=0)]),
        ]),
        field,
        obj("Boosters", (0, -530), [], [
            obj("Grid", (-225, 0), [{"type": "UIGrid", "arrangement": 0, "maxPerLine": 4, "cellWidth": 150,
                                      "cellHeight": 130, "pivot": 3}]),
            booster,
        ]),
        panel,
        quit_panel,
        close_button((320, 570)),
    ]),
])
write(f"{out}/CatcherMiniGameWindow.json", tmpl)
