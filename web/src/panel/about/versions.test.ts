import { describe, expect, it } from "vitest";
import { compareVersions } from "./versions";

describe("compareVersions", () => {
  it.each([
    ["1.10", "1.9", 1],
    ["1.9", "1.10", -1],
    ["1.2", "1.2.0", 0],
    ["1.2.0.0", "1.2", 0],
    ["0.1.5", "0.1.4", 1],
    ["0.2.0", "0.1.9", 1],
    ["1.2.3-beta", "1.2.3", 0],
    ["1.2.4-beta", "1.2.3", 1],
    ["v2.0", "1.0", -1],
    ["1.rc1", "1.0", 0],
    ["1..3", "1.0.3", 0],
    ["", "0", 0],
    ["010.1", "10.1", 0],
  ])("%s against %s has the sign %s", (a, b, sign) => {
    expect(Math.sign(compareVersions(a, b))).toBe(sign);
  });

  it("answers the first difference itself", () => {
    expect(compareVersions("1.7.2", "1.4.9")).toBe(3);
    expect(compareVersions("1.2", "1.2.5")).toBe(-5);
  });
});
