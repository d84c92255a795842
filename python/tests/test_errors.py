"""Bad input raises varnest.InputError (a ValueError) with the message that
the command line prints, and never harms the interpreter."""

import copy
import math
import re

import pytest
import varnest

from conftest import rectangle, run_program


def broken(problem, path, value):
    """The problem with the value at `path` (keys and indices) replaced;
    a value of `None` deletes the key."""
    problem = copy.deepcopy(problem)
    *parents, last = path
    owner = problem
    for key in parents:
        owner = owner[key]
    if value is None:
        del owner[last]
    else:
        owner[last] = value
    return problem


# Faults that a problem file can hold: the Python message must be the
# program's, file name and all, and a dict must get the same message with
# "<problem>" for the file.
FILE_CASES = {
    "negative quantity": (("parts", 0, "quantity"), -2, "at /parts/0/quantity: expected a whole"),
    "misspelt key": (("parts", 1, "quantty"), 3, 'unknown key "quantty"'),
    "no stocks": (("stocks",), None, 'missing the required key "stocks"'),
    "two gap kinds": (("parameters", "spacing"), 2, "spacing cannot be combined"),
    "two vertices": (("stocks", 0, "polygon", "vertices"), [{"x": 0, "y": 0}, {"x": 1, "y": 0}],
                     "at least 3"),
    "too large a run": (("parameters", "resolution"), 1e-7, "more memory than the engine allows"),
}


@pytest.mark.parametrize("case", sorted(FILE_CASES))
def test_problem_faults_read_as_on_the_command_line(case, small_problem, write_json, tmp_path):
    path_in_problem, value, fragment = FILE_CASES[case]
    problem = broken(small_problem, path_in_problem, value)
    if case == "two gap kinds":
        problem["parameters"]["cutter_diameter"] = 1
    path = write_json("bad.json", problem)
    status, _, err = run_program("nest", path, "-q", "-o", tmp_path / "out.json")
    assert status == 2
    assert err.startswith("varnest: error: ")
    message = err[len("varnest: error: "):].rstrip("\n")
    assert fragment in message

    with pytest.raises(varnest.InputError) as raised:
        varnest.nest(path, threads=1)
    assert str(raised.value) == message
    assert isinstance(raised.value, ValueError)
    assert raised.value.file == str(path)

    with pytest.raises(ValueError) as raised:
        varnest.nest(problem, threads=1)
    assert str(raised.value) == message.replace(str(path), "<problem>", 1)
    assert not (tmp_path / "out.json").exists()


def test_text_that_is_not_json_is_named_by_line_and_column(tmp_path):
    path = tmp_path / "bad.json"
    path.write_text('{\n  "stocks": [\n    {"polygon": oops}\n  ]\n}\n')
    status, _, err = run_program("nest", path, "-q")
    assert status == 2
    with pytest.raises(varnest.InputError) as raised:
        varnest.nest(path)
    assert "varnest: error: " + str(raised.value) + "\n" == err
    assert (raised.value.line, raised.value.column) == (3, 17)


@pytest.mark.parametrize("name", ["a folder", "a missing file"])
def test_paths_that_are_no_problem_file(tmp_path, name):
    path = tmp_path if name == "a folder" else tmp_path / "missing.json"
    status, _, err = run_program("nest", path, "-q")
    assert status == 2
    with pytest.raises(varnest.InputError) as raised:
        varnest.nest(path)
    assert "varnest: error: " + str(raised.value) + "\n" == err


class Unconvertible:
    pass


def loop():
    looped = {"stocks": []}
    looped["stocks"].append(looped)
    return looped


# Faults only a Python value can hold: each named by the pointer of the value.
DICT_CASES = [
    (lambda p: broken(p, ("stocks", 0, "polygon", "vertices", 1, "x"), math.nan),
     "<problem>: at /stocks/0/polygon/vertices/1/x: expected a finite number, found nan"),
    (lambda p: broken(p, ("parts", 0, "quantity"), math.inf),
     "<problem>: at /parts/0/quantity: expected a whole number from 0 to 1000000, found inf"),
    (lambda p: broken(p, ("parts", 1, "quantity"), 10 ** 30),
     "<problem>: at /parts/1/quantity: expected a whole number from 0 to 1000000, found 1e+30"),
    (lambda p: broken(p, ("parts", 2, "mirror"), {1, 2}),
     "<problem>: at /parts/2/mirror: expected a JSON value (a dict, list, str, number, bool or "
     "None), found an object of type set"),
    (lambda p: broken(p, ("parameters",), {1: 2}),
     "<problem>: at /parameters: keys must be strings, found a key of type int"),
    (lambda p: broken(p, ("parameters", "seed"), Unconvertible()),
     "found an object of type Unconvertible"),
    (lambda p: loop(), "nested more than 200 levels deep"),
]


@pytest.mark.parametrize("make, message", DICT_CASES)
def test_python_values_that_are_no_json(small_problem, make, message):
    with pytest.raises(varnest.InputError) as raised:
        varnest.nest(make(small_problem), threads=1)
    assert message in str(raised.value)


@pytest.mark.parametrize("keywords, message", [
    ({"level": 0}, "varnest.nest(): at /level: expected a whole number from 1 to 100000, found 0"),
    ({"threads": 0}, "at /threads: expected a whole number from 1 to 256, found 0"),
    ({"rotation_step": 400}, "at /rotation_step: expected a rotation step from 0 to 360 degrees"),
    ({"time_limit": -1}, "at /time_limit: expected a number of seconds, 0 or more, found -1"),
    ({"corner": "2"}, 'at /corner: expected a whole number from 0 to 3, found the string "2"'),
    ({"mirror": 1}, "at /mirror: expected true or false, found 1"),
    ({"spacing": 1, "cutter_diameter": 1}, "spacing cannot be combined"),
])
def test_bad_keywords(small_problem, keywords, message):
    with pytest.raises(varnest.InputError, match=re.escape(message)):
        varnest.nest(small_problem, **keywords)


def test_neither_dict_nor_path_is_a_type_error():
    with pytest.raises(TypeError, match="problem must be a dict or a path, not int"):
        varnest.nest(42)
    with pytest.raises(TypeError, match="progress must be callable"):
        varnest.nest({"stocks": [], "parts": []}, progress=3)


def test_strip_packing_refuses_what_is_no_strip(small_problem, write_json):
    small_problem["stocks"].append({"polygon": rectangle(0, 0, 10, 10)})
    path = write_json("two.json", small_problem)
    status, _, err = run_program("strip", path, "-q", "--max-runs", 1)
    assert status == 2
    with pytest.raises(varnest.InputError) as raised:
        varnest.strip(path, max_runs=1)
    assert "varnest: error: " + str(raised.value) + "\n" == err
    assert "strip packing needs exactly one stock" in err
