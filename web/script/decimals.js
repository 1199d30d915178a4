// Decimals as written, compared exactly: a setting's text judged before any rounding.

// A decimal as written (-?digits, .digits optional) in parts without the zeros that do not
// count, or null; -0 is 0.
export function decimal(text) {
  var match = /^(-?)([0-9]+)(?:\.([0-9]+))?$/.exec(text);
  if (!match) return null;
  var whole = match[2].replace(/^0+(?=[0-9])/, "");
  var fraction = (match[3] || "").replace(/0+$/, "");
  return { negative: match[1] === "-" && (whole !== "0" || fraction !== ""), whole: whole, fraction: fraction };
}

// -1, 0 or 1 as a is below, equal to or above b, exactly, however many digits they have.
export function compareDecimals(a, b) {
  if (a.negative !== b.negative) return a.negative ? -1 : 1;
  var sign = a.negative ? -1 : 1;
  if (a.whole.length !== b.whole.length) return a.whole.length < b.whole.length ? -sign : sign;
  if (a.whole !== b.whole) return a.whole < b.whole ? -sign : sign;
  var length = Math.max(a.fraction.length, b.fraction.length);
  var x = a.fraction.padEnd(length, "0");
  var y = b.fraction.padEnd(length, "0");
  return x === y ? 0 : x < y ? -sign : sign;
}
