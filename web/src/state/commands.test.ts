// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import {
  cancelCustomModelImport,
  deleteCustomFigure,
  listCustomFigures,
  saveCustomFigureMetadata,
  saveCustomFigureThumbnail,
} from "./commands";
import { logger } from "./logger";

afterEach(() => {
  removeFakeBridge();
  vi.restoreAllMocks();
});

describe("command client", () => {
  it("sends a thumbnail's bytes as a list of integers", async () => {
    const post = installFakeBridge(() => "{}");
    await saveCustomFigureThumbnail("user-1", new Uint8Array([0, 128, 255]));
    expect(post).toHaveBeenCalledWith({
      cmd: "save_custom_figure_thumbnail",
      args: { id: "user-1", data: [0, 128, 255] },
    });
  });

  it("resolves a delete with no value although the command answers null", async () => {
    installFakeBridge(() => "null");
    await expect(deleteCustomFigure("user-1")).resolves.toBeUndefined();
    await expect(cancelCustomModelImport("op")).resolves.toBeNull();
  });

  it("leaves out arguments whose value is undefined and sends an empty object for no arguments", async () => {
    const post = installFakeBridge(() => "[]");
    await saveCustomFigureMetadata("op", {
      name: "A",
      description: undefined as unknown as string,
      displayConfig: {},
    });
    expect(post.mock.calls[0]?.[0]).toEqual({
      cmd: "save_custom_figure_metadata",
      args: { operationId: "op", name: "A", displayConfig: {} },
    });
    await listCustomFigures();
    expect(post.mock.calls[1]?.[0]).toEqual({ cmd: "list_custom_figures", args: {} });
  });

  it("passes a failure on as the command's error text", async () => {
    installFakeBridge(() => {
      throw "Custom figure ID is malformed";
    });
    await expect(deleteCustomFigure("user-x")).rejects.toBe("Custom figure ID is malformed");
  });
});

describe("logger", () => {
  it("drops debug entries and writes warnings with the prefix first", () => {
    const log = vi.spyOn(console, "log").mockImplementation(() => {});
    const debug = vi.spyOn(console, "debug").mockImplementation(() => {});
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    logger.debug("Audio play failed", new Error("x"));
    logger.warn("abc", 1);
    expect(log).not.toHaveBeenCalled();
    expect(debug).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn).toHaveBeenCalledWith("[KESTU Desktop]", "abc", 1);
  });
});
