"""A Python client of the installed package: it must come from the prefix,
carry its licence, and nest and validate a small job."""

import pathlib
import sys

import varnest

prefix = pathlib.Path(sys.argv[1]).resolve()
package = pathlib.Path(varnest.__file__).resolve().parent
assert prefix in package.parents, f"varnest imported from {package}, not from {prefix}"
assert (package / "LICENSE").read_text().startswith("MIT License")

square = {"vertices": [{"x": 0, "y": 0}, {"x": 10, "y": 0}, {"x": 10, "y": 10}, {"x": 0, "y": 10}]}
problem = {
    "stocks": [{"polygon": {"vertices": [{"x": 0, "y": 0}, {"x": 50, "y": 0},
                                         {"x": 50, "y": 20}, {"x": 0, "y": 20}]}}],
    "parts": [{"quantity": 6, "polygon": square}],
}
layout = varnest.nest(problem, threads=1)
verdict = varnest.validate(problem, layout)
assert layout["placed_parts"] == 6 and verdict, verdict.summary
print(f"python: varnest {varnest.__version__} from {package}: {verdict.summary}")
