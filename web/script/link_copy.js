// A button that copies the link to what the page shows: the address with every setting in its fragment.
import { button } from "./button.js";
import { copyText } from "./clipboard.js";
import { writePendingLink } from "./link.js";
import { logLine, note } from "./log.js";

export function buildLinkCopy() {
  var extras = document.getElementById("extras");
  var fieldset = document.createElement("fieldset");
  fieldset.id = "link";
  var legend = document.createElement("legend");
  legend.textContent = "Link";
  var copy = button("link-copy", "Copy link", "Copy the link to this view", function () {
    writePendingLink();  // the fragment as the settings are now, not as last written
    var address = location.href;
    copyText(address).then(function () { note("link copied: " + address); },
                           function (error) { logLine("link: not copied: " + error.message, true); });
  });
  fieldset.appendChild(legend);
  fieldset.appendChild(copy);
  extras.appendChild(fieldset);
}
