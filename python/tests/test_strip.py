"""varnest.strip: the command line's strip packing."""

import json

import pytest
import varnest

from conftest import run_program, without_times

# Ten 4 x 3 rectangles and six triangles on a strip 10 high.
INSTANCE = {"name": "mixed", "strip_height": 10, "items": [
    {"id": 0, "demand": 10, "allowed_orientations": [0, 90, 180, 270],
     "shape": {"type": "simple_polygon", "data": [[0, 0], [4, 0], [4, 3], [0, 3], [0, 0]]}},
    {"id": 1, "demand": 6, "allowed_orientations": [0, 180],
     "shape": {"type": "simple_polygon", "data": [[0, 0], [5, 0], [0, 4], [0, 0]]}},
]}


def test_the_shortest_strip_as_the_command_line_finds_it(tmp_path, write_json):
    path = write_json("mixed.json", INSTANCE)
    status, _, err = run_program("strip", path, "-q", "--max-runs", 6, "--time-limit", 60,
                                 "--threads", 1, "-o", tmp_path / "cli.json")
    assert status == 0, err
    expected = without_times(json.loads((tmp_path / "cli.json").read_text()))

    layout = varnest.strip(INSTANCE, max_runs=6, threads=1)
    assert without_times(layout) == expected
    assert layout["placed_parts"] == 16 and layout["strip"]["runs"] == 6
    assert layout["strip"]["length"] < 1.1 * (10 * 3 + 6 * 4)
    assert varnest.validate(INSTANCE, layout)


def test_progress_hears_every_run_and_can_end_the_series():
    trials = []

    def progress(trial):
        trials.append(trial)
        return trial.run == 2

    with pytest.warns(varnest.VarnestWarning, match="stopped early"):
        layout = varnest.strip(INSTANCE, max_runs=10, threads=1, progress=progress)
    assert [t.run for t in trials] == [1, 2]
    assert trials[0].complete and trials[0].used_length > 0
    assert layout["strip"]["runs"] == 2 and layout["stopped"] is True
