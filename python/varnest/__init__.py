"""Varnest: a 2D nesting engine.

Two layers:

- the job, as the command line runs it: ``nest``, ``strip`` and ``validate``
  take a problem as a dict or a path in the problem format
  (docs/problem-format.md) and return the layout format as a dict;
- the engine, call for call: ``TVarnest2D``, whose methods are those of the
  C++ class.

A problem, layout or keyword that cannot be used raises ``InputError`` (a
``ValueError``) with the command line's message; what the command line
prints as a warning is issued as a ``VarnestWarning``. Ctrl-C raises
``KeyboardInterrupt`` from a running job or ``Execute``. See docs/python.md.
"""

import math
import warnings

from . import _varnest
from ._varnest import (  # noqa: F401  (the engine layer and its records)
    Arc,
    Bounds,
    ErrorInfo,
    InputError,
    Part,
    PartHole,
    PlacedPart,
    PlacedPartHoleVertex,
    PlacedPartVertex,
    Progress,
    SheetPartCount,
    SheetStock,
    SheetUtilization,
    Stock,
    StockHole,
    StripTrial,
    TVarnest2D,
    Vertex,
)

__version__ = _varnest.__version__
__all__ = [
    "InputError",
    "Progress",
    "StripTrial",
    "TVarnest2D",
    "Validation",
    "VarnestWarning",
    "demo_problem",
    "flatten",
    "nest",
    "strip",
    "validate",
]


class VarnestWarning(UserWarning):
    """What the command line prints as a warning or note about a job."""


def _given(**keywords):
    return {key: value for key, value in keywords.items() if value is not None}


def _warn(messages):
    for message in messages:
        warnings.warn(message, VarnestWarning, stacklevel=3)


def nest(problem, *, level=None, seed=None, threads=None, time_limit=None, progress=None,
         resolution=None, precision=None, cutter_diameter=None, cutter_type=None,
         rotation_center=None, corner=None, direction=None, spacing=None, margin=None,
         rotation_step=None, mirror=None, improve=None):
    """Nests a problem and returns its layout, as ``varnest nest`` does.

    ``problem`` is a dict or a path (str or os.PathLike) in the problem
    format, or an ESICUP strip-packing instance. Every keyword overrides the
    problem's parameter of the same name, as the command-line flag does;
    ``rotation_step`` and ``mirror`` apply to every polygon part. ``threads``
    (default: the machine's cores) changes the time, never the layout.
    ``time_limit`` stops the search after so many seconds (the layout then
    records ``time_limit`` and ``timed_out``). ``improve`` runs so many
    improvement moves on each sheet after its search (``--improve``).

    ``progress(p)`` is called as the search starts and after every evaluated
    layout with a ``Progress`` (``evaluated``, ``sheet`` being filled,
    ``seconds``); a true result stops the search, and the layout, the best
    found so far, says ``"stopped": true``. An exception raised in it ends
    the run and leaves ``nest``.

    Returns the layout format (docs/problem-format.md) as a dict.
    """
    keywords = _given(level=level, seed=seed, threads=threads, time_limit=time_limit,
                      resolution=resolution, precision=precision,
                      cutter_diameter=cutter_diameter, cutter_type=cutter_type,
                      rotation_center=rotation_center, corner=corner, direction=direction,
                      spacing=spacing, margin=margin, rotation_step=rotation_step,
                      mirror=mirror, improve=improve)
    layout, messages = _varnest.nest(problem, keywords, progress)
    _warn(messages)
    return layout


def strip(instance, *, time_limit=60.0, max_runs=None, level=None, seed=None, threads=None,
          progress=None, resolution=None, precision=None, cutter_diameter=None,
          cutter_type=None, rotation_center=None, spacing=None, margin=None,
          rotation_step=None, mirror=None, improve=None):
    """The shortest strip that holds every part, as ``varnest strip`` finds it.

    ``instance`` is an ESICUP instance or a problem with exactly one
    rectangular stock without holes, as a dict or a path. The search runs the
    engine again and again on shorter strips for ``time_limit`` seconds or
    ``max_runs`` runs. ``progress(trial)`` is called after every run with a
    ``StripTrial`` (``run``, ``length``, ``seed``, ``complete``,
    ``used_length``, ``best``, ``cut_short``); a true result ends the search.

    Returns the layout format with its ``strip`` summary (``height``,
    ``length``, ``density``, ``runs``, ``seconds``) as a dict.
    """
    keywords = _given(time_limit=time_limit, max_runs=max_runs, level=level, seed=seed,
                      threads=threads, resolution=resolution, precision=precision,
                      cutter_diameter=cutter_diameter, cutter_type=cutter_type,
                      rotation_center=rotation_center, spacing=spacing, margin=margin,
                      rotation_step=rotation_step, mirror=mirror, improve=improve)
    layout, messages = _varnest.strip(instance, keywords, progress)
    _warn(messages)
    return layout


class Validation:
    """The verdict of ``validate``: true when the layout is valid.

    ``faults`` has one line per fault (empty for a valid layout), ``warnings``
    the faults of the problem's parts that leave a layout valid, and
    ``summary`` the closing line of ``varnest validate``.
    """

    __slots__ = ("faults", "warnings", "summary")

    def __init__(self, faults, warnings_, summary):
        self.faults = faults
        self.warnings = warnings_
        self.summary = summary

    @property
    def valid(self):
        return not self.faults

    def __bool__(self):
        return self.valid

    def __repr__(self):
        return f"<Validation {self.summary!r}>"


def validate(problem, layout):
    """Checks a layout against its problem, as ``varnest validate`` does.

    Both are dicts or paths. The check is independent of the engine: pieces
    that overlap, reach outside their sheet or cover a defect, gaps below the
    run's spacing, margin or cutter, and whether the layout belongs to the
    problem (indices, ids, shapes, angles, mirroring). Returns a
    ``Validation``.
    """
    return Validation(*_varnest.validate(problem, layout))


def demo_problem():
    """The built-in demonstration problem (one sheet with two round defects
    and 80 parts), as ``varnest demo-problem`` prints it."""
    return _varnest.demo_problem()


def flatten(shape, max_angle=5.0):
    """The outline of a shape as a list of (x, y) points, for drawing.

    ``shape`` is anything holding a ``"polygon"`` or a ``"circle"`` in the
    problem or layout format: a stock or part entry, a hole, a placed piece.
    Arcs and circles become chords of at most ``max_angle`` degrees. The
    ring is not closed (the last point is not the first again).
    """
    if "circle" in shape:
        circle = shape["circle"]
        cx, cy, r = circle["center"]["x"], circle["center"]["y"], circle["radius"]
        count = max(8, math.ceil(360.0 / max_angle))
        return [(cx + r * math.cos(2 * math.pi * k / count),
                 cy + r * math.sin(2 * math.pi * k / count)) for k in range(count)]
    polygon = shape["polygon"]
    vertices = [(v["x"], v["y"]) for v in polygon["vertices"]]
    arcs = {arc["edge"]: arc for arc in polygon.get("arcs", [])}
    points = []
    for edge, (x0, y0) in enumerate(vertices):
        points.append((x0, y0))
        arc = arcs.get(edge)
        if arc is None:
            continue
        x1, y1 = vertices[(edge + 1) % len(vertices)]
        cx, cy = arc["center"]["x"], arc["center"]["y"]
        clockwise = arc.get("clockwise", False)
        radius = math.hypot(x0 - cx, y0 - cy)
        start = math.atan2(y0 - cy, x0 - cx)
        sweep = math.atan2(y1 - cy, x1 - cx) - start
        # The arc runs from start to end in its direction; equal ends make a
        # full turn.
        if clockwise:
            sweep = sweep % (-2 * math.pi) or -2 * math.pi
        else:
            sweep = sweep % (2 * math.pi) or 2 * math.pi
        count = max(1, math.ceil(abs(math.degrees(sweep)) / max_angle))
        for k in range(1, count):
            angle = start + sweep * k / count
            points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points
