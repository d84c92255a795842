"""varnest.nest: layouts that the check and Shapely accept, the same as the
command line's, and the problem read the same from a dict or a file."""

import json
import math

import pytest
import varnest

from conftest import (piece_region, rectangle, run_program, stock_entry, stock_region,
                      without_times)


def assert_sound(problem, layout):
    """No two pieces share material and every piece lies on its sheet clear
    of the defects, judged by Shapely on outlines flattened by the test."""
    for sheet in layout["sheets"]:
        stock = stock_region(stock_entry(problem, sheet["stock_index"]))
        # Chords of a 0.5-degree step lie within a few millionths of the
        # arcs, so flattening costs far less than this of the sheet's area.
        tolerance = 1e-7 * stock.area
        pieces = [piece_region(piece) for piece in sheet["pieces"]]
        for i, piece in enumerate(pieces):
            assert piece.is_valid and piece.area > 0
            assert piece.difference(stock).area <= tolerance, f"piece {i} leaves its sheet"
            for j in range(i):
                if piece.bounds[0] > pieces[j].bounds[2] or pieces[j].bounds[0] > piece.bounds[2]:
                    continue
                assert piece.intersection(pieces[j]).area <= tolerance, f"pieces {j} and {i}"


def test_the_demo_problem_nests_validly_by_both_checks():
    problem = varnest.demo_problem()
    # The demo's parts B have a hole that pokes out of their outline.
    with pytest.warns(varnest.VarnestWarning, match="parts 20 to 29 .* hole 0 reaches 0.573006"):
        layout = varnest.nest(problem, threads=1)
    assert layout["format"] == "varnest-layout"
    assert layout["parts"] == 80 and layout["placed_parts"] > 0
    verdict = varnest.validate(problem, layout)
    assert verdict, verdict.faults
    assert verdict.summary.startswith("valid: 1 sheet")
    assert_sound(problem, layout)


def test_parts_in_usable_holes_and_turned_parts_are_sound(small_problem):
    layout = varnest.nest(small_problem, threads=1, spacing=1, margin=2)
    assert layout["placed_parts"] == layout["parts"] == 15
    assert layout["parameters"]["spacing"] == 1
    assert varnest.validate(small_problem, layout)
    assert_sound(small_problem, layout)
    ids = sorted(p["part_id"] for p in layout["sheets"][0]["pieces"] if "holes" in p)
    assert ids == [100, 101, 102]


@pytest.mark.parametrize("seed, improve", [(0, None), (7, None), (0, 40)])
def test_the_same_layout_as_the_command_line(tmp_path, small_problem, write_json, seed, improve):
    path = write_json("job.json", small_problem)
    moves = ["--improve", improve] if improve is not None else []
    status, _, err = run_program("nest", path, "-o", tmp_path / "cli.json", "-q",
                                 "--seed", seed, "--threads", 1, "--rotation-step", 45, *moves)
    assert status == 0, err
    expected = without_times(json.loads((tmp_path / "cli.json").read_text()))
    assert expected["parameters"].get("improve") == improve
    # From the file and from the dict, on one thread and on two.
    for source, threads in ((path, 1), (small_problem, 2)):
        layout = varnest.nest(source, seed=seed, threads=threads, rotation_step=45,
                              improve=improve)
        assert without_times(layout) == expected


def test_the_demo_problem_as_the_command_line_nests_it(tmp_path):
    status, _, err = run_program("nest", "-o", tmp_path / "cli.json", "-q", "--seed", 3,
                                 "--threads", 1)
    assert status == 0, err
    with pytest.warns(varnest.VarnestWarning):
        layout = varnest.nest(varnest.demo_problem(), seed=3)
    assert without_times(layout) == without_times(json.loads((tmp_path / "cli.json").read_text()))


def test_an_esicup_instance_reads_with_its_notes(write_json):
    # Orientations 0 and 90 take a step of 90, which also allows 180 and 270.
    instance = {"name": "two", "strip_height": 10, "items": [
        {"id": 0, "demand": 2, "allowed_orientations": [0, 90],
         "shape": {"type": "simple_polygon", "data": [[0, 0], [4, 0], [4, 3], [0, 3], [0, 0]]}}]}
    with pytest.warns(varnest.VarnestWarning, match="allows more"):
        layout = varnest.nest(write_json("two.json", instance), threads=1)
    assert layout["placed_parts"] == 2


def test_warnings_of_the_command_line_become_python_warnings(small_problem):
    # An arc whose centre is off the bisector of its edge is named before
    # the run, and nested as drawn.
    tab = {"polygon": rectangle(0, 0, 20, 10)}
    tab["polygon"]["arcs"] = [{"edge": 2, "center": {"x": 8, "y": 10}}]
    small_problem["parts"].append(tab)
    with pytest.warns(varnest.VarnestWarning,
                      match=r"part 15 \(id 15\): the centre of the arc on edge 2 is not on"):
        layout = varnest.nest(small_problem, threads=1)
    assert layout["placed_parts"] == 16


def test_flatten_follows_circles_and_arcs():
    from shapely.geometry import Polygon
    circle = {"circle": {"center": {"x": 3, "y": 4}, "radius": 10}}
    assert Polygon(varnest.flatten(circle, 1.0)).area == pytest.approx(math.pi * 100, rel=1e-3)
    # A 20 x 10 rectangle whose top edge is a half circle bulging up, and one
    # whose top edge is the same half circle cut in (clockwise).
    for clockwise, area in ((False, 200 + math.pi * 50), (True, 200 - math.pi * 50)):
        shape = {"polygon": rectangle(0, 0, 20, 10)}
        shape["polygon"]["arcs"] = [{"edge": 2, "center": {"x": 10, "y": 10},
                                     "clockwise": clockwise}]
        assert Polygon(varnest.flatten(shape, 1.0)).area == pytest.approx(area, rel=1e-3)
