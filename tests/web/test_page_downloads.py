"""The page's downloads: a file in each format of the export library's table, of the shown
primitive, byte for byte what the format's command `gaveron-mesh COMMAND SHAPE X Y` writes, with
`--normals` where the command takes it while "Show Normal" is on; a package (3MF, a zip archive)
holds the command's parts in its order, each byte for byte (3D/3dmodel.model among them), in an
archive of the page's own zip library; the PNG is the canvas's picture.
The page lists its formats with the command of each (`Module.downloadFormats`). The files come
through the download buttons into a folder Chromium is told to save to, and, for a table of
settings, as the Blob the page makes for the button."""

import base64
import functools
import io
import os
import struct
import subprocess
import time
import urllib.parse
import zipfile

import pytest
from selenium.webdriver.common.by import By


# note: the panel's ends (3 and 60, where a cap's last sector closes), the cone's apex with its
# zero normal (glTF's replaced one), rows with Show Normal and with it off, and rotation and scale,
# which the files do not hold (they are in the model's space, as gaveron-mesh's are).
SETTINGS = [
    {"shape": "cube"},
    {"shape": "cube", "segmentsx": "3", "segmentsy": "60", "show-normal": "1"},
    {"shape": "cylinder", "segmentsx": "31", "segmentsy": "7", "show-normal": "1"},
    {"shape": "cone", "segmentsx": "60", "segmentsy": "3"},
    {"shape": "cone", "segmentsx": "5", "segmentsy": "4", "show-normal": "1", "rotatey": "45", "scale": "1.5"},
    {"shape": "sphere", "segmentsx": "37", "segmentsy": "59", "show-normal": "1"},
    {"shape": "torus", "segmentsx": "60", "segmentsy": "60", "wire": "1", "smooth": "1"},
    {"shape": "torus", "segmentsx": "5", "segmentsy": "7", "show-normal": "1", "fill": "0"},
]

_BLOB = """
const done = arguments[arguments.length - 1];
Module.downloadFile(arguments[0]).then(file => file.blob.arrayBuffer().then(buffer => {
  const bytes = new Uint8Array(buffer);
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  done([file.name, file.blob.type, btoa(text)]);
}), error => done(['', '', error.message]));
"""

# The PNG's pixels against the canvas's, through a 2D canvas each: how many differ, and the size.
_PNG_AGAINST_CANVAS = """
const done = arguments[arguments.length - 1];
function pixels(source, width, height) {
  const copy = document.createElement('canvas');
  copy.width = width;
  copy.height = height;
  const context = copy.getContext('2d');
  context.drawImage(source, 0, 0);
  return context.getImageData(0, 0, width, height).data;
}
const canvas = document.getElementById('canvas');
const shown = pixels(canvas, canvas.width, canvas.height);
Module.downloadFile('png').then(file => createImageBitmap(file.blob)).then(picture => {
  const read = pixels(picture, picture.width, picture.height);
  let differ = 0;
  for (let i = 0; i < read.length && picture.width === canvas.width; i += 4)
    if (read[i] !== shown[i] || read[i + 1] !== shown[i + 1] || read[i + 2] !== shown[i + 2]) ++differ;
  done([picture.width, picture.height, differ]);
}, error => done([0, 0, error.message]));
"""


def _formats(page):
    """The page's formats, {extension: command}, in the order of its buttons."""
    formats = page.driver.execute_script("return Module.downloadFormats.map(f => [f.extension, f.command]);")
    assert formats, "the page lists no format"
    return dict(formats)


def _media_types(page):
    return page.driver.execute_script("return Module.downloadFormats.map(f => [f.extension, f.mediaType]);")


@functools.lru_cache(maxsize=None)
def _takes_normal_lines(gaveron_mesh, command):
    help_text = subprocess.run([gaveron_mesh, command, "--help"], stdout=subprocess.PIPE, check=True, text=True).stdout
    return "--normals" in help_text.split()


def _expected(gaveron_mesh, command, setting):
    words = [gaveron_mesh, command, setting["shape"], setting.get("segmentsx", "10"), setting.get("segmentsy", "10")]
    if setting.get("show-normal") == "1" and _takes_normal_lines(gaveron_mesh, command):
        words.append("--normals")
    return subprocess.run(words + ["-o", "-"], stdout=subprocess.PIPE, check=True).stdout


def _difference(got, expected):
    """None when the page's file is the command's: the same bytes, or for a zip archive the same
    parts in the same order, each the same bytes; else what differs."""
    if expected[:4] != b"PK\x03\x04":
        return None if got == expected else _first_difference(got, expected)
    theirs, ours = zipfile.ZipFile(io.BytesIO(expected)), zipfile.ZipFile(io.BytesIO(got))
    if ours.namelist() != theirs.namelist():
        return "parts %s, gaveron-mesh wrote %s" % (ours.namelist(), theirs.namelist())
    for part in theirs.namelist():
        if ours.read(part) != theirs.read(part):
            return "part %s: %s" % (part, _first_difference(ours.read(part), theirs.read(part)))
    return None


def _first_difference(got, expected):
    for index, (a, b) in enumerate(zip(got, expected)):
        if a != b:
            return "byte %d is %#04x, gaveron-mesh wrote %#04x" % (index, a, b)
    return "%d bytes, gaveron-mesh wrote %d" % (len(got), len(expected))


def _name(setting):
    return "gaveron-%s-%sx%s" % (setting["shape"], setting.get("segmentsx", "10"), setting.get("segmentsy", "10"))


@pytest.mark.parametrize("setting", SETTINGS, ids=lambda s: "-".join(v for v in s.values()))
def test_each_file_is_the_commands_bytes(page, gaveron_mesh, setting):
    page.open(urllib.parse.urlencode(setting))
    for extension, command in _formats(page).items():
        name, media_type, data = page.driver.execute_async_script(_BLOB, extension)
        assert name == _name(setting) + "." + extension, data
        got = base64.b64decode(data)
        expected = _expected(gaveron_mesh, command, setting)
        assert media_type == dict(_media_types(page))[extension]
        assert _difference(got, expected) is None, "%s of %s: %s" % (extension, setting, _difference(got, expected))


def test_the_png_is_the_canvas_picture(page):
    page.open(urllib.parse.urlencode({"shape": "sphere", "wire": "1", "show-normal": "1", "rotatex": "30"}))
    page.frames()
    width, height, differ = page.driver.execute_async_script(_PNG_AGAINST_CANVAS)
    assert (width, height, differ) == (640, 580, 0)


def _wait_for_file(path, timeout=20):
    deadline = time.monotonic() + timeout
    while not os.path.exists(path) or os.path.exists(path + ".crdownload"):
        if time.monotonic() > deadline:
            raise AssertionError("no %s in %d s; the folder has %s" % (path, timeout, os.listdir(os.path.dirname(path))))
        time.sleep(0.05)
    with open(path, "rb") as saved:
        return saved.read()


def test_the_buttons_save_the_files(page, gaveron_mesh, tmp_path):
    setting = {"shape": "torus", "segmentsx": "12", "segmentsy": "9", "show-normal": "1"}
    page.open(urllib.parse.urlencode(setting))
    page.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(tmp_path)})
    formats = _formats(page)
    for extension in list(formats) + ["png"]:
        since = len(page.log_lines())
        page.driver.find_element(By.ID, "download-" + extension).click()
        saved = _wait_for_file(str(tmp_path / (_name(setting) + "." + extension)))
        page.wait_for_log("download: %s.%s, %d bytes" % (_name(setting), extension, len(saved)), since)
        if extension == "png":
            # the signature, then IHDR: the canvas's 640 by 580, 8 bits a channel
            assert saved[:8] == b"\x89PNG\r\n\x1a\n"
            assert saved[12:16] == b"IHDR" and struct.unpack(">II", saved[16:24]) == (640, 580)
        else:
            expected = _expected(gaveron_mesh, formats[extension], setting)
            assert _difference(saved, expected) is None, "%s: %s" % (extension, _difference(saved, expected))
    assert sorted(os.listdir(tmp_path)) == sorted(_name(setting) + "." + e for e in list(formats) + ["png"])
