"""Runs every template script of this folder:
python3 tools/window_templates/write_all.py assets/Windows assets/Hud/HUD.json
With --apart, each script writes its windows into a folder of its own name below the first folder, so that
what each one writes can be told apart (the HUD is patched in place either way)."""
import os
import runpy
import sys
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
# Modules the scripts import; they write nothing themselves.
HELPERS = {"ui.py", "contest_ui.py", "write_all.py"}
# The scripts that patch the HUD: the strips take the HUD alone, these others their windows' folder and the HUD.
HUD_ONLY = {"friends_strip.py", "offer_strip.py", "quest_strip.py"}
HUD_TOO = {"ads_windows.py", "farm_contest_windows.py", "game_rating_windows.py", "workers_windows.py"}

def scripts():
    return sorted(f for f in os.listdir(HERE) if f.endswith(".py") and f not in HELPERS)

def main(argv):
    apart = "--apart" in argv
    args = [a for a in argv if a != "--apart"]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    windows, hud = args
    sys.path.insert(0, HERE)
    failed = []
    for name in scripts():
        out = os.path.join(windows, name[:-3]) if apart else windows
        os.makedirs(out, exist_ok=True)
        if name in HUD_ONLY:
            script_args = [hud]
        elif name in HUD_TOO:
            script_args = [out, hud]
        else:
            script_args = [out]
        sys.argv = [os.path.join(HERE, name)] + script_args
        try:
            runpy.run_path(sys.argv[0], run_name="__main__")
        except SystemExit as e:
            if e.code not in (None, 0):
                failed.append(name)
                print(f"{name} stopped: {e.code}", file=sys.stderr)
        except Exception:
            failed.append(name)
            print(f"{name} failed:\n{traceback.format_exc()}", file=sys.stderr)
    return 1 if failed else 0

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
