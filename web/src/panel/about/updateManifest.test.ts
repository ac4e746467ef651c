// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  fetchUpdateManifest,
  isAllowedInstallerUrl,
  officialAssetHost,
  updateManifestUrls,
  validateUpdateManifest,
} from "./updateManifest";

const host = officialAssetHost;
const dmg = `https://${host}/releases/macos/Vellicor-0.2.0-universal.dmg`;

function macManifest(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    version: "0.2.0",
    releaseDate: "2025-03-01",
    downloadUrl: dmg,
    installerFileName: "Vellicor-0.2.0-universal.dmg",
    sizeBytes: 52428800,
    platform: "macos",
    target: "macos-universal",
    ...overrides,
  };
}

describe("isAllowedInstallerUrl", () => {
  it.each([
    [dmg, "macos", true],
    [`https://${host}/releases/macos/Vellicor.DMG`, "macos", true],
    [`https://${host.toUpperCase()}/releases/macos/Vellicor.dmg`, "macos", true],
    [`https://${host}/releases/macos/sub/Vellicor.dmg?x=1`, "macos", true],
    [`https://${host}/Releases/macos/Vellicor.dmg`, "macos", false],
    [`https://${host}/releases/MacOS/Vellicor.dmg`, "macos", false],
    [`https://${host}/releases/macos/Vellicor.exe`, "macos", false],
    [`https://${host}/releases/macos/../windows/Vellicor.dmg`, "macos", false],
    [`http://${host}/releases/macos/Vellicor.dmg`, "macos", false],
    [`https://other.example/releases/macos/Vellicor.dmg`, "macos", false],
    [`https://${host}.example/releases/macos/Vellicor.dmg`, "macos", false],
    ["/releases/macos/Vellicor.dmg", "macos", false],
    ["not an address", "macos", false],
    [`https://${host}/releases/macos/Vellicor.dmg`, "other", true],
    [`https://${host}/releases/windows/Vellicor-Setup.EXE`, "windows", true],
    [`https://${host}/releases/windows/Vellicor.dmg`, "windows", false],
    [`https://${host}/releases/macos/Vellicor.exe`, "windows", false],
  ] as const)("%s on %s: %s", (address, platform, allowed) => {
    expect(isAllowedInstallerUrl(address, platform)).toBe(allowed);
  });
});

describe("validateUpdateManifest", () => {
  it("keeps the nine known fields and drops other keys and ill-typed optional ones", () => {
    const manifest = validateUpdateManifest(
      macManifest({
        sha256: "a".repeat(64),
        notes: { zh: ["修复"], en: "not a list", fr: ["x"] },
        extra: true,
      }),
      "macos",
    );
    expect(manifest).toEqual({
      ...macManifest(),
      sha256: "a".repeat(64),
      notes: { zh: ["修复"] },
    });
    expect(validateUpdateManifest(macManifest({ sha256: 7, notes: "x" }), "macos")).toMatchObject({
      sha256: undefined,
      notes: undefined,
    });
  });

  it.each([
    [null, "Update manifest is not an object"],
    ["0.2.0", "Update manifest is not an object"],
    [[macManifest()], "Update manifest is not an object"],
    [macManifest({ version: 2 }), "Update manifest is missing required fields"],
    [macManifest({ releaseDate: undefined }), "Update manifest is missing required fields"],
    [macManifest({ installerFileName: null }), "Update manifest is missing required fields"],
    [macManifest({ sizeBytes: "52428800" }), "Update manifest is missing required fields"],
    [
      macManifest({ downloadUrl: `https://${host}/releases/macos/Vellicor.exe` }),
      "Update manifest is missing required fields",
    ],
    [
      macManifest({ downloadUrl: `http://${host}/releases/macos/Vellicor.dmg` }),
      "Update manifest is missing required fields",
    ],
    [macManifest({ target: "macos-arm64" }), "macOS update manifest is missing Universal metadata"],
    [macManifest({ platform: undefined }), "macOS update manifest is missing Universal metadata"],
  ])("refuses %j on macOS", (value, message) => {
    expect(() => validateUpdateManifest(value, "macos")).toThrow(message);
  });

  it("does not ask a Windows manifest for Universal metadata", () => {
    const windows = macManifest({
      downloadUrl: `https://${host}/releases/windows/Vellicor-Setup.exe`,
      platform: undefined,
      target: undefined,
    });
    expect(validateUpdateManifest(windows, "windows").version).toBe("0.2.0");
  });
});

describe("fetchUpdateManifest", () => {
  const fetchMock = vi.fn();
  beforeEach(() => {
    vi.stubGlobal("fetch", fetchMock);
    vi.spyOn(Date, "now").mockReturnValue(1700000000123);
  });
  afterEach(() => {
    fetchMock.mockReset();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it("asks the platform's address uncached with the time appended, and validates the body", async () => {
    fetchMock.mockResolvedValue(new Response(JSON.stringify(macManifest({ extra: 1 }))));
    await expect(fetchUpdateManifest("macos")).resolves.toMatchObject({ version: "0.2.0" });
    expect(updateManifestUrls.macos).toBe(`https://${host}/releases/macos/latest.json`);
    expect(fetchMock).toHaveBeenCalledWith(`${updateManifestUrls.macos}?t=1700000000123`, {
      method: "GET",
      cache: "no-store",
    });
  });

  it("uses a given address and the Windows address by platform", async () => {
    fetchMock.mockResolvedValue(new Response("{}"));
    await expect(fetchUpdateManifest("windows")).rejects.toThrow(
      "Update manifest is missing required fields",
    );
    await expect(fetchUpdateManifest("macos", "https://mirror.test/m.json")).rejects.toThrow();
    expect(fetchMock.mock.calls.map(([address]) => address)).toEqual([
      `https://${host}/releases/latest.json?t=1700000000123`,
      "https://mirror.test/m.json?t=1700000000123",
    ]);
  });

  it("fails with the HTTP status and on a body that is not JSON", async () => {
    fetchMock.mockResolvedValueOnce(new Response("missing", { status: 404 }));
    await expect(fetchUpdateManifest("macos")).rejects.toThrow(
      "Update manifest request failed: 404",
    );
    fetchMock.mockResolvedValueOnce(new Response("<html>"));
    await expect(fetchUpdateManifest("macos")).rejects.toThrow(SyntaxError);
  });
});
