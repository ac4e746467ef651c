import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { shownTutorial, tutorialsFor } from "./tutorialLists";

const publicDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../../public");
const minutes = (duration: string) => duration.match(/\d+/)?.[0];

describe("the guide lists", () => {
  const en = tutorialsFor("en");
  const zh = tutorialsFor("zh");

  it("share ids, order, step ids, durations in minutes and illustrations", () => {
    const skeleton = (list: typeof en) =>
      list.map((entry) => ({
        id: entry.id,
        minutes: minutes(entry.duration),
        steps: entry.steps.map((step) => [step.id, step.image, step.checks.length]),
      }));
    expect(skeleton(zh)).toEqual(skeleton(en));
    expect(en.map((entry) => entry.id)).toEqual([
      "reference-image",
      "external-glb",
      "import-and-tune",
      "troubleshooting",
    ]);
  });

  it("name eight distinct illustrations that ship with the page", () => {
    const images = en.flatMap((entry) => entry.steps.map((step) => step.image));
    expect(new Set(images).size).toBe(8);
    for (const image of images) expect(existsSync(path.join(publicDir, image)), image).toBe(true);
  });

  it("show the first guide for an id no guide has", () => {
    expect(shownTutorial(en, "troubleshooting").id).toBe("troubleshooting");
    expect(shownTutorial(en, "nope").id).toBe("reference-image");
    expect(shownTutorial(zh, null).id).toBe("reference-image");
  });
});
