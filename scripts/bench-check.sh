#!/usr/bin/env bash
# The speed figures of docs/performance.md, measured again: each printed beside its goal and, where
# the goal is a ratio, beside the floor taken in the same run. Exits non-zero when a figure is over
# twice its goal (room for a loaded machine, not a looser goal) or could not be measured.
#   bash scripts/bench-check.sh [build folder]    (default: build; the benchmarks must be built)
# SKY_BENCH_TIMEOUT caps each benchmark program's run in seconds (default 300).
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
BENCH="$BUILD_DIR/bench"
OUT=$(mktemp -d "${TMPDIR:-/tmp}/sky-bench-check-XXXXXX")
trap 'rm -rf "$OUT"' EXIT
LIMIT=${SKY_BENCH_TIMEOUT:-300}

# run NAME PROGRAM FILTER [ARGS...]: one program's cases into $OUT/NAME.json, its log beside it;
# WRAP (a command and its options) runs the program inside it; with GATE=0 a failure is told, not
# counted.
WRAP=()
GATE=1
run() {
  local name=$1 program=$2 filter=$3
  shift 3
  local started=$SECONDS
  local failures="$OUT/failures"
  [[ $GATE == 1 ]] || failures="$OUT/notes"
  if [[ ! -x "$BENCH/$program" ]]; then
    echo "$name: $BENCH/$program is not built" >>"$failures"
    return
  fi
  timeout "$LIMIT" "${WRAP[@]}" "$BENCH/$program" --benchmark_filter="$filter" --benchmark_out="$OUT/$name.json" \
    --benchmark_out_format=json "$@" >"$OUT/$name.log" 2>&1
  local rc=$?
  if [[ $rc -eq 1 ]] && tail -1 "$OUT/$name.log" | grep -q "TOO SLOW"; then
    # The program's own verdict at the goal itself; the table below judges at twice it.
    echo "$name: $(tail -1 "$OUT/$name.log")" >>"$OUT/notes"
  elif [[ $rc -ne 0 ]]; then
    echo "$name: $program ended with status $rc (124: over ${LIMIT} s); its last lines:" >>"$failures"
    tail -5 "$OUT/$name.log" | sed 's/^/    /' >>"$failures"
  fi
  echo "  $program: $((SECONDS - started)) s" >&2
}

echo "bench-check: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
run start bench_startup_headless 'BM_FloorListScenes|BM_StartupBuiltInConfig'
run island bench_home_island 'BM_HomeIslandFrame/'
run timers bench_units_timers '.'
run travel bench_travel '.'
run frame bench_engine_frame '.'
run stock bench_stock_counts 'BM_AddAll20' --benchmark_min_time=0.2
run store bench_store_prefs 'BM_SaveUserBesideIslands/50000|BM_FloorSqliteTransaction/50000' --benchmark_min_time=0.1
run config bench_config_parse '.'
run press bench_input_routing '.'
run drag bench_placement_drag '.'
run trades bench_trade_orders 'BM_LoadTradesLargeAsset' --benchmark_min_time=0.2
run feed bench_quest_feed '.'
GATE=0  # see the window's row below
if command -v xvfb-run >/dev/null; then
  WRAP=(xvfb-run -a -s "-screen 0 1280x1400x24")
  run window bench_window_frame 'BM_WindowAtRest/0'
  WRAP=()
else
  echo "window: xvfb-run is missing" >>"$OUT/notes"
fi
GATE=1

python3 - "$OUT" <<'EOF'
import json, os, statistics, sys

out = sys.argv[1]
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}  # to milliseconds


def runs(file, name):
    """The iterations and aggregates of benchmark NAME (its arguments included) in FILE."""
    path = os.path.join(out, file + ".json")
    if not os.path.exists(path):
        return [], {}
    with open(path) as f:
        doc = json.load(f)
    its, aggs = [], {}
    for b in doc.get("benchmarks", []):
        run = b.get("run_name", b["name"])
        if run != name and not run.startswith(name + "/"):
            continue
        if b.get("error_occurred"):
            return [], {}
        if b.get("run_type") == "aggregate":
            aggs[b["aggregate_name"]] = b
        else:
            its.append(b)
    return its, aggs


def figure(file, name, field="real_time", pick="median"):
    """FIELD of NAME in milliseconds (a counter as it stands): the median of its runs, or the largest."""
    its, aggs = runs(file, name)

    def val(b):
        v = b[field]
        return v * scale[b.get("time_unit", "ms")] if field.endswith("_time") else v

    if pick == "max":
        return max((val(b) for b in its), default=None) if its else (val(aggs["max"]) if "max" in aggs else None)
    if "median" in aggs:
        return val(aggs["median"])
    return statistics.median(val(b) for b in its) if its else None


# (figure, value, goal, unit, floor): with a floor the value and the goal are ratios to it. The
# ns_per_object counters are rates inverted: seconds an object.
F = figure
rows = []


def row(what, value, goal, unit, floor=None, gate=True):
    rows.append((what, value, goal, unit, floor, gate))


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


floor = F("start", "BM_FloorListScenes")
row("headless start to the island, built-in configuration", ratio(F("start", "BM_StartupBuiltInConfig"), floor), 1.6, "x floor", floor and f"{floor:.1f} ms")
row("home island of 2,000 units, one frame (CPU)", F("island", "BM_HomeIslandFrame", "cpu_time"), 3.5, "ms")
row("2,000 buildings' timers, the frame of their second", F("timers", "BM_TimerSecondStep"), 1.0, "ms")
row("2,000 buildings, an ordinary frame", F("timers", "BM_FrameBetweenSteps"), 1.0, "ms")
for case, what in (("Golden", "golden decor"), ("Mining", "mining buildings"), ("Tribute", "tribute houses"), ("Moneyhouse", "money houses")):
    row(f"2,000 {what}, the frame of their second", F("timers", f"BM_{case}SecondStep"), 1.0, "ms")
row("travel there and back, 2,000 units", F("travel", "BM_TravelThereAndBack"), 100, "ms")
floor = F("frame", "BM_FloorFunctionCalls/10000", "ns_per_object")
row("frame of 10,000 objects with routines", ratio(F("frame", "BM_Frame/10000", "ns_per_object"), floor), 2.0, "x floor", floor and f"{floor * 1e9:.2f} ns an object")
per1k = F("frame", "BM_Frame/1000", "ns_per_object")
row("frame of 100,000 objects, an object's cost beside 1,000's", ratio(F("frame", "BM_Frame/100000", "ns_per_object"), per1k), 1.5, "x 1,000's", per1k and f"{per1k * 1e9:.2f} ns an object at 1,000")
row("adding 20 stock items at once", F("stock", "BM_AddAll20") and F("stock", "BM_AddAll20") * 1e3, 2.0, "us")
# A save's time is nearly all the disk's flush (its CPU is a tenth of a millisecond): the median is
# held to the goal, the slowest run and the bare transaction of the same bytes are shown beside it.
floor = F("store", "BM_FloorSqliteTransaction/50000")
slowest = F("store", "BM_SaveUserBesideIslands/50000", pick="max")
row("save beside 50,000 units", F("store", "BM_SaveUserBesideIslands/50000"), 3.0, "ms",
    floor and slowest and f"{floor:.2f} ms bare transaction; slowest run {slowest:.2f} ms")
floor = F("config", "BM_BoostJsonParse")
row("5 MB configuration", F("config", "BM_ParseOverlayTranslate"), 60, "ms", floor and f"{floor:.1f} ms Boost.JSON")
us = lambda v: v and v * 1e3
row("press routing, 2,000 units", us(F("press", "BM_RoutePress")), 20, "us")
row("drag routing, 2,000 units", us(F("drag", "BM_DragFrameOfALiftedUnit")), 3, "us")
row("large trade asset load", F("trades", "BM_LoadTradesLargeAsset"), 1.0, "ms")
row("action feed report", us(F("feed", "BM_CountedReport")), 50, "us")
# Not yet at its goal: every frame of the idle island is drawn while its scenery plays, until the
# window draws only the area that moved. Printed beside the others; it fails nothing until then.
row("idle island in the real window, CPU a frame", F("window", "BM_WindowAtRest/0"), 2.0, "ms", gate=False)

failed = False
print(f"{'figure':<62} {'now':>10} {'goal':>8}  floor")
for what, value, goal, unit, fl, gate in rows:
    if value is None:
        mark, shown = "NOT MEASURED", "-"
        failed |= gate
    else:
        shown = f"{value:.3g}"
        mark = "" if value <= goal else ("over" if value <= 2 * goal else "OVER TWICE")
        failed |= gate and value > 2 * goal
    if not gate:
        mark += " (not gated yet)"
    print(f"{what:<62} {shown:>10} {'<= ' + format(goal, 'g'):>8} {unit:<8} {fl or '-'}  {mark}")
notes = os.path.join(out, "notes")
if os.path.exists(notes):
    print(open(notes).read(), end="")
problems = os.path.join(out, "failures")
if os.path.exists(problems):
    print(open(problems).read(), end="")
    failed = True
sys.exit(1 if failed else 0)
EOF
