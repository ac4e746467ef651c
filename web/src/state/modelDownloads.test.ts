// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import {
  modelDownloadsStorageKey,
  readModelDownloadStamps,
  recordModelDownload,
} from "./modelDownloads";

beforeEach(() => localStorage.clear());

describe("model download stamps", () => {
  it("grow with every download of an id, even within one millisecond, and keep other ids", () => {
    recordModelDownload("a", 1000);
    recordModelDownload("b", 1000);
    recordModelDownload("a", 1000);
    recordModelDownload("a", 900); // a clock set back
    expect(readModelDownloadStamps()).toEqual({ a: 1002, b: 1000 });
  });

  it.each([
    ["not JSON", "{", {}],
    ["a list", "[1]", {}],
    ["stamps that are not numbers", '{"a":"5","b":3}', { b: 3 }],
  ])("read an entry of %s as what it holds of stamps", (_, text, expected) => {
    localStorage.setItem(modelDownloadsStorageKey, text);
    expect(readModelDownloadStamps()).toEqual(expected);
    recordModelDownload("a", 7);
    expect(readModelDownloadStamps()).toEqual({ ...expected, a: 7 });
  });
});
