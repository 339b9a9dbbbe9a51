"""Writes the level-up, achievements, collections, help and chest series windows' templates:
python3 progression_windows.py ../../assets/Windows"""
import sys

from ui import obj, sprite, label, plain, picture, widget, collider, button, write

ATLAS = "LevelUp"


def grid(cell_w, cell_h, pivot=4):
    return {"type": "UIGrid", "arrangement": 0, "cellWidth": cell_w, "cellHeight": cell_h, "pivot": pivot,
            "hideInactive": True}


def close_cross(name, pos, size, depth):
    return obj(name, pos, [sprite("CloseBttn", size, size, depth, sliced=False), collider(),
                           {"type": "UIButton", "normalSprite": "CloseBttn"}])


def reward_item():
    # A reward: the good's picture and the count under it.
    return obj("RewardItem", (0, 0), [{"type": "LevelUpItem", "titleLabel": "@Templates/RewardItem/Count",
                                                        "sprite": "@Templates/RewardItem/Icon"},
                                      widget(90, 100, 20), collider()],
               [obj("Icon", (0, 10), [sprite("", 80, 80, 21, atlas="Materials", sliced=False)]),
                obj("Count", (0, -40), [label("0", 90, 30, 22, size=26)])], active=False)


def new_item():
    # A good that opens at the level, on its card.
    return obj("NewItem", (0, 0), [{"type": "LevelUpItem", "sprite": "@Templates/NewItem/Icon"},
                                   sprite("SlotBg", 118, 118, 20), collider()],
               [obj("Icon", (0, 0), [sprite("", 100, 100, 21, atlas="Materials", sliced=False)])], active=False)


def sparkles():
    return {"type": "ParticleEmitter", "playOnAwake": True, "looping": True, "duration": 1.0, "rate": 18,
            "burst": 0, "maxParticles": 40, "startLifetime": 1.2, "startSize": 10, "startSpeed": 90,
            "startColor": [1.0, 0.92, 0.5, 1.0], "endAlpha": 0, "direction": [0, 1, 0], "spread": 180}


def level_up_window():
    fields = {
        "type": "LevelUpWindow",
        "grid": "@Scroll/Grid",
        "levelLabel": "@Star/Level",
        "levelTitleLabel": "@Ribbon/Title",
        "rewardGridBack": "@FirstOrder/Back",
        "rewardGridBackDecor": "@FirstOrder/Decor",
        "rewardGridLabel": "@FirstOrder/Label",
        "newItemsLabel": "@SecondOrder/Label",
        "confirmButton": "@Buttons/OkButton/Label",
        "ShareBttnLabel": "@Buttons/SharePanel/ShareButton/Label",
        "personagesSprite": "@Persons/Picture",
        "levelUpItem": "@Templates/RewardItem",
        "newOpenItem": "@Templates/NewItem",
        "roundCloseBttn": "@RoundClose",
        "closeBttn": "@Close",
        "okBttn": "@Buttons/OkButton",
        "scroll": "@Scroll",
        "rewardGrid": "@FirstOrder/Grid",
        "ribbon": "@Ribbon",
        "firstOrder": "@FirstOrder",
        "secondOrder": "@SecondOrder",
        "personsSprite": "@Persons",
        "star": "@Star",
        "particles": "@Particles",
        "darkBack": "@DarkBack",
        "fbBaitPanel": "@Buttons/SharePanel",
        "fbBaitBttn": "@Buttons/SharePanel/ShareButton",
        "ShareRewardGrid": "@Buttons/SharePanel/ShareGrid",
    }
    launcher = {"type": "FireworkLauncher", "delay": [0.4, 1.0], "delayFromOneToAnother": [0.15, 0.35],
                "fireworks": [f"Templates/Fireworks/Firework{i}" for i in range(4)]}
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        obj("DarkBack", (0, 0), [sprite("DarkBack", 720, 1280, 1, atlas=ATLAS)]),
        obj("Back", (0, -60), [sprite("WindowBg", 620, 860, 2)]),
        obj("Ribbon", (0, 330), [sprite("Ribbon", 600, 130, 4, atlas=ATLAS, sliced=False)],
            [obj("Title", (0, 8), [label("", 440, 60, 5, size=40)])]),
        obj("Star", (0, 470), [sprite("Star", 190, 190, 6, atlas=ATLAS, sliced=False)],
            [obj("Level", (0, -6), [label("1", 150, 80, 7, size=64, outline="#8A4A00FF")])]),
        obj("Persons", (0, 170), [widget(320, 200, 3)],
            [obj("Picture", (0, 0), [{"type": "UITexture", "width": 300, "height": 190, "depth": 4}])]),
        obj("FirstOrder", (0, -10), [widget(560, 170, 3)],
            [obj("Label", (0, 90), [label("", 500, 40, 5, size=28, color="#7A4A10FF", outline="#FFF4D6FF")]),
             obj("Decor", (0, 0), [sprite("TitleBar", 290, 120, 3)]),
             obj("Back", (0, 0), [sprite("PictureFrame", 260, 120, 4)]),
             obj("Grid", (0, 5), [grid(100, 110)])]),
        obj("SecondOrder", (0, -140), [widget(560, 40, 3)],
            [obj("Label", (0, 0), [label("", 500, 40, 5, size=28, color="#7A4A10FF", outline="#FFF4D6FF")])]),
        obj("Scroll", (0, -235), [{"type": "UIPanel", "depth": 311, "clipping": 1, "clipSize": [470, 150],
                                   "clipSoftness": [8, 0]},
                                  {"type": "UIScrollView", "movement": 0, "dragEffect": 2},
                                  widget(470, 150, 0), collider()],
            [obj("Grid", (0, 9), [grid(125, 140, pivot=3)])]),
        obj("Buttons", (0, -410), [widget(10, 10, 0)],
            [button("OkButton", (0, 0), 220, 80, 10, "OK", look="GreenBttnSliced", size=30),
             obj("SharePanel", (0, 0), [widget(10, 10, 0)],
                 [button("ShareButton", (133, 0), 220, 80, 10, "", look="YellowBttnSliced", size=26),
                  obj("ShareGrid", (133, 70), [grid(46, 46)])])]),
        close_cross("RoundClose", (270, 380), 64, 12),
        close_cross("Close", (300, 580), 56, 12),
        obj("Particles", (0, 470), [sparkles()]),
        obj("Templates", (0, 0), [], [reward_item(), new_item()], active=False),
    ]
    return {"name": "LevelUpWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 300}, fields, launcher, widget(2000, 3000)],
            "children": children}


PROGRESSION = "Progression"


def fly_icon(depth):
    # The reward icon that bursts out of a window and flies to its HUD counter.
    return obj("CollectedItem", (0, 0), [sprite("", 60, 60, depth, atlas="", sliced=False), {"type": "CollectedItem"}],
               active=False)


def star_burst():
    return {"type": "ParticleEmitter", "playOnAwake": False, "looping": False, "duration": 0.6, "rate": 0,
            "burst": 14, "maxParticles": 20, "startLifetime": 0.7, "startSize": 8, "startSpeed": 80,
            "startColor": [1.0, 0.9, 0.4, 1.0], "endAlpha": 0, "direction": [0, 1, 0], "spread": 180}


def achivement_entry():
    # One achievement: stars at the left, the mission in the middle, the reward and collect at the right.
    root = "@Templates/AchivementItem"
    fields = {"type": "AchivementItem",
              "stars": [root + "/Stars/Star1", root + "/Stars/Star2", root + "/Stars/Star3"],
              "buyedItem": root + "/CollectedItem",
              "getRewardButton": root + "/Collect", "getRewardLabel": root + "/Collect/Label",
              "titleLabel": root + "/Title", "descriptionLabel": root + "/Description",
              "progressBarLabel": root + "/Bar/Fill/Label", "progressBar": root + "/Bar/Fill",
              "rewardSprite": root + "/Reward/Icon", "rewardLabel": root + "/Reward/Label",
              "countLabel": root + "/Reward/Count"}
    slots = [obj("Slot%d" % (i + 1), (0, 44 - 44 * i), [sprite("StarSlot", 40, 40, 21, atlas=PROGRESSION, sliced=False)])
             for i in range(3)]
    stars = [obj("Star%d" % (i + 1), (0, 44 - 44 * i), [sprite("AchStar", 40, 40, 22, atlas=PROGRESSION, sliced=False)],
                 [obj("Effect", (0, 0), [star_burst()], active=False)]) for i in range(3)]
    return obj("AchivementItem", (0, 0), [fields, widget(600, 140, 20)],
               [obj("Back", (0, 0), [sprite("SlotBg", 600, 136, 20)]),
                obj("Slots", (-262, 0), [], slots),
                obj("Stars", (-262, 0), [], stars),
                obj("Title", (-3, 38), [plain("", 300, 36, 23, size=26)]),
                obj("Description", (-3, 2), [plain("", 300, 34, 23, size=19)]),
                obj("Bar", (0, 0), [widget(10, 10, 21)],
                    [obj("Back", (-80, -42), [sprite("BarBack", 244, 30, 22, atlas=PROGRESSION)]),
                     obj("Fill", (-80, -42), [sprite("BarFill", 236, 22, 23, atlas=PROGRESSION, spriteType=2,
                                                    fillDirection=1, fillAmount=0)],
                         [obj("Label", (0, 1), [label("", 220, 24, 24, size=19)])])]),
                obj("Reward", (200, 14), [widget(10, 10, 21)],
                    [obj("Label", (0, 36), [plain("", 170, 26, 23, size=18)]),
                     obj("Icon", (-24, -4), [picture(52, 52, 24)]),
                     obj("Count", (30, -4), [plain("", 70, 30, 24, size=24, align=1)])]),
                button("Collect", (200, -42), 160, 52, 25, "", look="GreenBttnSliced", size=22),
                fly_icon(80)], active=False)


def achivement_window():
    fields = {"type": "AchivementWindow", "grid": "@Scroll/Grid", "achivementItem": "@Templates/AchivementItem",
              "closeColliders": ["@Close"], "titleLabel": "@TitleBar/Title", "descriptionLabel": "@Description",
              "countLabel": "@Total/Count"}
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        obj("Back", (0, -20), [sprite("WindowBg", 660, 1040, 2)]),
        obj("TitleBar", (0, 470), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 420, 56, 4, size=38)])]),
        obj("Description", (0, 396), [plain("", 580, 40, 4, size=22)]),
        obj("Total", (0, 346), [widget(10, 10, 3)],
            [obj("Star", (-50, 0), [sprite("AchStar", 40, 40, 4, atlas=PROGRESSION, sliced=False)]),
             obj("Count", (44, 0), [plain("", 120, 40, 4, size=28, align=1)])]),
        obj("Scroll", (0, -50), [{"type": "UIPanel", "depth": 201, "clipping": 1, "clipSize": [620, 760],
                                  "clipSoftness": [0, 8]},
                                 {"type": "UIScrollView", "movement": 1, "dragEffect": 2},
                                 widget(620, 760, 0), collider()],
            [obj("Grid", (0, 300), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 600, "cellHeight": 150,
                                     "pivot": 0, "hideInactive": True}])]),
        obj("Close", (300, 495), [sprite("CloseBttn", 64, 64, 12, sliced=False), collider(),
                                  {"type": "UIButton", "normalSprite": "CloseBttn"}]),
        obj("Templates", (0, 0), [], [achivement_entry()], active=False),
    ]
    return {"name": "AchivementWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 200}, fields, widget(2000, 3000)],
            "children": children}


def collection_tile():
    root = "@Templates/Collection/Templates/Element"
    return obj("Element", (0, 0), [{"type": "CollectionItemElment", "elementNameLabel": root + "/Name",
                                    "countLabel": root + "/Count", "itemSprite": root + "/Icon"},
                                   widget(112, 150, 22), collider()],
               [obj("Frame", (0, 14), [sprite("SlotBg", 106, 106, 22)]),
                obj("Icon", (0, 14), [dict(picture(94, 94, 23), color="#6E6E6EB3")]),
                obj("Count", (34, -24), [label("", 50, 30, 25, size=24)]),
                obj("Name", (0, -58), [plain("", 112, 40, 24, size=16)])], active=False)


def collection_entry():
    root = "@Templates/Collection"
    fields = {"type": "CollectionItem", "buyedItem": root + "/CollectedItem",
              "collectionElementTemplate": root + "/Templates/Element",
              "exchangeButton": root + "/Exchange", "exchangeButtonLabel": root + "/Exchange/Label",
              "exchangeAllButton": root + "/ExchangeAll", "exchangeAllButtonLabel": root + "/ExchangeAll/Label",
              "mark": root + "/Mark", "titleLabel": root + "/TitleBar/Title", "rewardLabel": root + "/Reward/Label",
              "rewardGlow": root + "/Reward/Glow", "firstSprite": root + "/Reward/First",
              "firstCountLabel": root + "/Reward/First/Count", "secondSprite": root + "/Reward/Second",
              "secondCountLabel": root + "/Reward/Second/Count", "grid": root + "/Elements"}
    tip = {"type": "ClickTipOnCollider"}
    return obj("Collection", (0, 0), [fields, widget(600, 370, 20)],
               [obj("Back", (0, 0), [sprite("SlotBg", 600, 366, 20)]),
                obj("TitleBar", (0, 150), [sprite("TitleBar", 380, 56, 21)],
                    [obj("Title", (0, 2), [label("", 340, 40, 22, size=26)])]),
                obj("Mark", (250, 150), [sprite("CollectionMark", 56, 56, 23, atlas=PROGRESSION, sliced=False)]),
                obj("Elements", (0, 40), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 116,
                                           "cellHeight": 150, "pivot": 4, "hideInactive": True}]),
                obj("Reward", (-40, -100), [widget(10, 10, 21)],
                    [obj("Glow", (60, 0), [sprite("RewardGlow", 300, 80, 21, atlas=PROGRESSION, sliced=False)]),
                     obj("Label", (-150, 0), [plain("", 140, 30, 23, size=22, align=1)]),
                     obj("First", (10, 0), [picture(52, 52, 24), collider(), tip],
                         [obj("Count", (58, 0), [plain("", 70, 30, 24, size=24, align=1)])]),
                     obj("Second", (140, 0), [picture(52, 52, 24), collider(), tip],
                         [obj("Count", (58, 0), [plain("", 70, 30, 24, size=24, align=1)])])]),
                button("Exchange", (-130, -152), 230, 54, 25, "", look="GreenBttnSliced", size=22),
                button("ExchangeAll", (130, -152), 230, 54, 25, "", look="YellowBttnSliced", size=22),
                fly_icon(80),
                obj("Templates", (0, 0), [], [collection_tile()], active=False)], active=False)


def collection_window():
    fields = {"type": "CollectionWindow", "grid": "@Scroll/Pages",
              "collectionContainerTemplate": "@Templates/Page", "collectionTemplate": "@Templates/Collection",
              "pageButtonTemplate": "@PageButtons/1", "pageButtonGrid": "@PageButtons",
              "closeColliders": ["@Close"], "center": "@Scroll/Pages", "nextButton": "@Next",
              "prevButton": "@Prev", "titleLabel": "@TitleBar/Title", "scroll": "@Scroll",
              "containerStepX": 874}
    page = obj("Page", (0, 0), [widget(620, 800, 10)],
               [obj("Entries", (0, 195), [{"type": "UIGrid", "arrangement": 1, "cellWidth": 600, "cellHeight": 390,
                                           "pivot": 0, "hideInactive": True}])], active=False)
    page_button = obj("1", (0, 0), [sprite("PageBttn", 60, 60, 12, atlas=PROGRESSION, sliced=False), collider(),
                                    {"type": "UIButton", "normalSprite": "PageBttn"}],
                      [obj("Label", (0, 2), [label("1", 50, 40, 13, size=26)])])
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        obj("Back", (0, -10), [sprite("WindowBg", 680, 1060, 2)]),
        obj("TitleBar", (0, 478), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 420, 56, 4, size=38)])]),
        obj("Scroll", (0, 20), [{"type": "UIPanel", "depth": 201, "clipping": 1, "clipSize": [640, 820],
                                 "clipSoftness": [8, 0]},
                                {"type": "UIScrollView", "movement": 0, "dragEffect": 2},
                                {"type": "SharpScroll", "grid": "@Scroll/Pages"},
                                widget(640, 820, 0), collider()],
            [obj("Pages", (0, 0), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 874, "cellHeight": 820,
                                    "pivot": 0, "hideInactive": True},
                                   {"type": "UICenterOnChild", "springStrength": 10}])]),
        obj("Prev", (-318, 20), [sprite("ArrowLeft", 50, 70, 14, atlas="Hud", sliced=False), collider(),
                                 {"type": "UIButton", "normalSprite": "ArrowLeft"}]),
        obj("Next", (318, 20), [sprite("ArrowRight", 50, 70, 14, atlas="Hud", sliced=False), collider(),
                                {"type": "UIButton", "normalSprite": "ArrowRight"}]),
        obj("PageButtons", (0, -455), [{"type": "UIGrid", "arrangement": 0, "cellWidth": 76, "cellHeight": 70,
                                        "pivot": 4}], [page_button]),
        obj("Close", (310, 505), [sprite("CloseBttn", 64, 64, 12, sliced=False), collider(),
                                  {"type": "UIButton", "normalSprite": "CloseBttn"}]),
        obj("Templates", (0, 0), [], [page, collection_entry()], active=False),
    ]
    return {"name": "CollectionWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 200}, fields, widget(2000, 3000)],
            "children": children}


def help_page(i, x):
    # A help page: the picture (pressing it shows its tooltip) and its text under it.
    return [obj("Page%d" % i, (x, 60), [widget(170, 170, 5), collider(), {"type": "ClickTipOnCollider"}],
                [obj("Picture", (0, 0), [picture(170, 170, 6)])]),
            obj("Text%d" % i, (x, -110), [plain("", 180, 130, 6, size=20)])]


def help_window():
    fields = {
        "type": "HelpWindow",
        "goLabel": "@GoButton/Label",
        "titleLabel": "@TitleBar/Title",
        "clickTip": ["@Page1", "@Page2", "@Page3"],
        "itemLablels": ["@Text1", "@Text2", "@Text3"],
        "goButton": "@GoButton",
    }
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        obj("Back", (0, 0), [sprite("WindowBg", 660, 560, 2)]),
        obj("TitleBar", (0, 250), [sprite("TitleBar", 440, 80, 3)],
            [obj("Title", (0, 2), [label("", 400, 54, 4, size=34)])]),
    ]
    for i, x in ((1, -205), (2, 0), (3, 205)):
        children += help_page(i, x)
    children.append(button("GoButton", (0, -220), 220, 76, 8, "", look="GreenBttnSliced", size=30))
    return {"name": "HelpWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 230}, fields, widget(2000, 3000)],
            "children": children}


def chest_tile():
    # A chest of the series: its title, the chest (closed or opened), the taken mark, its countdown and
    # its take button.
    fields = {"type": "ChestBonusItem", "getRewardButton": "@Templates/ChestItem/GetRewardButton",
              "mark": "@Templates/ChestItem/Mark", "chestSprite": "@Templates/ChestItem/Chest",
              "titleLabel": "@Templates/ChestItem/Title", "buttonLabel": "@Templates/ChestItem/GetRewardButton/Label",
              "timeLabel": "@Templates/ChestItem/Time"}
    return obj("ChestItem", (0, 0), [fields, sprite("SlotBg", 180, 250, 20), collider()],
               [obj("Title", (0, 100), [plain("", 170, 34, 21, size=24)]),
                obj("Chest", (0, 18), [sprite("", 150, 120, 22, atlas=PROGRESSION, sliced=False)]),
                obj("Mark", (50, -20), [sprite("ChestTakenMark", 56, 56, 24, atlas="Hud", sliced=False)], active=False),
                obj("Time", (0, -80), [label("", 170, 34, 23, size=26)], active=False),
                button("GetRewardButton", (0, -86), 150, 60, 24, "", look="GreenBttnSliced", size=22, active=False)],
               active=False)


def chest_bonus_window():
    fields = {
        "type": "ChestBonusWindow",
        "grid": "@Chests",
        "itemTemplate": "@Templates/ChestItem",
        "finishMark": "@MainReward/FinishMark",
        "takeMainRewardButton": "@MainReward/TakeButton",
        "helpButton": "@HelpButton",
        "closeButton": "@Close",
        "okButton": "@OkButton",
        "mainRewardSprite": "@MainReward/Picture",
        "mainRewardLabel": "@MainReward/Title",
        "mainRewardTakeLabel": "@MainReward/TakeButton/Label",
        "mainRewardTimerLabel": "@MainReward/Timer",
        "titleLabel": "@TitleBar/Title",
        "confirmButton": "@OkButton/Label",
        "rewatdTip": "@MainReward",
    }
    children = [
        obj("Blocker", (0, 0), [widget(2000, 3000, 0), collider()]),
        obj("Back", (0, -10), [sprite("WindowBg", 640, 840, 2)]),
        obj("TitleBar", (0, 400), [sprite("TitleBar", 460, 84, 3)],
            [obj("Title", (0, 2), [label("", 420, 56, 4, size=34)])]),
        obj("Chests", (0, 210), [grid(195, 260)]),
        obj("MainReward", (0, -130), [sprite("PictureFrame", 420, 330, 5), collider(), {"type": "ClickTipOnCollider"}],
            [obj("Title", (0, 135), [plain("", 380, 40, 6, size=28)]),
             obj("Picture", (0, 10), [{"type": "UITexture", "width": 260, "height": 200, "depth": 6}]),
             obj("FinishMark", (140, 60), [sprite("ChestFinishMark", 90, 90, 9, atlas="Hud", sliced=False)], active=False),
             obj("Timer", (0, -125), [label("", 300, 40, 8, size=30)], active=False),
             button("TakeButton", (0, -125), 200, 64, 8, "", look="GreenBttnSliced", size=26, active=False)]),
        button("OkButton", (0, -370), 220, 76, 8, "", look="YellowBttnSliced", size=30),
        button("HelpButton", (-270, 400), 64, 64, 12, "?", look="YellowBttnSliced", size=34),
        close_cross("Close", (275, 400), 64, 12),
        obj("Templates", (0, 0), [], [chest_tile()], active=False),
    ]
    return {"name": "ChestBonusWindow", "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": 240}, fields, widget(2000, 3000)],
            "children": children}


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/LevelUpWindow.json", level_up_window())
    write(out + "/AchivementWindow.json", achivement_window())
    write(out + "/CollectionWindow.json", collection_window())
    write(out + "/HelpWindow.json", help_window())
    write(out + "/ChestBonusWindow.json", chest_bonus_window())
