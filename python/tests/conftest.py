"""Shared fixtures: the built command-line program, small problems, and an
independent reading of layouts with Shapely."""

import json
import math
import os
import pathlib
import subprocess

import pytest

PROGRAM = os.environ.get("VARNEST_PROGRAM", "varnest")
SOURCE_DIR = pathlib.Path(os.environ.get("VARNEST_SOURCE_DIR",
                                         pathlib.Path(__file__).resolve().parents[2]))


def run_program(*args, cwd=None):
    """Runs the command-line program; returns (status, stdout, stderr)."""
    done = subprocess.run([PROGRAM, *map(str, args)], capture_output=True, text=True, cwd=cwd,
                          check=False)
    return done.returncode, done.stdout, done.stderr


def rectangle(x, y, width, height):
    return {"vertices": [{"x": x, "y": y}, {"x": x + width, "y": y},
                         {"x": x + width, "y": y + height}, {"x": x, "y": y + height}]}


@pytest.fixture
def small_problem():
    """A sheet with a round defect; frames whose usable hole has an arc edge,
    discs, and L-shaped brackets that may turn. Nests in a fraction of a
    second at level 1."""
    frame = rectangle(0, 0, 40, 30)
    hole = rectangle(5, 5, 30, 15)
    hole["arcs"] = [{"edge": 2, "center": {"x": 20, "y": 10}, "clockwise": False}]
    bracket = {"vertices": [{"x": 0, "y": 0}, {"x": 30, "y": 0}, {"x": 30, "y": 8},
                            {"x": 8, "y": 8}, {"x": 8, "y": 20}, {"x": 0, "y": 20}]}
    return {
        "name": "small",
        "parameters": {"resolution": 0.5, "level": 2, "seed": 1},
        "stocks": [{"id": 7, "polygon": rectangle(0, 0, 120, 80),
                    "holes": [{"circle": {"center": {"x": 60, "y": 40}, "radius": 6}}]}],
        "parts": [
            {"id": 100, "id_step": 1, "quantity": 3, "polygon": frame,
             "holes": [{"nest_inside": True, "polygon": hole}]},
            {"quantity": 8, "circle": {"center": {"x": 0, "y": 0}, "radius": 5}},
            {"quantity": 4, "rotation_step": 90, "polygon": bracket},
        ],
    }


@pytest.fixture
def write_json(tmp_path):
    def write(name, document):
        path = tmp_path / name
        path.write_text(json.dumps(document))
        return path
    return write


# --- An independent reading of layouts: Shapely on outlines flattened here,
# not by the package, with a fine angular step.

def ring(shape, step_degrees=1.0):
    if "circle" in shape:
        c = shape["circle"]
        n = int(360 / step_degrees)
        return [(c["center"]["x"] + c["radius"] * math.cos(2 * math.pi * k / n),
                 c["center"]["y"] + c["radius"] * math.sin(2 * math.pi * k / n)) for k in range(n)]
    vertices = shape["polygon"]["vertices"]
    arcs = {a["edge"]: a for a in shape["polygon"].get("arcs", [])}
    out = []
    for i, v in enumerate(vertices):
        out.append((v["x"], v["y"]))
        if i not in arcs:
            continue
        w = vertices[(i + 1) % len(vertices)]
        cx, cy = arcs[i]["center"]["x"], arcs[i]["center"]["y"]
        a0 = math.atan2(v["y"] - cy, v["x"] - cx)
        a1 = math.atan2(w["y"] - cy, w["x"] - cx)
        r = math.hypot(v["x"] - cx, v["y"] - cy)
        if arcs[i].get("clockwise", False):
            while a1 >= a0:
                a1 -= 2 * math.pi
        else:
            while a1 <= a0:
                a1 += 2 * math.pi
        n = max(1, int(abs(math.degrees(a1 - a0)) / step_degrees))
        out += [(cx + r * math.cos(a0 + (a1 - a0) * k / n), cy + r * math.sin(a0 + (a1 - a0) * k / n))
                for k in range(1, n)]
    return out


def piece_region(piece):
    """The material of a placed piece: its outline less its holes (which
    may cross the outline: the demo's parts B have such a hole)."""
    from shapely.geometry import Polygon
    region = Polygon(ring(piece))
    for hole in piece.get("holes", []):
        region = region.difference(Polygon(ring(hole)))
    return region


def stock_region(stock):
    """The usable area of a stock entry: its outline less its defects."""
    from shapely.geometry import Polygon
    region = Polygon(ring(stock))
    for hole in stock.get("holes", []):
        region = region.difference(Polygon(ring(hole)))
    return region


def stock_entry(problem, index):
    """The stock entry of an engine stock index: entries expand by quantity."""
    for entry in problem["stocks"]:
        count = entry.get("quantity", 1)
        if index < count:
            return entry
        index -= count
    raise IndexError(index)


def without_times(layout):
    """A layout less what differs from run to run: the clock."""
    layout = dict(layout)
    layout.pop("optimization_time")
    if "strip" in layout:
        layout["strip"] = {k: v for k, v in layout["strip"].items() if k != "seconds"}
    return layout
