"""The page's server as `make web` and `bootstrap.sh web` run it, and the page opened without one.

A port another program holds is refused in one line, before any address is printed (the address
would be the other program's); a free one is served and Ctrl-C ends the server quietly. Opened
as a file, the page says that it must be served instead of showing a dark canvas."""

import os
import signal
import socket
import subprocess
import time
import urllib.request

from selenium.webdriver.common.by import By

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SERVE = os.path.join(TOP, "scripts", "web", "serve-page.sh")
BOOTSTRAP = os.path.join(TOP, "scripts", "setup", "bootstrap.sh")


def _held_port():
    """A socket listening on a port of 127.0.0.1 the system chose, as another server would."""
    holder = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    holder.bind(("127.0.0.1", 0))
    holder.listen()
    return holder, holder.getsockname()[1]


def test_a_busy_port_is_refused_in_one_line(web_build):
    holder, port = _held_port()
    with holder:
        for command in (["sh", SERVE, os.path.join(web_build, "page"), str(port)],
                        ["sh", SERVE, "--check", str(port)],
                        ["sh", BOOTSTRAP, "web", str(port)]):
            done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=120)
            said = done.stdout.decode(errors="replace").splitlines()
            assert done.returncode == 1, "%s: status %d, %r" % (command, done.returncode, said)
            assert len(said) == 1, "%s said %r" % (command, said)
            assert "port %d" % port in said[0] and "in use" in said[0], said
            assert "http://" not in said[0], "an address printed for another program's port: %r" % said


def test_a_bad_port_is_refused(web_build):
    for port in ("http", "-1", "65536", "080"):
        done = subprocess.run(["sh", SERVE, os.path.join(web_build, "page"), port], stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=30)
        said = done.stdout.decode(errors="replace").splitlines()
        assert done.returncode == 2 and len(said) == 1 and "port" in said[0], (port, done.returncode, said)


def test_a_free_port_serves_the_page_until_ctrl_c(web_build):
    server = subprocess.Popen(["sh", SERVE, os.path.join(web_build, "page"), "0"], stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        first = server.stdout.readline().decode()
        assert first.startswith("the page: http://127.0.0.1:"), first
        address = first.split()[2]
        with urllib.request.urlopen(address, timeout=10) as reply:
            assert b'<canvas id="canvas"' in reply.read()
        with urllib.request.urlopen(address + "gaveron.wasm", timeout=10) as reply:
            assert reply.headers["Content-Type"] == "application/wasm"
        server.send_signal(signal.SIGINT)  # the shell exec'd the server: this is the person's Ctrl-C
        assert server.wait(timeout=10) == 0
        errors = server.stderr.read().decode(errors="replace")
        assert "Traceback" not in errors, errors
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()
        server.stdout.close()
        server.stderr.close()


def test_a_page_opened_as_a_file_says_it_must_be_served(page, web_build):
    notice = lambda: page.driver.find_element(By.ID, "not-served")  # noqa: E731
    page.open()
    assert not notice().is_displayed(), "the notice shows on a served page"
    page.driver.get("file://" + os.path.join(web_build, "page", "index.html"))
    deadline = time.monotonic() + 10
    while not notice().is_displayed() and time.monotonic() < deadline:
        time.sleep(0.05)
    assert notice().is_displayed(), "a page opened as a file says nothing"
    text = " ".join(notice().text.split())
    assert "runs only when a web server serves it" in text and "bootstrap.sh web" in text, text
