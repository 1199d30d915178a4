// Validates one glTF or GLB file with Khronos' glTF-Validator and prints its report as JSON.
// Usage: node validate_gltf.js VALIDATOR_PACKAGE_DIR FILE
const fs = require("fs");
const [packageDir, file] = process.argv.slice(2);
const validator = require(packageDir);
validator
    .validateBytes(new Uint8Array(fs.readFileSync(file)), {maxIssues: 0})
    .then((report) => console.log(JSON.stringify(report, null, 1)))
    .catch((error) => {
        console.error(`validate_gltf: ${file}: ${error}`);
        process.exit(1);
    });
