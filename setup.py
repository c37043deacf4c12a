"""Builds the zenka Python module with CMake for pip (see pyproject.toml).

The extension and the two library files it needs go into the package folder;
the extension finds the libraries beside itself ($ORIGIN), so the installed
package works wherever pip puts it. The version is the project's, read from the
top CMakeLists.txt.

ZENKA_CMAKE_BUILD_DIR=<folder> uses a folder that CMake has already configured
(for the project's own tests) instead of configuring one under build-python/.
"""
import os
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))
BUILD_BASE = "build-python"  # not build/, which is the project's CMake folder


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        m = re.search(r"project\(\s*zenka\s+VERSION\s+([0-9][0-9.]*)", f.read())
    if not m:
        raise SystemExit("setup.py: no project(zenka VERSION ...) in CMakeLists.txt")
    return m.group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.environ.get("ZENKA_CMAKE_BUILD_DIR")
        if build:
            build = os.path.abspath(build)
        else:
            build = os.path.join(ROOT, BUILD_BASE, "cmake")
            subprocess.check_call([
                "cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                "-DBUILD_TESTING=OFF", "-DZENKA_BENCH=OFF",
                "-DPython3_EXECUTABLE=" + sys.executable])
        subprocess.check_call(["cmake", "--build", build, "-j", os.environ.get("ZENKA_JOBS", "2"),
                               "--target", "zenka_python"])
        built = os.path.join(build, "python", "zenka")
        suffix = sysconfig.get_config_var("EXT_SUFFIX")
        module = os.path.join(built, "_zenka" + suffix)
        if not os.path.exists(module):
            raise SystemExit("setup.py: %s was not built (is the build for %s?)"
                             % (module, sys.executable))
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(module, target)
        # The libraries it loads, and the type stub written from the headers.
        files = open(os.path.join(built, "_libraries.txt")).read().split()
        files.append(os.path.join(built, "__init__.pyi"))
        for f in files:
            shutil.copyfile(f, os.path.join(os.path.dirname(target), os.path.basename(f)))


os.makedirs(os.path.join(ROOT, BUILD_BASE), exist_ok=True)
setup(
    version=project_version(),
    packages=["zenka"],
    package_dir={"zenka": "python/zenka"},
    package_data={"zenka": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("zenka._zenka", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": BUILD_BASE}, "egg_info": {"egg_base": BUILD_BASE}},
    zip_safe=False,
)
