"""Small builders for window templates (JSON scene templates of the engine)."""
import json

def obj(name, pos=(0, 0), comps=(), children=(), active=True):
    return {"name": name, "active": active, "layer": 5, "position": [pos[0], pos[1], 0],
            "components": list(comps), "children": list(children)}

def sprite(name, w, h, depth, atlas="WindowUI", sliced=True, **kw):
    c = {"type": "UISprite", "atlas": atlas, "sprite": name, "width": w, "height": h, "depth": depth,
         "spriteType": 1 if sliced else 0}
    c.update(kw)
    return c

# The pictures of goods by item id: sprites of the "Materials" atlas (the items' "preview" names).
GOODS = {"2": "energy", "3": "coins", "5": "gems", "13": "nectar", "164": "workers"}

def goods(sid, w, h, depth, **kw):
    return sprite(GOODS[sid], w, h, depth, atlas="Materials", sliced=False, **kw)

def label(text, w, h, depth, size=24, color="#FFFFFFFF", outline="#7A4A10FF", align=2, effect=2, **kw):
    c = {"type": "UILabel", "text": text, "width": w, "height": h, "depth": depth, "fontSize": size,
         "color": color, "overflow": 0, "alignment": align, "effectStyle": effect, "effectColor": outline}
    c.update(kw)
    return c

BROWN = "#5F3704FF"

def plain(text, w, h, depth, size=22, color=BROWN, **kw):
    """A brown label without an outline, the windows' body text."""
    return label(text, w, h, depth, size=size, color=color, effect=0, **kw)

def picture(w, h, depth):
    """An item's picture, filled in by the code."""
    return sprite("", w, h, depth, atlas="", sliced=False)

def widget(w, h, depth=0):
    return {"type": "UIWidget", "width": w, "height": h, "depth": depth}

def collider():
    return {"type": "UIWidgetCollider"}

def button(name, pos, w, h, depth, text, look="YellowBttnSliced", children=(), active=True, size=24, extra=()):
    return obj(name, pos, [sprite(look, w, h, depth), collider(), {"type": "UIButton", "normalSprite": look}] + list(extra),
               [obj("Label", (0, 2), [label(text, w - 20, h - 16, depth + 1, size=size)])] + list(children), active)

def window(name, component, panel_depth, children):
    return {"name": name, "active": False, "layer": 5, "position": [0, 0, 0],
            "components": [{"type": "UIPanel", "depth": panel_depth}, component, widget(2000, 3000), collider()],
            "children": children}

def place(children, node):
    """Puts a node among its parent's children: in the place of the one of its name, else last, so that
    running a script again over the file it patches leaves the file as it was."""
    at = next((i for i, c in enumerate(children) if c["name"] == node["name"]), None)
    if at is None:
        children.append(node)
        return len(children) - 1
    children[at] = node
    return at

def write(path, tmpl):
    with open(path, "w") as f:
        json.dump(tmpl, f, indent=1, ensure_ascii=False)
        f.write("\n")
