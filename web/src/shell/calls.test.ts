// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { convertFileSrc } from "./assetUrl";
import { askDialog, confirmDialog, messageDialog, openFileDialog, saveFileDialog } from "./dialog";
import { LogicalSize, PhysicalPosition } from "./geometry";
import { openUrl } from "./opener";
import { installFakeBridge, removeFakeBridge } from "./testBridge";
import { ShellWindow, currentMonitor, getCurrentWindow, monitorFromPoint } from "./window";

afterEach(removeFakeBridge);

describe("shell command calls", () => {
  const current = getCurrentWindow();
  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>]>([
    ["hide", () => current.hide(), "plugin:window|hide", {}],
    ["close", () => current.close(), "plugin:window|close", {}],
    ["start dragging", () => current.startDragging(), "plugin:window|start_dragging", {}],
    [
      "maximize toggle",
      () => current.toggleMaximize(),
      "plugin:window|internal_toggle_maximize",
      {},
    ],
    [
      "always on top",
      () => current.setAlwaysOnTop(true),
      "plugin:window|set_always_on_top",
      { value: true },
    ],
    [
      "physical position",
      () => current.setPosition(new PhysicalPosition(-40, 12)),
      "plugin:window|set_position",
      { value: { type: "Physical", x: -40, y: 12 } },
    ],
    [
      "logical size",
      () => current.setSize(new LogicalSize(300, 300)),
      "plugin:window|set_size",
      { value: { type: "Logical", width: 300, height: 300 } },
    ],
    ["another window", () => new ShellWindow("pet").show(), "plugin:window|show", { label: "pet" }],
    ["current monitor", () => currentMonitor(), "plugin:window|current_monitor", {}],
    [
      "monitor at a point",
      () => monitorFromPoint(5, 6),
      "plugin:window|monitor_from_point",
      { x: 5, y: 6 },
    ],
    [
      "open dialog",
      () => openFileDialog({ filters: [{ name: "GLB", extensions: ["glb"] }], multiple: false }),
      "plugin:dialog|open",
      { options: { filters: [{ name: "GLB", extensions: ["glb"] }], multiple: false } },
    ],
    [
      "save dialog",
      () => saveFileDialog({ defaultPath: "Figure.kestufigure" }),
      "plugin:dialog|save",
      { options: { defaultPath: "Figure.kestufigure" } },
    ],
    ["message", () => messageDialog("Saved"), "plugin:dialog|message", { message: "Saved" }],
    [
      "ask",
      () => askDialog("Delete?", { title: "Vellicor", kind: "warning" }),
      "plugin:dialog|ask",
      { message: "Delete?", title: "Vellicor", kind: "warning" },
    ],
    ["confirm", () => confirmDialog("Sure?"), "plugin:dialog|confirm", { message: "Sure?" }],
    [
      "open url",
      () => openUrl("https://assets.vellicor.app/releases/macos/x.dmg"),
      "plugin:opener|open_url",
      { url: "https://assets.vellicor.app/releases/macos/x.dmg" },
    ],
  ])("%s", async (_, call, cmd, args) => {
    const post = installFakeBridge();
    await call();
    expect(post).toHaveBeenCalledWith({ cmd, args });
  });

  it("answers positions and sizes in physical pixels", async () => {
    installFakeBridge(({ cmd }) =>
      cmd.endsWith("outer_position") ? '{"x":1600,"y":760}' : '{"width":600,"height":600}',
    );
    const position = await current.outerPosition();
    expect(position).toBeInstanceOf(PhysicalPosition);
    expect(position.toLogical(2)).toMatchObject({ x: 800, y: 380 });
    expect((await current.outerSize()).toLogical(2)).toMatchObject({ width: 300, height: 300 });
  });
});

describe("convertFileSrc", () => {
  it.each([
    ["/tmp/m.glb", "asset://localhost/%2Ftmp%2Fm.glb"],
    ["/home/a b/模型#1?.glb", "asset://localhost/%2Fhome%2Fa%20b%2F%E6%A8%A1%E5%9E%8B%231%3F.glb"],
  ])("%s", (path, url) => {
    expect(convertFileSrc(path)).toBe(url);
  });
});
