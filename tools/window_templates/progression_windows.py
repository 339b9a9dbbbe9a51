"""Writes the level-up window's template: python3 progression_windows.py ../../assets/Windows"""
import sys

from ui import obj, sprite, label, widget, collider, button, write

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
    launcher = {"type": "FireworkLauncher", "atlas": ATLAS, "sprite": "Firework", "spreadX": 320, "spreadY": 560}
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


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "../../assets/Windows"
    write(out + "/LevelUpWindow.json", level_up_window())
