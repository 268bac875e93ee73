// Renders one label program with the independent renderer:
//   node render.cjs PROGRAM.zpl OUT.png WIDTH_MM HEIGHT_MM DOTS_PER_MM
"use strict";
const fs = require("node:fs");
const { ready } = require("zpl-renderer-js");

async function main() {
    const [program, out, width, height, dpmm] = process.argv.slice(2);
    const { api } = await ready;
    const png = await api.zplToBase64Async(fs.readFileSync(program, "utf8"), Number(width),
                                           Number(height), Number(dpmm));
    fs.writeFileSync(out, Buffer.from(png, "base64"));
}

main().then(() => process.exit(0), (e) => {
    console.error(String(e));
    process.exit(1);
});
