#!/usr/bin/python3
"""The DXF the program writes, read by an independent reader (ezdxf): every
placed part is there on its layer, its vertices where the layout says, and
its arcs are arcs.

    dxf_ezdxf_test.py VARNEST_PROGRAM DRAWINGS_FOLDER
"""

import json
import math
import pathlib
import subprocess
import sys
import tempfile

import ezdxf


def fail(message):
    print("FAILED:", message)
    sys.exit(1)


def arc_count(shape):
    """Arc edges of a layout shape: a circle is one."""
    if "circle" in shape:
        return 1
    return sum(1 for _ in shape["polygon"].get("arcs", []))


def main(program, drawings):
    drawings = pathlib.Path(drawings)
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        run = subprocess.run(
            [program, "nest", "-q",
             "--part", f"{drawings / 'bracket-R2018.dxf'}:4:step=90",
             "--part", f"{drawings / 'circle-part.dxf'}:2",
             "--part", f"{drawings / 'blocks.dxf'}",
             "--stock", str(drawings / "remnant.dxf"),
             "--sheet", "300x300:*",
             "--dxf-part-layers",
             "-o", str(folder / "layout.json"), "--dxf", str(folder / "out.dxf")],
            capture_output=True, text=True)
        if run.returncode != 0 or "independent check" in run.stderr:
            fail(f"nest: status {run.returncode}: {run.stderr}")
        layout = json.loads((folder / "layout.json").read_text())
        doc = ezdxf.readfile(folder / "out.dxf")
        auditor = doc.audit()
        if auditor.has_errors:
            fail(f"ezdxf's audit: {[str(e.message) for e in auditor.errors]}")

        msp = doc.modelspace()
        pieces = [piece for sheet in layout["sheets"] for piece in sheet["pieces"]]
        parts = [e for e in msp if e.dxf.layer.startswith("PART_")]
        if len(parts) != len(pieces) or len(pieces) != layout["placed_parts"]:
            fail(f"{len(parts)} part contours for {len(pieces)} placed pieces")
        names = {e.dxf.layer for e in parts}
        for expected in ("PART_bracket-R2018", "PART_circle-part", "PART_blocks-1",
                         "PART_blocks-4"):
            if expected not in names:
                fail(f"no layer {expected} among {sorted(names)}")
        sheets = [e for e in msp if e.dxf.layer == "SHEET"]
        defects = [e for e in msp if e.dxf.layer == "DEFECTS"]
        if len(sheets) != len(layout["sheets"]) or len(defects) != 2:
            fail(f"{len(sheets)} sheets and {len(defects)} defects")

        # In the order of the layout, each part where the layout put it
        # (the first sheet, the remnant, starts at x = 0 and is not moved),
        # with as many arcs as its placed outline has. A polyline's arcs
        # are its bulged segments, which ezdxf turns into ARC entities.
        first_sheet = len(layout["sheets"][0]["pieces"])
        arcs_placed = arcs_read = 0
        for index, (piece, entity) in enumerate(zip(pieces, parts)):
            arcs_placed += arc_count(piece)
            if entity.dxftype() == "CIRCLE":
                arcs_read += 1
                if "circle" not in piece:
                    fail("a polygon part came out as a circle")
                continue
            if entity.dxftype() != "POLYLINE" or not entity.is_closed:
                fail(f"a part is a {entity.dxftype()}, closed: {entity.is_closed}")
            arcs_read += sum(1 for v in entity.virtual_entities() if v.dxftype() == "ARC")
            if index < first_sheet:
                want = piece["polygon"]["vertices"][0]
                got = entity.vertices[0].dxf.location
                if math.hypot(got.x - want["x"], got.y - want["y"]) > 1e-9:
                    fail(f"first vertex at {got}, the layout says {want}")
        if arcs_read != arcs_placed or arcs_placed == 0:
            fail(f"{arcs_read} arcs read for {arcs_placed} placed")
    print(f"ok: {len(pieces)} parts on {len(layout['sheets'])} sheets, {arcs_read} arcs")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
