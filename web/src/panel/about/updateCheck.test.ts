import { describe, expect, it, vi } from "vitest";
import { checkForUpdate } from "./updateCheck";
import type { UpdateManifest } from "./updateManifest";

const manifest = (version: string): UpdateManifest => ({
  version,
  releaseDate: "2025-03-01",
  downloadUrl: "https://assets.example/releases/macos/Vellicor.dmg",
  installerFileName: "Vellicor.dmg",
  sizeBytes: 1,
});

describe("checkForUpdate", () => {
  it.each([
    ["0.2.0", "available"],
    ["0.1.10", "available"],
    ["0.1.4", "current"],
    ["0.1.4.0", "current"],
    ["0.1.3", "current"],
  ])("with the manifest at %s the running 0.1.4 is %s", async (version, status) => {
    const fetchManifest = vi.fn(async () => manifest(version));
    await expect(
      checkForUpdate({ currentVersion: "0.1.4", platform: "macos", fetchManifest }),
    ).resolves.toEqual({ status, manifest: manifest(version) });
    expect(fetchManifest).toHaveBeenCalledWith("macos", undefined);
  });

  it("asks for the Windows manifest by default and passes a given address on", async () => {
    const fetchManifest = vi.fn(async () => manifest("0.1.4"));
    await checkForUpdate({
      currentVersion: "0.1.4",
      manifestUrl: "https://x.test/m",
      fetchManifest,
    });
    expect(fetchManifest).toHaveBeenCalledWith("windows", "https://x.test/m");
  });

  it("turns every failure into an error result with its message", async () => {
    await expect(
      checkForUpdate({
        currentVersion: "0.1.4",
        fetchManifest: async () => {
          throw new Error("Update manifest request failed: 503");
        },
      }),
    ).resolves.toEqual({ status: "error", message: "Update manifest request failed: 503" });
    await expect(
      checkForUpdate({
        currentVersion: "0.1.4",
        fetchManifest: () => Promise.reject("offline"),
      }),
    ).resolves.toEqual({ status: "error", message: "offline" });
  });
});
