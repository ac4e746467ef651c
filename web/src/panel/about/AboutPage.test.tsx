// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Platform } from "@/panel/common/platform";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import { usePetStore } from "@/state/store";
import { AboutPage } from "./AboutPage";
import { officialAssetHost } from "./updateManifest";

const platform = vi.hoisted(() => ({ current: "macos" as Platform }));
vi.mock("@/panel/common/platform", async (original) => {
  const actual = await original<typeof import("@/panel/common/platform")>();
  return {
    ...actual,
    get currentPlatform() {
      return platform.current;
    },
  };
});

const dmg = `https://${officialAssetHost}/releases/macos/Vellicor-0.2.0.dmg`;
const manifest = (overrides: Record<string, unknown> = {}) => ({
  version: "0.2.0",
  releaseDate: "2025-03-01",
  downloadUrl: dmg,
  installerFileName: "Vellicor-0.2.0.dmg",
  sizeBytes: 50 * 1024 * 1024,
  sha256: "0123456789abcdef".repeat(4),
  platform: "macos",
  target: "macos-universal",
  ...overrides,
});

const fetchMock = vi.fn();
let opened: string[];
let openerError: string | null;
let versionAnswer: string | null;

beforeEach(() => {
  platform.current = "macos";
  opened = [];
  openerError = null;
  versionAnswer = null;
  vi.stubGlobal("fetch", fetchMock);
  act(() => usePetStore.setState({ language: "en" }));
  installFakeBridge(({ cmd, args }) => {
    if (cmd === "plugin:app|version") {
      if (versionAnswer === null) throw `Command ${cmd} not allowed by ACL`;
      return JSON.stringify(versionAnswer);
    }
    if (cmd === "plugin:opener|open_url") {
      if (openerError !== null) throw openerError;
      opened.push(String(args.url));
      return "null";
    }
    throw `Command ${cmd} not found`;
  });
});
afterEach(() => {
  cleanup();
  removeFakeBridge();
  fetchMock.mockReset();
  vi.unstubAllGlobals();
});

const answerManifest = (body: unknown, status = 200) =>
  fetchMock.mockResolvedValue(new Response(JSON.stringify(body), { status }));
const button = () => screen.getByRole("button");

async function check() {
  fireEvent.click(await screen.findByRole("button", { name: "Check for Updates" }));
}

describe("AboutPage", () => {
  it("shows the fallback version when the shell refuses the query, and the shell's answer otherwise", async () => {
    render(<AboutPage />);
    expect(screen.getByText("Version 0.1.4")).toBeTruthy();
    cleanup();
    versionAnswer = "0.3.0";
    render(<AboutPage />);
    expect(await screen.findByText("Version 0.3.0")).toBeTruthy();
  });

  it("shows a newer release's details and opens its installer address", async () => {
    answerManifest(manifest());
    render(<AboutPage />);
    expect(screen.getByText("macOS 12+")).toBeTruthy();
    expect(screen.getByText("Check whether a newer version is available")).toBeTruthy();
    await check();
    expect(await screen.findByText("New version available: v0.2.0")).toBeTruthy();
    expect(screen.getByText("v0.1.4")).toBeTruthy();
    expect(screen.getByText("50 MB")).toBeTruthy();
    expect(screen.getByText("0123456789abcdef")).toBeTruthy();
    expect(String(fetchMock.mock.calls[0]?.[0])).toMatch(
      new RegExp(`^https://${officialAssetHost}/releases/macos/latest\\.json\\?t=\\d+$`),
    );
    fireEvent.click(button());
    await waitFor(() => expect(opened).toEqual([dmg]));
    expect(button().textContent).toBe("Download Update");
  });

  it("shows the red line when the opener fails, until the next attempt", async () => {
    answerManifest(manifest());
    openerError = "Command plugin:opener|open_url not allowed by ACL";
    render(<AboutPage />);
    await check();
    fireEvent.click(await screen.findByRole("button", { name: "Download Update" }));
    const line = "Could not open the installer download. Please try again.";
    expect(await screen.findByText(line)).toBeTruthy();
    openerError = null;
    fireEvent.click(button());
    await waitFor(() => expect(opened).toEqual([dmg]));
    expect(screen.queryByText(line)).toBeNull();
  });

  it("says the version is current and still shows the details", async () => {
    answerManifest(manifest({ version: "0.1.4", sha256: undefined }));
    render(<AboutPage />);
    await check();
    expect(await screen.findByText("You are on the latest version")).toBeTruthy();
    expect(screen.getByText("Latest version")).toBeTruthy();
    expect(screen.queryByText("SHA256")).toBeNull();
    expect(button().textContent).toBe("Check for Updates");
  });

  it.each([
    ["an HTTP failure", manifest(), 404],
    ["a target other than Universal", manifest({ target: "macos-arm64" }), 200],
    ["a Windows installer", manifest({ downloadUrl: dmg.replace(".dmg", ".exe") }), 200],
    ["another host", manifest({ downloadUrl: "https://mirror.test/releases/macos/V.dmg" }), 200],
    ["plain HTTP", manifest({ downloadUrl: dmg.replace("https:", "http:") }), 200],
  ])("shows the generic error line for %s", async (_case, body, status) => {
    answerManifest(body, status);
    render(<AboutPage />);
    await check();
    expect(
      await screen.findByText("Could not check for updates. Please try again later."),
    ).toBeTruthy();
    expect(screen.queryByText("Latest version")).toBeNull();
  });

  it("falls back to the Chinese notes when there are none in the current language", async () => {
    answerManifest(manifest({ notes: { zh: ["修复了崩溃", "更快的加载"] } }));
    render(<AboutPage />);
    await check();
    expect(await screen.findByText("Release notes")).toBeTruthy();
    expect(screen.getByText("- 修复了崩溃")).toBeTruthy();
    expect(screen.getByText("- 更快的加载")).toBeTruthy();
  });

  it("offers no check where updates are not supported", () => {
    platform.current = "other";
    render(<AboutPage />);
    expect(button().textContent).toBe("Updates unavailable");
    expect((button() as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText("Updates are not available for this platform yet.")).toBeTruthy();
  });

  // Each row: platform, language, the description and the platform badge it shows.
  it.each<[Platform, "en" | "zh", string, string]>([
    ["windows", "en", "on your Windows desktop.", "Windows 10/11"],
    ["macos", "en", "on your Mac desktop.", "macOS 12+"],
    ["other", "en", "on your Linux desktop.", "Linux"],
    ["windows", "zh", "摆上 Windows 桌面。", "Windows 10/11"],
    ["macos", "zh", "摆上 Mac 桌面。", "macOS 12+"],
    ["other", "zh", "摆上 Linux 桌面。", "Linux"],
  ])("names the platform it runs on (%s, %s)", (name, language, description, badge) => {
    platform.current = name;
    act(() => usePetStore.setState({ language }));
    render(<AboutPage />);
    const texts = Array.from(document.querySelectorAll("p, span"), (node) => node.textContent);
    expect(texts.filter((text) => text?.includes(description))).toHaveLength(1);
    expect(texts).toContain(badge);
    const others = {
      windows: ["Mac", "Linux"],
      macos: ["Windows", "Linux"],
      other: ["Windows", "Mac"],
    };
    for (const other of others[name])
      expect(texts.filter((text) => text?.includes(other))).toEqual([]);
  });
});
