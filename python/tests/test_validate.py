"""varnest.validate: the command line's verdict, from dicts or files."""

import copy

import pytest
import varnest

from conftest import run_program


@pytest.fixture
def nested(small_problem):
    return small_problem, varnest.nest(small_problem, threads=1)


def test_a_nested_layout_is_valid(nested):
    problem, layout = nested
    verdict = varnest.validate(problem, layout)
    assert verdict.valid and bool(verdict) and verdict.faults == []
    assert verdict.summary == "valid: 1 sheet, 15 pieces; no overlap, every piece inside its " \
                              "stock and clear of defects"


def test_faults_are_those_of_the_command_line(nested, write_json):
    problem, layout = nested
    broken = copy.deepcopy(layout)
    pieces = broken["sheets"][0]["pieces"]
    # Piece 1 moved onto piece 0, and piece 2 given another part's id.
    dx = pieces[0]["position"]["x"] - pieces[1]["position"]["x"]
    dy = pieces[0]["position"]["y"] - pieces[1]["position"]["y"]
    moved = copy.deepcopy(pieces[1])

    def shift(node):
        if isinstance(node, dict):
            if set(node) >= {"x", "y"} and all(isinstance(node[k], float) for k in ("x", "y")):
                node["x"] += dx
                node["y"] += dy
            for value in node.values():
                shift(value)
        elif isinstance(node, list):
            for value in node:
                shift(value)
    shift(moved)
    pieces[1] = moved
    pieces[2]["part_id"] = -5

    verdict = varnest.validate(problem, broken)
    assert not verdict
    assert any("overlap" in fault for fault in verdict.faults)
    assert any("id" in fault and "-5" in fault for fault in verdict.faults)
    assert verdict.summary == f"invalid: {len(verdict.faults)} findings"

    status, out, _ = run_program("validate", write_json("problem.json", problem),
                                 write_json("layout.json", broken))
    assert status == 1
    assert out.splitlines() == verdict.faults + [verdict.summary]
    assert varnest.validate(write_json("p.json", problem), write_json("l.json", broken)).faults \
        == verdict.faults


def test_a_layout_that_cannot_be_read(nested):
    problem, layout = nested
    layout["sheets"][0]["pieces"][0]["part_index"] = "one"
    with pytest.raises(varnest.InputError, match="^<layout>: at /sheets/0/pieces/0/part_index: "):
        varnest.validate(problem, layout)
    with pytest.raises(TypeError, match="layout must be a dict or a path"):
        varnest.validate(problem, [layout])
