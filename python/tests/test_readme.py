"""The README's example runs as printed, also where matplotlib is missing."""

import os
import re
import subprocess
import sys

from conftest import SOURCE_DIR


def test_the_readme_example_runs_without_matplotlib(tmp_path):
    readme = (SOURCE_DIR / "README.md").read_text()
    example = re.search(r"^## Python\n.*?^```python\n(.*?)^```$", readme, re.S | re.M).group(1)
    assert len(example.splitlines()) < 30, "the README's example should stay short"
    blocked = "import sys\nsys.modules['matplotlib'] = None\n"
    done = subprocess.run([sys.executable, "-c", blocked + example], cwd=tmp_path,
                          capture_output=True, text=True, env=os.environ, check=False)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("valid: 1 sheet, 16 pieces"), done.stdout
    assert not (tmp_path / "layout.png").exists()
