// The link: every setting in the address's fragment, written as they move and read when a link is opened.
import { note } from "./log.js";

// {key, label, first, read(), parse(text), write(value), same(a, b)} in the fragment's order
var linkSettings = [];
var applying = false;

// Chromium drops address changes past about 200 in 10 s: the fragment is written at most once
// in this many ms, and once more after the last change.
var kLinkInterval = 250;
var linkWrittenAt = -Infinity;
var linkTimer = null;

// The settings the fragment holds from now on, in its order.
export function linkTo(settings) {
  linkSettings = settings;
}

function writeLink() {
  linkWrittenAt = performance.now();
  var words = linkSettings.map(function (setting) {
    return setting.key + "=" + encodeURIComponent(setting.read());
  });
  var fragment = "#" + words.join("&");
  if (location.hash !== fragment) history.replaceState(null, "", fragment);
}

// a setting changed: the fragment follows
export function updateLink() {
  if (applying || linkTimer !== null) return;  // a write to come takes this change along
  var wait = linkWrittenAt + kLinkInterval - performance.now();
  if (wait <= 0) {
    writeLink();
    return;
  }
  linkTimer = setTimeout(function () {
    linkTimer = null;
    writeLink();
  }, wait);
}

// before the page goes (a reload, a link followed): the change not yet written
export function writePendingLink() {
  if (linkTimer === null) return;
  clearTimeout(linkTimer);
  linkTimer = null;
  writeLink();
}

// A word of the link as a log line quotes it: a long one cut short, with its length.
var kQuotedMost = 40;
function quoted(text) {
  if (text.length <= kQuotedMost) return "'" + text + "'";
  return "'" + text.slice(0, kQuotedMost) + "\u2026' (" + text.length + " characters)";
}

// The keys a link names that no setting has are listed up to this many, the rest counted:
// a line is worth reading, and a long link opens at once.
var kUnknownKeysNamed = 20;

// A part of the fragment, percent-decoded; null when it does not decode.
function decoded(text) {
  try {
    return decodeURIComponent(text);
  } catch (error) {
    return null;
  }
}

// Sets the panel from the fragment; a setting missing keeps its value, and so does one whose
// value is out of range or unreadable, with a line in the log. An empty fragment sets nothing,
// and the address is written again from the panel.
export function applyLink() {
  var fragment = location.hash.replace(/^#/, "");
  var given = new Map();  // by key as decoded; the last of a key given twice
  fragment.split("&").forEach(function (word) {
    if (!word) return;
    var equals = word.indexOf("=");
    var rawKey = equals < 0 ? word : word.slice(0, equals);
    var raw = equals < 0 ? "" : word.slice(equals + 1);
    var key = decoded(rawKey);
    given.set(key === null ? rawKey : key, { raw: raw, text: decoded(raw) });
  });
  applying = true;
  var known = new Set(linkSettings.map(function (setting) { return setting.key; }));
  var unknown = [];
  given.forEach(function (value, key) {
    if (!known.has(key)) unknown.push(key);
  });
  unknown.slice(0, kUnknownKeysNamed).forEach(function (key) {
    note("link: no setting " + quoted(key) + "; left out");
  });
  if (unknown.length > kUnknownKeysNamed) {
    note("link: " + (unknown.length - kUnknownKeysNamed) + " more keys name no setting; left out");
  }
  linkSettings.forEach(function (setting) {
    if (!given.has(setting.key)) return;
    var text = given.get(setting.key).text;
    var value = text === null ? null : setting.parse(text);
    if (value === null) {
      var kept = setting.read();
      note("link: " + setting.label + " cannot be " + quoted(text === null ? given.get(setting.key).raw : text) +
           "; it keeps its " + (setting.same(kept, setting.first) ? "first value, " + setting.first
                                                                    : "value, " + kept));
      return;
    }
    if (!setting.same(value, setting.read())) setting.write(value);
  });
  applying = false;
  if (linkTimer !== null) clearTimeout(linkTimer);
  linkTimer = null;
  writeLink();
}
