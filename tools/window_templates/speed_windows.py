"""Writes the speed-up window templates: python3 tools/window_templates/speed_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def common(extra_children, title_y=120):
    return [
        obj("Background", (0, 0), [sprite("WindowBg", 560, 380, 1), collider()]),
        obj("TitleBar", (0, 170), [sprite("TitleBar", 420, 60, 2)]),
        obj("Name", (0, 170), [label("", 380, 48, 3, size=28)]),
        obj("Caption", (60, 80), [label("", 300, 36, 3, size=22, color="#5F3704FF", effect=0)]),
        obj("LeftTime", (60, 40), [label("", 300, 40, 3, size=30, color="#5F3704FF", effect=0)]),
        obj("BarBack", (60, -5), [sprite("GreyBttnSliced", 280, 28, 3)]),
        obj("Bar", (60, -5), [sprite("GreenBttnSliced", 280, 28, 4, sliced=False, spriteType=2, fillDirection=1,
                                     fillAmount=0.5)]),
    ] + extra_children

def speed_button(y=-110, x=0):
    return obj("ClickButton", (0, y), [], [
        obj("Shine", (x, 0), [sprite("GreenBttnSliced", 250, 84, 4, color="#FFFFFF66")], active=False),
        obj("SpeedButton", (x, 0), [sprite("GreenBttnSliced", 230, 72, 5), collider(),
                                    {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
            obj("Label", (-38, 4.9), [label("", 140, 50, 6, size=24)]),
            obj("GemIcon", (60, 2), [goods("5", 40, 40, 6)]),
            obj("Price", (92, 2), [label("", 40, 40, 6, size=26)]),
        ]),
    ])

def fields(component):
    component.update({
        "speedButton": "@ClickButton/SpeedButton", "speedBttnPart": "@ClickButton/Shine",
        "speedUnitName": "@Name", "leftTimeLabel": "@LeftTime", "speedLabel": "@ClickButton/SpeedButton/Label",
        "progressBar": "@Bar", "vremeniOstalos": "@Caption", "speedIcon": "@ClickButton/SpeedButton/GemIcon",
        "speedPrice": "@ClickButton/SpeedButton/Price", "clickButton": "@ClickButton", "delta": [0.1, 0.1]})
    return component

simple = fields({"type": "SpeedWindowSimple", "objectSprite": "@Picture"})
write(f"{out}/SpeedWindow.json", window("SpeedWindow", simple, 120, common([
    obj("PictureFrame", (-170, 40), [sprite("PictureFrame", 120, 120, 2)]),
    obj("Picture", (-170, 40), [sprite("", 72, 72, 3, atlas="", sliced=False)]),
    speed_button()])))

borderless = fields({"type": "SpeedWindowWithoutBorder"})
write(f"{out}/SpeedWindowWithoutBorder.json", window("SpeedWindowWithoutBorder", borderless, 120, common([
    speed_button()])))

ext = fields({"type": "SpeedWindowExtended", "disappearTimeTitleLabel": "@HarvestTitle",
              "disappearTimeLabel": "@HarvestCount", "backSprite": "@BackParent/Back", "fromIcon": "@FromIcon",
              "toIcon": "@ToIcon", "arrow": "@Arrow", "upgradeButtonGO": "@ClickButton/UpgradeButton",
              "upgradeButtonPartGO": "@ClickButton/UpgradeShine",
              "upgradeButtonLabel": "@ClickButton/UpgradeButton/Label", "helpButton": "@HelpButton"})
children = common([
    obj("BackParent", (0, 5), [], [obj("Back", (0, 106), [sprite("PictureFrame", 382, 219, 2)])]),
    obj("FromIcon", (-200, 40), [sprite("", 94, 94, 3, atlas="", sliced=False)]),
    obj("Arrow", (-135, 40), [label(">", 30, 40, 3, size=34, color="#5F3704FF", effect=0)]),
    obj("ToIcon", (-80, 40), [sprite("", 80, 80, 3, atlas="", sliced=False)]),
    obj("HarvestTitle", (-140, -40), [label("", 200, 30, 3, size=18, color="#5F3704FF", effect=0)]),
    obj("HarvestCount", (-140, -70), [label("", 80, 30, 3, size=22, color="#5F3704FF", effect=0)]),
    # What a timer of this kind is: the feature's help page.
    button("HelpButton", (240, 170), 48, 48, 5, "?"),
])
btn = speed_button()
btn["children"].append(obj("UpgradeShine", (86, 0), [sprite("YellowBttnSliced", 180, 84, 4, color="#FFFFFF66")],
                           active=False))
btn["children"].append(button("UpgradeButton", (86, 0), 160, 72, 5, "", active=False))
children.append(btn)
write(f"{out}/SpeedWindowAnimTree.json", window("SpeedWindowAnimTree", ext, 120, children))
