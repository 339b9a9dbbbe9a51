"""Writes the floors tower's window template: python3 tools/window_templates/floors_windows.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

def hud(name, w, h, depth, **kw):
    return sprite(name, w, h, depth, atlas="Hud", sliced=False, **kw)

# ---- BFloorsWindow ----
# The tower's level pictures stacked in the middle (the code adds them under the anchor), the bar
# of the level's points and the levels filled below them, one card per material of the set, and
# the two fills at the bottom: the exchange of the materials put in, and the fill bought for gems.
MATERIALS = 3  # the largest set of any such tower

def material_card(i, x):
    root = f"@Body/Materials/Item{i}/"
    fields = {"type": "BFloorsItem", "findButton": root + "Find", "addButton": root + "Add",
              "buyButton": root + "Buy", "completeGO": root + "Complete", "particleGO": root + "Particle",
              "title": root + "Title", "addButtonLabel": root + "Add/Label", "buyButtonLabel": root + "Buy/Label",
              "buyButtonPriceLabel": root + "Buy/Price", "itemSprite": root + "Picture",
              # Where its spark flies on a fill: the tower's picture above the cards.
              "particleTravelPath": [-x, 480, 0]}
    return obj(f"Item{i}", (x, 0), [fields, widget(204, 250, 10)], [
        obj("Back", (0, 0), [sprite("PictureFrame", 204, 250, 10)]),
        obj("Title", (0, 98), [plain("", 190, 30, 12, size=20)]),
        obj("Picture", (0, 28), [picture(96, 96, 12)]),
        # With none held: find it (the search) and buy one piece for gems.
        obj("Find", (-62, -62), [sprite("YellowBttnSliced", 56, 56, 12), collider(),
                                 {"type": "UIButton", "normalSprite": "YellowBttnSliced"}],
            [obj("Icon", (0, 1), [hud("search", 36, 36, 13)])]),
        obj("Buy", (30, -62), [sprite("GreenBttnSliced", 120, 56, 12), collider(),
                               {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
            obj("Label", (-26, 2), [label("", 64, 40, 13, size=18)]),
            obj("Price", (22, 2), [label("", 30, 40, 13, size=22)]),
            obj("Gem", (44, 2), [goods("5", 26, 26, 13)])]),
        # With one held: put it in.
        button("Add", (0, -62), 170, 56, 12, "", look="YellowBttnSliced", size=22, active=False),
        # Once in: the tick, and the spark that flies to the tower on the fill.
        obj("Complete", (0, -62), [], [
            obj("Shade", (0, 62), [sprite("PictureFrame", 204, 250, 11, color="#C8F0B4AA")]),
            obj("Tick", (0, 0), [hud("TradeTick", 36, 36, 13)])], active=False),
        obj("Particle", (-6, 34), [sprite("YellowBttnSliced", 26, 26, 14, color="#FFF27AEE")], active=False),
    ])

spacing = 214
cards = [material_card(i, (i - (MATERIALS - 1) / 2) * spacing) for i in range(MATERIALS)]

window_fields = {
    "type": "BFloorsWindow", "title": "@Body/TitleBar/Title", "fillCountLabel": "@Body/Progress/Count",
    "fillSprite": "@Body/Progress/Bar", "stateLabel": "@Body/State",
    "exchangeButtongGO": "@Body/Exchange", "exchangeButtonLabel": "@Body/Exchange/Label",
    "rubyExchangeButton": "@Body/Ruby", "rubyExchangeButtonLabel": "@Body/Ruby/Label",
    "rubyExchangePriceLabel": "@Body/Ruby/Price",
    "materialsItems": [f"@Body/Materials/Item{i}" for i in range(MATERIALS)],
    "spriteAnchor": "@Body/Pictures", "particle": "@Body/Pictures/Particle",
    "helpButton": "@Body/Help", "tipButton": "@Body/Tip", "closeButton": "@Body/Close"}

write(f"{out}/BFloorsWindow.json", window("BFloorsWindow", window_fields, 120, [
    obj("Body", (0, 0), [], [
        obj("Background", (0, 0), [sprite("WindowBg", 690, 1060, 1), collider()]),
        obj("TitleBar", (0, 500), [sprite("TitleBar", 420, 60, 2)], [
            obj("Title", (0, 0), [label("", 380, 48, 3, size=28)])]),
        obj("Close", (320, 512), [sprite("CloseBttn", 56, 56, 8, sliced=False), collider(), {"type": "UIButton"}]),
        button("Help", (-300, 500), 52, 52, 5, "?", size=30),
        button("Tip", (-238, 500), 52, 52, 5, "i", look="GreenBttnSliced", size=30),
        # The level pictures (depth 3 up) over the base (depth 2), 350 x 350 each.
        obj("Pictures", (0, 200), [], [
            obj("Particle", (0, 40), [{
                "type": "ParticleEmitter", "playOnAwake": False, "looping": False, "duration": 0.5, "rate": 0,
                "burst": 24, "maxParticles": 30, "startLifetime": 0.8, "startSize": 10, "startSpeed": 160,
                "startColor": [1.0, 0.92, 0.45, 1.0], "endAlpha": 0, "direction": [0, 1, 0], "spread": 180,
                "worldSpace": False}])]),
        obj("State", (0, -22), [plain("", 500, 34, 4, size=26)]),
        obj("Progress", (0, -70), [], [
            obj("Back", (0, 0), [sprite("GreyBttnSliced", 440, 38, 3)]),
            obj("Bar", (0, 0), [sprite("GreenBttnSliced", 432, 30, 4, sliced=False, spriteType=2, fillDirection=1,
                                       fillAmount=0)]),
            obj("Count", (0, 1), [label("", 300, 34, 5, size=24)])]),
        obj("Materials", (0, -245), [], cards),
        button("Exchange", (-150, -440), 250, 74, 5, "", look="GreyBttn65", size=26),
        obj("Ruby", (150, -440), [sprite("GreenBttnSliced", 250, 74, 5), collider(),
                                  {"type": "UIButton", "normalSprite": "GreenBttnSliced"}], [
            obj("Label", (-30, 2), [label("", 160, 56, 6, size=22)]),
            obj("Price", (70, 2), [label("", 50, 44, 6, size=28)]),
            obj("Gem", (104, 2), [goods("5", 34, 34, 6)])]),
    ]),
]))
