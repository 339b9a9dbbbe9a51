"""Adds the gift button to the friends strip of the HUD: python3 tools/window_templates/gift_button.py assets/Hud/HUD.json

The rest of the HUD stays as it is. The button stands over the strip's right end and slides in and
out with the strip; its name picks its action (ButtonManager): the gift window's give page."""
import json
import sys
from ui import obj, sprite, collider

path = sys.argv[1]
hud = json.load(open(path))
strip = next(c for c in hud["children"] if c["name"] == "FriendsPanel")
strip["children"] = [c for c in strip["children"] if c["name"] != "ButtonOpenGiftWindow"]
# Right of the strip's middle (120), above its top edge.
strip["children"].append(obj("ButtonOpenGiftWindow", (340, 92), [
    sprite("GiftIco", 72, 72, 30, atlas="Hud", sliced=False), collider(),
    {"type": "UIButton", "normalSprite": "GiftIco"}, {"type": "ButtonManager", "needTween": True}]))
with open(path, "w") as f:
    json.dump(hud, f, indent=1, ensure_ascii=False)
    f.write("\n")
