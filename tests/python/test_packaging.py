"""pip install of the source tree into a fresh virtual environment, offline,
with the build tools of the system, and the installed package imported there."""
import os
import re
import subprocess
import sys

import pytest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        return re.search(r"project\(zenka VERSION ([0-9.]+)", f.read()).group(1)


def test_pip_install_into_a_fresh_virtual_environment(tmp_path):
    if subprocess.run([sys.executable, "-c", "import ensurepip, setuptools"]).returncode:
        pytest.skip("needs python3-venv and python3-setuptools")
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True, timeout=300)
    python = str(venv / "bin" / "python")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["PIP_NO_INDEX"] = "1"  # offline: nothing is fetched
    pip = subprocess.run([python, "-m", "pip", "install", "--no-build-isolation", "--no-deps",
                          SOURCE], env=env, capture_output=True, text=True, timeout=1200)
    assert pip.returncode == 0, pip.stdout + pip.stderr

    check = subprocess.run([python, "-c", """if True:
        import os, zenka
        print(zenka.__version__)
        print(os.path.dirname(zenka.__file__))
        print(zenka.Offset.CLOSE_TODAY, zenka.error_text(27))
        stub = open(os.path.join(os.path.dirname(zenka.__file__), "__init__.pyi")).read()
        print("class OrderField(_Record):" in stub, "    CLOSE_TODAY = '3'" in stub,
              "    OrderStatus: str" in stub)
        maps = open("/proc/self/maps").read().split()
        print(sorted({os.path.dirname(p) for p in maps if "libzenka" in p}))
        """], env=env, cwd=str(tmp_path), capture_output=True, text=True, timeout=60)
    assert check.returncode == 0, check.stderr
    version, where, names, stubs, libs = check.stdout.splitlines()
    assert version == project_version()
    assert where.startswith(str(venv))
    assert names == "Offset.CLOSE_TODAY not enough closable position"
    assert stubs == "True True True"  # records and codes for editors
    assert libs == repr([where])  # the libraries beside the extension, not the build's
