#!/usr/bin/python3
"""Writes the DXF test drawings beside this script with ezdxf (Debian's
python3-ezdxf), so that the files the reader is tested on come from an
independent writer, as CAD programs' files do.

    /usr/bin/python3 tests/data/drawings/make_dxf.py

Every file is rewritten; ezdxf's handles and header are deterministic, so an
unchanged script gives unchanged files. Lengths are millimetres unless the
file says otherwise.
"""

import math
import os
import pathlib
import sys

# ezdxf lists some tables in the order of a Python set; a fixed hash seed
# keeps that order, and so the files, the same from run to run.
if os.environ.get("PYTHONHASHSEED") != "0":
    os.execve(sys.executable, [sys.executable] + sys.argv, {**os.environ, "PYTHONHASHSEED": "0"})

import ezdxf  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent

# Fixed dates and ids in the header, so that the files do not change from one
# run to the next.
ezdxf.options.write_fixed_meta_data_for_testing = True

# $INSUNITS: 1 inch, 4 millimetre.
INCHES = 1
MILLIMETRES = 4


def new(version="R2000", units=MILLIMETRES):
    doc = ezdxf.new(version)
    doc.header["$INSUNITS"] = units
    for name in ("CUT", "NOTES", "SHEET", "DEFECTS"):
        if name not in doc.layers:
            doc.layers.add(name)
    return doc


def save(doc, name):
    doc.saveas(HERE / name)


def bracket(msp, layer="CUT", dx=0.0, dy=0.0):
    """An L-shaped bracket of 80 x 60 with a rounded outer corner (bulge) and
    a round hole: the outline is one closed LWPOLYLINE, the hole a CIRCLE."""
    # Quarter arc at the top right corner: bulge tan(90 deg / 4).
    b = math.tan(math.radians(90) / 4)
    points = [(0, 0, 0), (80, 0, 0), (80, 20, b), (60, 40, 0), (20, 40, 0), (20, 60, 0), (0, 60, 0)]
    # ezdxf's format "xyb": x, y, bulge of the segment that starts there.
    msp.add_lwpolyline([(x + dx, y + dy, bulge) for x, y, bulge in points], format="xyb",
                       close=True, dxfattribs={"layer": layer})
    msp.add_circle((10 + dx, 10 + dy), 5, dxfattribs={"layer": layer})


def bracket_r12(msp, layer="CUT", dx=0.0, dy=0.0):
    """The bracket as R12 has it: a POLYLINE of VERTEX records with bulges."""
    b = math.tan(math.radians(90) / 4)
    points = [(0, 0, b * 0), (80, 0, 0), (80, 20, b), (60, 40, 0), (20, 40, 0), (20, 60, 0), (0, 60, 0)]
    polyline = msp.add_polyline2d([(x + dx, y + dy) for x, y, _ in points], close=True,
                                  dxfattribs={"layer": layer})
    for vertex, (_, _, bulge) in zip(polyline.vertices, points):
        vertex.dxf.bulge = bulge
    msp.add_circle((10 + dx, 10 + dy), 5, dxfattribs={"layer": layer})


def chained_lines_and_arcs():
    """A 100 x 50 plate with two rounded corners drawn as loose LINEs and
    ARCs, out of order and with one line drawn backwards, and ends that
    miss each other by 0.0005."""
    doc = new("R2000")
    msp = doc.modelspace()
    a = {"layer": "CUT"}
    msp.add_line((90, 50), (10, 50), dxfattribs=a)
    msp.add_arc((90, 40), 10, 0, 90, dxfattribs=a)  # top right, counter-clockwise
    msp.add_line((0, 0), (100, 0), dxfattribs=a)
    msp.add_line((100.0005, 0), (100, 40), dxfattribs=a)
    msp.add_arc((10, 40), 10, 90, 180, dxfattribs=a)  # top left
    msp.add_line((0, 40), (0, 0), dxfattribs=a)
    # Notes that are not contours.
    msp.add_text("PLATE", dxfattribs={"layer": "NOTES", "insert": (20, 20)})
    save(doc, "chained-lines-arcs.dxf")


def flavours():
    """The same bracket in each DXF version CAD programs write."""
    for version in ("R12", "R2000", "R2010", "R2018"):
        doc = new(version)
        msp = doc.modelspace()
        if version == "R12":
            bracket_r12(msp)
        else:
            bracket(msp)
        save(doc, f"bracket-{version}.dxf")


def nested_holes():
    """A 120 x 120 frame with a 100 x 100 hole, and inside the hole a disc of
    radius 30 with its own square hole: two parts, each with one hole."""
    doc = new("R2010")
    msp = doc.modelspace()
    a = {"layer": "CUT"}
    msp.add_lwpolyline([(0, 0), (120, 0), (120, 120), (0, 120)], close=True, dxfattribs=a)
    # The hole drawn clockwise, as some programs do.
    msp.add_lwpolyline([(10, 10), (10, 110), (110, 110), (110, 10)], close=True, dxfattribs=a)
    msp.add_circle((60, 60), 30, dxfattribs=a)
    msp.add_lwpolyline([(50, 50), (70, 50), (70, 70), (50, 70)], close=True, dxfattribs=a)
    save(doc, "nested-holes.dxf")


def blocks():
    """A block holding the bracket, inserted plain, turned by 30 degrees,
    mirrored in x, and scaled by 2: four parts."""
    doc = new("R2018")
    block = doc.blocks.new(name="BRACKET")
    bracket(block, layer="0")
    msp = doc.modelspace()
    a = {"layer": "CUT"}
    msp.add_blockref("BRACKET", (0, 0), dxfattribs=a)
    msp.add_blockref("BRACKET", (200, 0), dxfattribs={**a, "rotation": 30})
    msp.add_blockref("BRACKET", (400, 0), dxfattribs={**a, "xscale": -1})
    msp.add_blockref("BRACKET", (600, 0), dxfattribs={**a, "xscale": 2, "yscale": 2})
    save(doc, "blocks.dxf")


def mirrored_by_extrusion():
    """The bracket as a CAD program mirrors it in place: the same entities
    with their plane's normal pointing down, which reverses their x axis. The
    bracket comes out mirrored, x from -80 to 0, its corner arc still an
    arc."""
    doc = new("R2000")
    msp = doc.modelspace()
    bracket(msp)
    for entity in msp:
        entity.dxf.extrusion = (0, 0, -1)
    save(doc, "mirrored-by-extrusion.dxf")


def splines_and_ellipses():
    """A closed spline blob, an ellipse of 40 x 20, a circular ellipse of
    radius 15 (a circle), and a half ellipse closed by a line."""
    doc = new("R2010")
    msp = doc.modelspace()
    a = {"layer": "CUT"}
    fit = [(0, 0), (40, -10), (80, 0), (90, 40), (40, 60), (-10, 40), (0, 0)]
    msp.add_spline(fit, dxfattribs=a).closed = True
    msp.add_ellipse((200, 0), major_axis=(40, 0), ratio=0.5, dxfattribs=a)
    msp.add_ellipse((300, 0), major_axis=(0, 15), ratio=1.0, dxfattribs=a)
    msp.add_ellipse((400, 0), major_axis=(30, 0), ratio=0.5, start_param=0, end_param=math.pi,
                    dxfattribs=a)
    msp.add_line((370, 0), (430, 0), dxfattribs=a)
    save(doc, "splines-ellipses.dxf")


def circle_part():
    """A disc of radius 25 with a round hole of radius 8: a circle part."""
    doc = new("R2000")
    msp = doc.modelspace()
    msp.add_circle((0, 0), 25, dxfattribs={"layer": "CUT"})
    msp.add_circle((0, 0), 8, dxfattribs={"layer": "CUT"})
    save(doc, "circle-part.dxf")


def remnant():
    """A remnant sheet of 600 x 400 whose top right corner was cut away along
    an arc, with two defects: a round one and a rectangular one."""
    doc = new("R2010")
    msp = doc.modelspace()
    b = math.tan(math.radians(-90) / 4)  # concave corner: clockwise arc
    msp.add_lwpolyline([(0, 0, 0), (600, 0, 0), (600, 250, b), (450, 400, 0), (0, 400, 0)],
                       format="xyb", close=True, dxfattribs={"layer": "SHEET"})
    msp.add_circle((150, 150), 20, dxfattribs={"layer": "DEFECTS"})
    msp.add_lwpolyline([(300, 50), (360, 50), (360, 80), (300, 80)], close=True,
                       dxfattribs={"layer": "DEFECTS"})
    save(doc, "remnant.dxf")


def units():
    """A plate of 4 x 2 inches (101.6 x 50.8 mm), and the same in
    millimetres."""
    doc = new("R2000", INCHES)
    doc.modelspace().add_lwpolyline([(0, 0), (4, 0), (4, 2), (0, 2)], close=True,
                                    dxfattribs={"layer": "CUT"})
    save(doc, "plate-inches.dxf")
    doc = new("R2000", MILLIMETRES)
    doc.modelspace().add_lwpolyline([(0, 0), (101.6, 0), (101.6, 50.8), (0, 50.8)], close=True,
                                    dxfattribs={"layer": "CUT"})
    save(doc, "plate-millimetres.dxf")


def faults():
    """A good square beside an open chain, and a good square beside a bow tie
    that crosses itself."""
    doc = new("R2000")
    msp = doc.modelspace()
    a = {"layer": "CUT"}
    msp.add_lwpolyline([(0, 0), (50, 0), (50, 50), (0, 50)], close=True, dxfattribs=a)
    msp.add_lwpolyline([(100, 0), (150, 0), (150, 50), (100, 50)], close=False,
                       dxfattribs={"layer": "OPEN"})
    save(doc, "open-contour.dxf")
    doc = new("R2000")
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (50, 0), (50, 50), (0, 50)], close=True, dxfattribs=a)
    msp.add_lwpolyline([(100, 0), (160, 60), (160, 0), (100, 30)], close=True,
                       dxfattribs={"layer": "CROSSING"})
    save(doc, "self-crossing.dxf")


if __name__ == "__main__":
    chained_lines_and_arcs()
    flavours()
    nested_holes()
    blocks()
    mirrored_by_extrusion()
    splines_and_ellipses()
    circle_part()
    remnant()
    units()
    faults()
