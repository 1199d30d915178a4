// A button of the page: its id, its text, what a screen reader names it, and what a click does.
export function button(id, text, label, action) {
  var element = document.createElement("button");
  element.type = "button";
  element.id = id;
  element.textContent = text;
  element.setAttribute("aria-label", label);
  element.addEventListener("click", action);
  return element;
}
