"""What the page's tests share: the native and wasm programs they compare, the page's folder,
and one headless Chromium with the page served on 127.0.0.1 by the test itself.

    pytest-3 -c tests/pytest.ini tests/web/test_page_panel.py --gaveron-mesh build/gaveron-mesh/gaveron-mesh \\
        --web-build build/web/build --node /usr/bin/node ...

CTest passes these options (tests/web/CMakeLists.txt).
"""

import os

import pytest

import page_session


def pytest_addoption(parser):
    group = parser.getgroup("gaveron page")
    group.addoption("--web-build", metavar="DIR", help="the emscripten build folder (page/ and node/ in it)")
    group.addoption("--node", metavar="PATH", help="node, to run the wasm checks")
    group.addoption("--native-digests", metavar="PATH", help="the native program that digests every stream")
    group.addoption("--native-angles", metavar="PATH", help="the native program that prints the C library's trigonometry")
    group.addoption("--order-colours", metavar="PATH", help="the native program that prints render's order colours")


def _path(config, option):
    path = config.getoption(option)
    if not path:
        raise pytest.UsageError("this test needs --%s PATH" % option.replace("_", "-"))
    return os.path.abspath(path)


@pytest.fixture(scope="session")
def web_build(pytestconfig):
    return _path(pytestconfig, "web_build")


@pytest.fixture(scope="session")
def node(pytestconfig):
    return _path(pytestconfig, "node")


@pytest.fixture(scope="session")
def native_digests(pytestconfig):
    return _path(pytestconfig, "native_digests")


@pytest.fixture(scope="session")
def native_angles(pytestconfig):
    return _path(pytestconfig, "native_angles")


@pytest.fixture(scope="session")
def order_colours(pytestconfig):
    return _path(pytestconfig, "order_colours")


@pytest.fixture(scope="module")
def page(web_build, artifacts):
    """The page served from its folder on a free port of 127.0.0.1, open in headless Chromium;
    one for every test of a module, which may rely on what the earlier ones left."""
    with page_session.PageSession(os.path.join(web_build, "page"), artifacts) as session:
        yield session
