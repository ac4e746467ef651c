// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { removeFakeBridge } from "@/shell/testBridge";
import {
  exportCustomFigurePackage,
  packageDestination,
  proposedPackageFileName,
} from "./exportCustomFigurePackage";
import { installScriptedHost } from "./testing/scriptedHost";

afterEach(removeFakeBridge);

describe("figure package export", () => {
  it.each([
    ["A/B:C?", "A-B-C-.kestufigure"],
    ['<x>"y"\\z|*', "-x--y--z--.kestufigure"],
    ["tab\there\u001fend\u007f", "tab-here-end\u007f.kestufigure"],
    ["Robot", "Robot.kestufigure"],
  ])("proposes a file name for %j", (name, fileName) => {
    expect(proposedPackageFileName(name)).toBe(fileName);
  });

  it.each([
    ["/tmp/x", "/tmp/x.kestufigure"],
    ["/tmp/x.KESTUFIGURE", "/tmp/x.KESTUFIGURE"],
    ["/tmp/x.kestufigure", "/tmp/x.kestufigure"],
    ["/tmp/x.zip", "/tmp/x.zip.kestufigure"],
  ])("writes a destination chosen as %s to %s", (chosen, destination) => {
    expect(packageDestination(chosen)).toBe(destination);
  });

  it("answers null without exporting when no destination is chosen", async () => {
    const host = installScriptedHost({ "plugin:dialog|save": () => null });
    await expect(exportCustomFigurePackage("user-1", "Robot")).resolves.toBeNull();
    expect(host.argsOf("export_custom_figure_package")).toHaveLength(0);
  });

  it("answers the host's path and passes its refusal on", async () => {
    const host = installScriptedHost({
      "plugin:dialog|save": () => "/tmp/out",
      export_custom_figure_package: (args) => `${String(args.destinationPath)}`,
    });
    await expect(exportCustomFigurePackage("user-1", "Robot")).resolves.toBe(
      "/tmp/out.kestufigure",
    );
    host.handlers.export_custom_figure_package = () => {
      throw "Custom figure not found";
    };
    await expect(exportCustomFigurePackage("user-1", "Robot")).rejects.toBe(
      "Custom figure not found",
    );
  });
});
