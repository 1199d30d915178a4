"""The page served from its folder on 127.0.0.1 and opened in headless Chromium (Debian's
chromium and chromium-driver, driven by python3-selenium), for the page's tests.

The server is a thread of the test's own process on a port the system picks; Chromium draws
WebGL2 with SwiftShader, its software rasterizer, in a profile of its own that is removed after.
"""

import base64
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

import harness

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WINDOW_SIZE = (1000, 900)

# The canvas's pixels as packed RGB, read through a 2D canvas (the WebGL one keeps its drawing
# buffer between frames).
_READ_CANVAS_FUNCTION = """
function readCanvas(id) {
const source = document.getElementById(id || 'canvas');
const copy = document.createElement('canvas');
copy.width = source.width;
copy.height = source.height;
const context = copy.getContext('2d');
context.drawImage(source, 0, 0);
const rgba = context.getImageData(0, 0, copy.width, copy.height).data;
const rgb = new Uint8Array(copy.width * copy.height * 3);
for (let i = 0, j = 0; i < rgba.length; i += 4) { rgb[j++] = rgba[i]; rgb[j++] = rgba[i + 1]; rgb[j++] = rgba[i + 2]; }
let text = '';
for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
return [copy.width, copy.height, btoa(text)];
}
"""
_READ_CANVAS = _READ_CANVAS_FUNCTION + "return readCanvas(arguments[0]);"

# Runs a change (the script's first argument, a function's body), then reads the canvas in the
# browser's next animation frame, once what that frame draws is drawn: the frame is asked for
# after what the change queued (an observer's call) has run.
_READ_CANVAS_ON_NEXT_FRAME = _READ_CANVAS_FUNCTION + """
const done = arguments[arguments.length - 1];
new Function(arguments[0])();
Promise.resolve().then(() => requestAnimationFrame(() => done(readCanvas())));
"""


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


class PageSession:
    """`with PageSession(page_dir, artifacts) as page:` serves and opens the page; `page.driver`
    is the WebDriver. Every request the page makes is kept in `requests`."""

    def __init__(self, page_dir, artifacts):
        self.page_dir = page_dir
        self.artifacts = artifacts
        self.requests = []
        self.console = []

    def __enter__(self):
        session = self

        class Handler(_QuietHandler):
            def log_request(self, code="-", size="-"):
                session.requests.append(self.path)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=self.page_dir))
        self.server_thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.server_thread.start()
        self.address = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.profile = tempfile.mkdtemp(prefix="gaveron-chromium-")
        try:
            self.driver = self._start_chromium()
        except Exception:
            self._stop_server()
            raise
        return self

    def __exit__(self, *exc):
        try:
            self.driver.quit()
        finally:
            self._stop_server()

    def _stop_server(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _start_chromium(self):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--no-first-run", "--user-data-dir=" + self.profile,
                         "--window-size=%d,%d" % WINDOW_SIZE):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        return webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER), options=options)

    def open(self, fragment="", timeout=30):
        """Loads the page (with #fragment when given) and waits until its panel is built."""
        # a new load each time: a change of the fragment alone would only tell the open page
        self.driver.get("about:blank")
        self.driver.get(self.address + ("#" + fragment if fragment else ""))
        self.wait_for(lambda: self.driver.execute_script("return document.body.dataset.ready === '1'"), timeout,
                      "the page did not build its panel")

    def wait_for(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise harness.HarnessError("%s in %d s; log: %s" % (what, timeout, self.log_lines()[-10:]))
            time.sleep(0.05)

    def log_lines(self):
        """The lines of the page's log pane."""
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#log > div'), d => d.textContent)")

    def console_lines(self):
        """What the page logged on the console since the last call, message texts only."""
        for entry in self.driver.get_log("browser"):
            self.console.append(entry["message"])
        return self.console

    def wait_for_log(self, text, since, timeout=10):
        """Waits for a log line equal to text after the first `since` lines; returns its index."""
        def found():
            lines = self.log_lines()
            for index in range(since, len(lines)):
                if lines[index] == text:
                    return index + 1
            return None
        return self.wait_for(found, timeout, "no log line %r" % text) - 1

    def control(self, label):
        """The input element labelled so (a check box, a radio button, or a slider by its caption)."""
        element = self.driver.find_element(By.XPATH, "//label[normalize-space(.)=%s]" % _xpath_text(label))
        target = element.get_attribute("for")
        return self.driver.find_element(By.ID, target) if target else element.find_element(By.TAG_NAME, "input")

    def canvas_image(self, name=None, canvas_id="canvas"):
        """The pixels of the canvas (or of the page's canvas of that id) as a harness.Image; saved as
        a PNG screenshot of the page when named."""
        width, height, data = self.driver.execute_script(_READ_CANVAS, canvas_id)
        path = None
        if name:
            path = os.path.join(self.artifacts, name + ".png")
            self.driver.save_screenshot(path)
        return harness.Image(width, height, base64.b64decode(data), path)

    def canvas_image_on_next_frame(self, change):
        """Runs change, a script, in the page and returns the canvas as the next frame leaves it."""
        width, height, data = self.driver.execute_async_script(_READ_CANVAS_ON_NEXT_FRAME, change)
        return harness.Image(width, height, base64.b64decode(data))

    def browser_cpu_seconds(self):
        """The CPU time (user and system) of every process of this session's Chromium so far,
        read from /proc: the browser, its renderer, its GPU process (SwiftShader) and the rest."""
        return _cpu_seconds_of_tree(self.driver.service.process.pid)

    def frames(self, count=3):
        """Waits for this many more animation frames, so what was set shows."""
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; let left = %d;"
            "function step() { if (--left <= 0) done(); else requestAnimationFrame(step); }"
            "requestAnimationFrame(step);" % count)


def _xpath_text(text):
    return "'%s'" % text if "'" not in text else 'concat("%s")' % text.replace('"', '", \'"\', "')


def _cpu_seconds_of_tree(root):
    """User and system CPU seconds of root's descendants (root itself, chromedriver, left out)."""
    parents = {}
    times = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as stat:
                # the command name may hold spaces and parentheses: the fields follow its last ')'
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # gone since listed
        parents[int(name)] = int(fields[1])
        times[int(name)] = int(fields[11]) + int(fields[12])
    def descends(pid):
        while pid in parents and pid != root:
            pid = parents[pid]
        return pid == root
    ticks = sum(t for pid, t in times.items() if pid != root and descends(pid))
    return ticks / os.sysconf("SC_CLK_TCK")
