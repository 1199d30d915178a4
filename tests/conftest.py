"""What every Python test shares: the programs' paths as CTest passes them, the primitives as
gaveron-mesh lists them, a directory for what a test leaves to look at, and the viewer.

    pytest-3 -c tests/pytest.ini tests/e2e/test_window.py \\
        --gaveron build/app/gaveron --gaveron-mesh build/gaveron-mesh/gaveron-mesh

CTest runs each test file so (tests/CMakeLists.txt, gaveron_pytest), one CTest test a file.
pytest learns these options from this file, which it finds from the test files named: name
them first, or give the options as --gaveron=PATH, or pytest takes PATH for a test file.
"""

import os

import catalog
import harness
import pytest


def pytest_addoption(parser):
    group = parser.getgroup("gaveron")
    group.addoption("--gaveron", metavar="PATH", help="the viewer to test")
    group.addoption("--gaveron-mesh", metavar="PATH", help="the gaveron-mesh to test, and to list the primitives")
    group.addoption("--artifacts", metavar="DIR", help="where screenshots and kept files go (default: a temporary one)")
    group.addoption("--soak-seconds", metavar="N", type=float, default=60, help="how long the soak runs (60)")
    group.addoption("--soak-seed", metavar="S", type=int, default=None, help="the soak's seed, to replay a run")


def _program(config, option):
    path = config.getoption(option)
    if not path:
        raise pytest.UsageError("this test needs --%s PATH" % option.replace("_", "-"))
    if not os.access(path, os.X_OK):
        raise pytest.UsageError("--%s %s is not an executable" % (option.replace("_", "-"), path))
    return os.path.abspath(path)


def _primitives(config):
    return catalog.read(_program(config, "gaveron_mesh"))


def pytest_generate_tests(metafunc):
    """A test that takes `primitive` runs once for each one gaveron-mesh lists, named by it."""
    if "primitive" in metafunc.fixturenames:
        primitives = _primitives(metafunc.config)
        metafunc.parametrize("primitive", primitives, ids=primitives.names)


@pytest.fixture(scope="session")
def gaveron(pytestconfig):
    """Path of the viewer."""
    return _program(pytestconfig, "gaveron")


@pytest.fixture(scope="session")
def gaveron_mesh(pytestconfig):
    """Path of gaveron-mesh."""
    return _program(pytestconfig, "gaveron_mesh")


@pytest.fixture(scope="session")
def primitives(pytestconfig):
    """The catalog.Catalog of the primitives, as gaveron-mesh lists them."""
    return _primitives(pytestconfig)


@pytest.fixture(scope="session")
def artifacts(pytestconfig, tmp_path_factory):
    """Directory for screenshots and whatever a failing test keeps (created)."""
    path = pytestconfig.getoption("artifacts")
    if not path:
        return str(tmp_path_factory.mktemp("artifacts"))
    os.makedirs(path, exist_ok=True)
    return os.path.abspath(path)


@pytest.fixture(scope="module")
def app(gaveron, primitives, artifacts):
    """One viewer on its own Xvfb for every test of a module.

    The tests of a module run in order on this one viewer, and each may rely on the state the
    earlier ones left (each says what it leaves); a module ends with the test that closes it.
    """
    with harness.Gaveron(gaveron, primitives, artifacts=artifacts) as viewer:
        print("gaveron on display %s, screenshots in %s" % (viewer.display, viewer.artifacts), flush=True)
        yield viewer
