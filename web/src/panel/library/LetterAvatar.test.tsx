// @vitest-environment jsdom
import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { LetterAvatar, letterAvatarInitial } from "./LetterAvatar";

describe("letterAvatarInitial", () => {
  it.each([
    ["  kestu  ", "K"],
    ["", "P"],
    ["   ", "P"],
    ["é figure", "É"],
    ["😀 smile", "😀"],
    ["𝒶bc", "𝒶"],
    ["小熊", "小"],
  ])("%j gives %j", (name, initial) => {
    expect(letterAvatarInitial(name)).toBe(initial);
  });

  it("draws the initial", () => {
    const { container } = render(<LetterAvatar name="moss" />);
    expect(container.textContent).toBe("M");
  });
});
