// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import {
  TUTORIAL_PROGRESS_KEY,
  markTutorialComplete,
  markTutorialOpened,
  readTutorialProgress,
  writeTutorialProgress,
} from "./tutorialProgress";

const stored = () => JSON.parse(localStorage.getItem(TUTORIAL_PROGRESS_KEY) ?? "null");

beforeEach(() => localStorage.clear());

describe("readTutorialProgress", () => {
  const cases: {
    name: string;
    text: string | null;
    completed: unknown[];
    lastOpened: string | null;
  }[] = [
    { name: "a missing key", text: null, completed: [], lastOpened: null },
    { name: "unparsable text", text: "{completed:", completed: [], lastOpened: null },
    { name: "JSON that is no object", text: '"external-glb"', completed: [], lastOpened: null },
    { name: "JSON null", text: "null", completed: [], lastOpened: null },
    {
      name: "repeats, keeping the first occurrence in place",
      text: '{"completed":["b","a","b","c","a"],"lastOpened":"a"}',
      completed: ["b", "a", "c"],
      lastOpened: "a",
    },
    {
      name: "a completed field that is no list",
      text: '{"completed":"a","lastOpened":"a"}',
      completed: [],
      lastOpened: "a",
    },
    {
      name: "a lastOpened that is no text",
      text: '{"completed":["a"],"lastOpened":3}',
      completed: ["a"],
      lastOpened: null,
    },
    {
      name: "an object lastOpened",
      text: '{"completed":[],"lastOpened":{"id":"a"}}',
      completed: [],
      lastOpened: null,
    },
  ];
  it.each(cases)("reads $name", ({ text, completed, lastOpened }) => {
    if (text !== null) localStorage.setItem(TUTORIAL_PROGRESS_KEY, text);
    expect(readTutorialProgress()).toEqual({ completed, lastOpened });
  });

  it("reads the storage afresh on every call", () => {
    expect(readTutorialProgress().lastOpened).toBeNull();
    localStorage.setItem(TUTORIAL_PROGRESS_KEY, '{"completed":[],"lastOpened":"x"}');
    expect(readTutorialProgress().lastOpened).toBe("x");
  });
});

describe("writing progress", () => {
  it("writeTutorialProgress stores the record as JSON under the key", () => {
    writeTutorialProgress({ completed: ["a"], lastOpened: "a" });
    expect(localStorage.getItem(TUTORIAL_PROGRESS_KEY)).toBe(
      '{"completed":["a"],"lastOpened":"a"}',
    );
  });

  it("markTutorialOpened keeps the completed list and replaces unparsable text", () => {
    localStorage.setItem(TUTORIAL_PROGRESS_KEY, '{"completed":["a","a"],"lastOpened":"a"}');
    expect(markTutorialOpened("b")).toEqual({ completed: ["a"], lastOpened: "b" });
    expect(stored()).toEqual({ completed: ["a"], lastOpened: "b" });

    localStorage.setItem(TUTORIAL_PROGRESS_KEY, "not json");
    expect(markTutorialOpened("c")).toEqual({ completed: [], lastOpened: "c" });
    expect(stored()).toEqual({ completed: [], lastOpened: "c" });
  });

  it("markTutorialComplete appends once, at the end, and sets lastOpened", () => {
    localStorage.setItem(TUTORIAL_PROGRESS_KEY, '{"completed":["a","a"],"lastOpened":"a"}');
    expect(markTutorialComplete("b")).toEqual({ completed: ["a", "b"], lastOpened: "b" });
    expect(markTutorialComplete("a")).toEqual({ completed: ["a", "b"], lastOpened: "a" });
    expect(markTutorialComplete("a")).toEqual({ completed: ["a", "b"], lastOpened: "a" });
    expect(stored()).toEqual({ completed: ["a", "b"], lastOpened: "a" });
  });
});
