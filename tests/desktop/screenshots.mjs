// Screenshots of the whole X screen (ImageMagick's import) as raw RGB, read pixel by pixel.
import fs from "node:fs";
import path from "node:path";
import { assert, run } from "./support.mjs";

/**
 * Takes a screenshot into the file: {file, width, height, pixel(x, y), differingFraction(rect,
 * color)}, where color defaults to background (what shows through transparent pixels).
 */
export async function takeScreenshot(file, { width, height }, env, background) {
  await run("import", ["-window", "root", "-depth", "8", `rgb:${file}`], env);
  const data = fs.readFileSync(file);
  assert(data.length === width * height * 3, `the screenshot ${file} is not ${width}x${height}`);
  const pixel = (x, y) => {
    const at = (Math.round(y) * width + Math.round(x)) * 3;
    return [data[at], data[at + 1], data[at + 2]];
  };
  return {
    file,
    width,
    height,
    pixel,
    /** Fraction of the rectangle's pixels that differ clearly (over 8 %) from the colour. */
    differingFraction({ x, y, width: w, height: h }, color = background) {
      let differing = 0;
      let all = 0;
      for (let row = Math.round(y); row < Math.round(y + h); row++) {
        for (let col = Math.round(x); col < Math.round(x + w); col++) {
          const p = pixel(col, row);
          const distance = Math.max(...p.map((v, i) => Math.abs(v - color[i])));
          if (distance > 20) differing++;
          all++;
        }
      }
      return all === 0 ? 0 : differing / all;
    },
  };
}

/** Turns the raw screenshots kept in the folder into PNG files to look at. */
export async function keepScreenshots(folder, { width, height }, env) {
  for (const file of fs.readdirSync(folder).filter((f) => f.endsWith(".rgb"))) {
    const raw = path.join(folder, file);
    await run("convert", ["-size", `${width}x${height}`, "-depth", "8", `rgb:${raw}`, raw.replace(/\.rgb$/, ".png")], env).catch(
      () => undefined,
    );
    fs.rmSync(raw);
  }
}
