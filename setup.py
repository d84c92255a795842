"""Builds the extension varnest._varnest with the project's CMake build, so
that pip installs exactly what `cmake --install` does. The metadata lives in
pyproject.toml; the version is the CMake project's."""

import pathlib
import re
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def cmake_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(Varnest VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        package_dir = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run([
            "cmake", "-S", str(ROOT), "-B", str(build_dir), "-G", "Ninja",
            "-DCMAKE_BUILD_TYPE=Release",
            "-DVARNEST_BUILD_PYTHON=ON", "-DVARNEST_BUILD_TESTS=OFF",
            "-DVARNEST_BUILD_BENCHMARKS=OFF", "-DVARNEST_BUILD_CLI=OFF",
            "-DVARNEST_BUILD_DEMO=OFF",
            f"-DPython_EXECUTABLE={sys.executable}",
            f"-DVARNEST_PYTHON_PACKAGE_DIR={package_dir}",
        ], check=True)
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "varnest_python"],
                       check=True)


setup(
    version=cmake_version(),
    ext_modules=[Extension("varnest._varnest", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
