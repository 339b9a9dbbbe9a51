"""Writes the lighthouse's window template: python3 tools/window_templates/hfloors_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def hud(name, w, h, depth, **kw):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False, **kw)

# ---- HFloorsWindow ----
# The stage's big picture (its tip while pressed) with the stage counter under it, beside it the
# time left, the stage's rewards (or, on the last stage, the empty frame) and the collect button;
# the bar of kick points across the window, and the kick rows below it, one a row of the stage's
# table, made by the code from the row template (the rewards' grid starts at its first cell, so it
# stands left of the column it centres two rewards in). A row's back, frame and picture are raised by two
# a step of its order, so its labels and buttons sit above any such raise.
K = "@Body/KickItemTemplate/"
kick_row = obj("KickItemTemplate", (0, 0), [
    {"type": "HFloorsKickItem", "title": K + "Title", "counterLabel": K + "Counter", "itemSprite": K + "Picture",
     "clickTip": K + "Picture", "kickButton": K + "Kick", "kickButtonLabel": K + "Kick/Label",
     "buyButton": K + "Buy", "buyButtonLabel": K + "Buy/Label", "buyPriceLabel": K + "Buy/Price",
     "searchButton": K + "Search", "itemSprite_Depth": K + "Picture", "background_Depth": K + "Back",
     "decor_Depth": K + "Frame"},
    widget(600, 104, 10)], [
    obj("Back", (0, 0), [sprite("PictureFrame", 600, 100, 10)]),
    obj("Frame", (-240, 0), [sprite("SlotBg", 88, 88, 11)]),
    obj("Picture", (-240, 0), [picture(72, 72, 12), collider(), {"type": "ClickTipOnCollider"}]),
    obj("Title", (-110, 24), [plain("", 150, 28, 40, size=18)]),
    obj("Counter", (-110, -8), [label("", 120, 40, 40, size=30, color="#6FD84AFF")]),
    obj("Search", (50, 0), [sprite("YellowBttnSliced", 56, 56, 40), collider(),
                            {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
        [obj("Icon", (0, 1), [hud("search", 36, 36, 41)])]),
    button("Kick", (190, 0), 170, 62, 40, "", look="YellowBttn50", size=22),
    obj("Buy", (190, 0), [sprite("GreenBttnSliced", 170, 62, 40), collider(),
                          {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
        obj("Label", (-40, 2), [label("", 60, 40, 41, size=18)]),
        obj("Price", (14, 2), [label("", 60, 44, 41, size=26)]),
        obj("Gem", (58, 2), [goods("5", 30, 30, 41)])], active=False),
], active=False)

R = "@Body/RewardItemTemplate/"
reward = obj("RewardItemTemplate", (0, 0), [
    {"type": "HFloorsRewardItem", "itemSprite": R + "Picture", "glow": R + "Glow"},
    widget(120, 120, 10), collider(), {"type": "UIButton"}], [
    obj("Back", (0, 0), [sprite("PictureFrame", 116, 116, 10)]),
    obj("Glow", (0, 0), [sprite("YellowBttnSliced", 132, 132, 9, color="#FFE65AC8")], active=False),
    obj("Picture", (0, 0), [sprite("", 96, 96, 12, atlas="Materials", sliced=False)]),
], active=False)

fields = {
    "type": "HFloorsWindow", "WindowTitle": "@Body/TitleBar/Title", "descriptionlabel": "@Body/Description",
    "leftTimeDescriptionLabel": "@Body/Timer/Caption", "leftTimeLabel": "@Body/Timer/Time",
    "collectLabel": "@Body/Collect/Label", "collectButton": "@Body/Collect",
    "collectButtonLabel": "@Body/Collect/Label", "EmptySprite": "@Body/Empty", "clickTips": "@Body/Stage",
    "stageCounter": "@Body/StageCounter", "stageSprite": "@Body/Stage",
    "progressBarCountLabel": "@Body/Progress/Count", "proggresBarSprite": "@Body/Progress/Bar",
    "TimerPanel": "@Body/Timer", "kickItemTemplate": "@Body/KickItemTemplate",
    "rewardItemTemplate": "@Body/RewardItemTemplate", "kickGrid": "@Body/Kicks", "rewardGrid": "@Body/Rewards",
    "helpButton": "@Body/Help", "closeButton": "@Body/Close"}

write(f"{out}/HFloorsWindow.json", window("HFloorsWindow", fields, 120, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 690, 1040, 1), collider()]),
        obj("TitleBar", (0, 490), [sprite("TitleBar", 420, 60, 2)], [
            obj("Title", (0, 0), [label("", 380, 48, 3, size=28)])]),
        obj("Close", (320, 502), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        button("Help", (-300, 490), 52, 52, 5, "?", size=30),
        obj("Description", (0, 418), [plain("", 620, 70, 3, size=20)]),
        obj("StageBack", (-160, 210), [sprite("PictureFrame", 300, 300, 2)]),
        obj("Stage", (-160, 210), [{"type": "UITexture", "width": 280, "height": 280, "depth": 3}, collider(),
                                   {"type": "ClickTipOnCollider"}]),
        obj("StageCounter", (-160, 40), [plain("", 300, 34, 3, size=24)]),
        obj("Timer", (170, 330), [], [
            obj("Caption", (0, 22), [plain("", 300, 30, 3, size=20)]),
            obj("Time", (0, -14), [label("", 300, 40, 3, size=28)])]),
        obj("Rewards", (105, 190), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 130, "cellHeight": 130}]),
        obj("Empty", (170, 190), [sprite("PictureFrame", 116, 116, 3)], [
            obj("Tick", (0, 0), [hud("TradeTick", 36, 36, 4)])], active=False),
        button("Collect", (170, 80), 220, 66, 4, "", look="GreyBttn50", size=24),
        obj("Progress", (0, -20), [], [
            obj("Back", (0, 0), [sprite("GreyBttnSliced", 580, 40, 3)]),
            obj("Bar", (0, 0), [sprite("GreenBttnSliced", 572, 32, 4, sliced=False, spriteType=2, fillDirection=1,
                                       fillAmount=0)]),
            obj("Count", (0, 1), [label("", 300, 34, 5, size=24)])]),
        obj("Kicks", (0, -110), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 600, "cellHeight": 112}]),
        kick_row,
        reward,
    ]),
]))
