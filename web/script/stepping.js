// Stepping a class can follow: the step-through's triangle by one (buttons, arrow keys), typed in
// a number box, or played at a chosen speed; the colouring and the step in the link.
import { button } from "./button.js";
import { compareDecimals, decimal } from "./decimals.js";
import { updateLink } from "./link.js";
import { onStepChange, setStep, stepShown } from "./step_through.js";

var kFirstSpeed = 10;  // triangles a second
var kMostSpeed = 10000;
var kFramesASecond = 60;  // the most steps a second a player asks for

var controls = {};
var playing = null;  // {from, at, last, timer} while playing

export function buildStepping() {
  var fieldset = document.getElementById("step-through");
  var byOne = document.createElement("div");
  byOne.className = "stepping";
  var number = document.createElement("input");
  number.type = "number";
  number.id = "step-number";
  number.min = "0";
  number.step = "1";
  number.setAttribute("aria-label", "Triangles shown");
  number.addEventListener("input", function () {
    var typed = decimal(number.value);
    if (typed && !typed.negative && typed.fraction === "") setStep(Number(number.value));
  });
  byOne.appendChild(button("step-back", "\u2212", "One triangle fewer", function () { stepBy(-1); }));
  byOne.appendChild(number);
  byOne.appendChild(button("step-on", "+", "One triangle more", function () { stepBy(1); }));
  var player = document.createElement("div");
  player.className = "stepping";
  var play = button("step-play", "Play", "Play: one triangle more at each tick", togglePlay);
  var speed = document.createElement("input");
  speed.type = "number";
  speed.id = "step-speed";
  speed.min = "1";
  speed.max = String(kMostSpeed);
  speed.step = "1";
  speed.value = String(kFirstSpeed);
  speed.setAttribute("aria-label", "Speed, in triangles a second");
  speed.addEventListener("input", function () { if (playing) restartFromHere(); });
  var unit = document.createElement("span");
  unit.textContent = "/ s";
  unit.setAttribute("aria-hidden", "true");
  player.appendChild(play);
  player.appendChild(speed);
  player.appendChild(unit);
  fieldset.appendChild(byOne);
  fieldset.appendChild(player);
  // the arrow keys step by one on the buttons; the slider and the boxes take them as their own
  fieldset.addEventListener("keydown", function (event) {
    if (event.target.tagName !== "BUTTON") return;
    var direction = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1 }[event.key];
    if (!direction) return;
    event.preventDefault();
    stepBy(direction);
  });
  controls = { number: number, play: play, speed: speed };
  onStepChange(showStep);
  var step = stepShown();
  showStep(step.shown, step.count);
}

var lastShown = null;

function showStep(shown, count) {
  controls.number.max = String(count);
  if (controls.number.value !== String(shown)) controls.number.value = String(shown);
  // the fragment follows the step; it is written at most every 250 ms however fast it plays
  if (lastShown !== null && lastShown !== shown) updateLink();
  lastShown = shown;
}

function stepBy(direction) {
  var step = stepShown();
  setStep(Math.max(0, Math.min(step.count, step.shown + direction)));
}

function speed() {
  var value = Number(controls.speed.value);
  return value >= 1 ? Math.min(value, kMostSpeed) : kFirstSpeed;
}

function togglePlay() {
  if (playing) pause(); else play();
}

// From the step shown on, or from none once every triangle shows.
function play() {
  var step = stepShown();
  if (step.count === 0) return;
  if (step.shown >= step.count) setStep(0);
  playing = { timer: null };
  restartFromHere();
  controls.play.textContent = "Pause";
  controls.play.setAttribute("aria-label", "Pause");
  controls.play.setAttribute("aria-pressed", "true");
  tick();
}

function pause() {
  if (!playing) return;
  clearTimeout(playing.timer);
  playing = null;
  controls.play.textContent = "Play";
  controls.play.setAttribute("aria-label", "Play: one triangle more at each tick");
  controls.play.setAttribute("aria-pressed", "false");
}

function restartFromHere() {
  var shown = stepShown().shown;
  playing.from = shown;
  playing.last = shown;
  playing.at = performance.now();
}

// The step the time since play says, by the clock, so a slow tick makes no slow play.
function tick() {
  var step = stepShown();
  if (step.shown !== playing.last) restartFromHere();  // moved meanwhile: on from there
  var target = playing.from + Math.floor((performance.now() - playing.at) * speed() / 1000);
  if (target >= step.count) {
    setStep(step.count);
    pause();
    return;
  }
  if (target !== step.shown) setStep(target);
  playing.last = target;
  playing.timer = setTimeout(tick, Math.min(1000, Math.max(1000 / kFramesASecond, 1000 / speed())));
}

// The settings the link holds of the step-through: the colouring, then the step, after the
// panel's, so that the step is judged against the triangles of the link's shape and counts.
export function steppingLinkSettings() {
  var select = document.getElementById("colouring");
  select.addEventListener("change", updateLink);
  function names() {
    return Array.from(select.options, function (option) { return option.textContent; });
  }
  var colouring = {
    key: "colouring",
    label: "Colouring",
    first: names()[0],
    read: function () { return select.options[select.selectedIndex].textContent; },
    parse: function (text) { return names().indexOf(text) >= 0 ? text : null; },
    write: function (name) {
      select.selectedIndex = names().indexOf(name);
      select.dispatchEvent(new Event("change"));
    },
    same: function (a, b) { return a === b; },
  };
  var step = {
    key: "step",
    label: "Triangles",
    first: "all",
    read: function () {
      var shown = stepShown();
      return shown.shown === shown.count ? "all" : String(shown.shown);
    },
    // "all", or a count of triangles as written, at most the surface's
    parse: function (text) {
      if (text === "all") return text;
      var written = decimal(text);
      var count = decimal(String(stepShown().count));
      if (!written || written.negative || written.fraction !== "" || compareDecimals(written, count) > 0) return null;
      return Number(text);
    },
    write: function (value) { setStep(value === "all" ? stepShown().count : value); },
    same: function (a, b) { return String(a) === String(b); },
  };
  return [colouring, step];
}
