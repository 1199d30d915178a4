// Exits 0 when DIR, a node_modules tree made by npm, holds exactly the packages LIST names (the
// format of packages-npm.txt), each at its version and with its integrity; otherwise prints the
// first difference and exits 1. Usage: node npm-tree-check.js LIST DIR
"use strict";
const fs = require("fs");
const path = require("path");

const [list, dir] = process.argv.slice(2);

function differs(message) {
    console.log("npm packages: " + message);
    process.exit(1);
}

function readJson(file) {
    try {
        return JSON.parse(fs.readFileSync(file, "utf8"));
    } catch (error) {
        return null;
    }
}

const wanted = new Map();
for (const line of fs.readFileSync(list, "utf8").split("\n")) {
    const [pinned, integrity] = line.trim().split(/\s+/);
    if (!pinned || pinned.startsWith("#")) continue;
    const at = pinned.lastIndexOf("@");  // a scoped name starts with "@" too
    wanted.set(pinned.slice(0, at), {version: pinned.slice(at + 1), integrity});
}

// npm keeps what it installed, with each tarball's integrity, in the tree's hidden lockfile
const lock = readJson(path.join(dir, ".package-lock.json"));
const installed = lock && lock.packages ? lock.packages : {};
for (const [where, entry] of Object.entries(installed)) {
    const name = where.slice(where.lastIndexOf("node_modules/") + "node_modules/".length);
    const want = wanted.get(name);
    if (!want) differs(name + " is installed but not listed");
    if (entry.version !== want.version || entry.integrity !== want.integrity)
        differs(name + " is " + entry.version + " " + entry.integrity + ", listed " + want.version + " " +
                want.integrity);
}
for (const [name, want] of wanted) {
    const manifest = readJson(path.join(dir, name, "package.json"));
    if (!installed["node_modules/" + name] || !manifest) differs(name + "@" + want.version + " is not installed");
    if (manifest.version !== want.version) differs(name + " in " + dir + " is " + manifest.version);
}
