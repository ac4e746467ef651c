// @vitest-environment jsdom
import {
  act,
  cleanup,
  configure,
  fireEvent,
  render,
  screen,
  waitFor,
  within,
} from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { IpcMessage } from "@/shell/bridge";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import { usePetStore } from "@/state/store";
import type { Platform } from "../common/platform";
import { SettingsPage } from "./SettingsPage";

const platform = vi.hoisted(() => ({ value: "other" as Platform }));
vi.mock("../common/platform", () => ({
  get currentPlatform() {
    return platform.value;
  },
}));

// A whole page renders in jsdom; on a busy machine the first render alone can pass the default
// limits, and so can the host's fake answers on their way through the command client.
vi.setConfig({ testTimeout: 30_000 });
configure({ asyncUtilTimeout: 15_000 });

const initialState = usePetStore.getState();

// What the host answers: each command's JSON text, or a rejection text.
type Answer = { ok: unknown } | { err: string };
let answers: Record<string, Answer>;
let postMessage: ReturnType<typeof installFakeBridge>;
const callsOf = (cmd: string) =>
  postMessage.mock.calls.map(([message]) => message).filter((message) => message.cmd === cmd);

beforeEach(() => {
  platform.value = "other";
  usePetStore.setState({ ...initialState, language: "en", _saveSettings: vi.fn() }, true);
  answers = {
    get_theme_packs_dir: { ok: "/data/theme-packs" },
    list_installed_theme_packs: { ok: [] },
  };
  postMessage = installFakeBridge(({ cmd }: IpcMessage) => {
    const answer = answers[cmd] ?? { err: `Command ${cmd} not found` };
    if ("err" in answer) throw answer.err;
    return JSON.stringify(answer.ok);
  });
});
afterEach(() => {
  cleanup();
  removeFakeBridge();
});

async function renderPage(onOpenAbout = vi.fn()) {
  render(<SettingsPage onOpenAbout={onOpenAbout} />);
  // The theme packs load on mount; wait for the list so later state changes happen inside act.
  await screen.findByText("Starter Pack");
}

// Plain DOM queries: role queries with names are slow in jsdom and the page is long.
const matches = (text: string, name: string | RegExp) =>
  typeof name === "string" ? text === name : name.test(text);
function only<T extends Element>(found: T[], what: string): T {
  if (found.length !== 1) throw new Error(`${found.length} elements match ${what}`);
  return found[0]!;
}
const button = (name: string | RegExp, root: ParentNode = document) =>
  only(
    Array.from(root.querySelectorAll("button")).filter((b) => matches(b.textContent ?? "", name)),
    `button ${String(name)}`,
  );
const labelled = (selector: string, name: string | RegExp) =>
  only(
    Array.from(document.querySelectorAll<HTMLInputElement>(selector)).filter((e) =>
      matches(e.getAttribute("aria-label") ?? "", name),
    ),
    `${selector} ${String(name)}`,
  );
const toggle = (name: string) => labelled('[role="switch"]', name);
const slider = (name: string | RegExp) => labelled('input[type="range"]', name);
const headings = () => Array.from(document.querySelectorAll("h1, h3")).map((h) => h.textContent);
const card = (title: string | RegExp) =>
  only(
    Array.from(document.querySelectorAll("h3")).filter((h) => matches(h.textContent ?? "", title)),
    `card ${String(title)}`,
  ).closest("div.rounded-2xl") as HTMLElement;

describe("settings page", () => {
  it("puts the blocks in order and wires the simple cards to the store", async () => {
    const onOpenAbout = vi.fn();
    await renderPage(onOpenAbout);
    expect(headings()).toEqual([
      "Local Settings",
      "Reset figure view",
      "Rotating display",
      "Launch at startup",
      "Sound effects",
      "Background Music",
      "Display Effects",
      "Material Mode",
      "Display Tuning",
      "Single figure window: 1.1x",
      "Showcase window: 1.2x",
      "Local Resource Packs",
      "About",
    ]);
    const nonce = usePetStore.getState().viewResetNonce;
    fireEvent.click(button("Reset View"));
    expect(usePetStore.getState().viewResetNonce).not.toBe(nonce);

    const sound = usePetStore.getState().soundEnabled;
    fireEvent.click(toggle(`${sound ? "关闭" : "开启"}Sound effects`));
    expect(usePetStore.getState().soundEnabled).toBe(!sound);

    fireEvent.click(button("Open About"));
    expect(onOpenAbout).toHaveBeenCalledTimes(1);
  });

  it("sizes the windows within the range and resets them to 1.1 and 1.2", async () => {
    await renderPage();
    const single = slider(/^Single figure window/);
    fireEvent.change(single, { target: { value: "2" } });
    expect(card("Single figure window: 2.0x")).toBeTruthy();
    fireEvent.click(button("重置", card(/^Single figure window/)));
    expect(usePetStore.getState().singleWindowSize).toBe(1.1);

    act(() => usePetStore.getState().setShowcaseWindowSize(0.5));
    expect(card("Showcase window: 0.5x")).toBeTruthy();
    fireEvent.click(button("重置", card(/^Showcase window/)));
    expect(usePetStore.getState().showcaseWindowSize).toBe(1.2);
  });

  it("lets the effect choices rest while effects are off", async () => {
    act(() =>
      usePetStore.setState({
        displayEffectEnabled: false,
        displayEffectMode: "auto",
        displayEffectIntensity: "standard",
      }),
    );
    await renderPage();
    const stardust = button(/^Stardust/);
    expect((stardust.closest("[aria-disabled]") as HTMLElement).style.opacity).toBe("0.45");
    fireEvent.click(stardust);
    fireEvent.click(button("Prominent"));
    expect(usePetStore.getState().displayEffectMode).toBe("auto");
    expect(usePetStore.getState().displayEffectIntensity).toBe("standard");

    fireEvent.click(toggle("Turn on display effects"));
    fireEvent.click(stardust);
    fireEvent.click(button("Prominent"));
    expect(usePetStore.getState().displayEffectMode).toBe("stardust");
    expect(usePetStore.getState().displayEffectIntensity).toBe("prominent");
    expect(stardust.getAttribute("aria-pressed")).toBe("true");
    expect(toggle("Turn off display effects")).toBeTruthy();
  });

  it("shows the original material block only for the original mode", async () => {
    act(() => usePetStore.getState().setMaterialStyle("original"));
    await renderPage();
    expect(document.querySelector('input[aria-label="Brightness"]')).toBeNull();
    fireEvent.click(button("Expand", card("Display Tuning")));
    expect(button("Collapse")).toBeTruthy();
    expect(
      ["Brightness", "Saturation", "Contrast", "Highlight Control"].map((name) =>
        slider(name).getAttribute("step"),
      ),
    ).toEqual(["0.01", "0.01", "0.01", "0.01"]);
    expect(screen.getByText("Original Material")).toBeTruthy();

    fireEvent.change(slider("IOR"), { target: { value: "1.8" } });
    expect(usePetStore.getState().originalMaterialSettings.ior).toBe(1.8);
    fireEvent.click(button("Soft Matte"));
    expect(screen.queryByText("Original Material")).toBeNull();
    fireEvent.click(button("Original"));
    expect(screen.getByText("1.80x")).toBeTruthy();
  });

  it("chooses music tracks by id and position and sets the play mode and volume", async () => {
    act(() =>
      usePetStore.setState({
        backgroundMusicTrackId: "unknown.mp3",
        backgroundMusicEnabled: false,
      }),
    );
    await renderPage();
    expect(screen.getByText("Current: Lantern Lane")).toBeTruthy();
    fireEvent.click(button("Choose Music"));
    const tracks = () =>
      Array.from(document.querySelectorAll("button")).filter((b) =>
        /^Track \d+$|^Current$/.test(b.lastChild?.textContent ?? ""),
      );
    expect(tracks()).toHaveLength(10);
    expect(tracks()[0]!.lastChild!.textContent).toBe("Current");
    expect(tracks()[3]!.lastChild!.textContent).toBe("Track 4");

    fireEvent.click(tracks()[4]!);
    const state = usePetStore.getState();
    expect([state.backgroundMusicTrackId, state.backgroundMusicTrackIndex]).toEqual([
      "track-05.mp3",
      4,
    ]);
    expect(tracks()[4]!.lastChild!.textContent).toBe("Current");
    expect(button("Hide Tracks")).toBeTruthy();

    fireEvent.click(toggle("Turn on background music"));
    expect(usePetStore.getState().backgroundMusicEnabled).toBe(true);
    fireEvent.click(button("Shuffle"));
    expect(usePetStore.getState().backgroundMusicPlayMode).toBe("shuffle");
    fireEvent.change(slider("Background music volume"), {
      target: { value: "0.375" },
    });
    expect(screen.getByText("38%")).toBeTruthy();
  });
});

describe("theme pack panel", () => {
  const bare = {
    id: "night",
    name: "Night Market",
    version: "2.1",
    description: null,
    author: null,
    pack_type: null,
    path: "/data/theme-packs/night",
  };

  it("lists the starter pack first, then the installed packs with their fallbacks", async () => {
    answers.list_installed_theme_packs = { ok: [bare] };
    await renderPage();
    const panel = card("Local Resource Packs");
    expect(within(panel).getByText("/data/theme-packs")).toBeTruthy();
    const names = within(panel).getAllByText(/^(Starter Pack|Night Market)$/);
    expect(names.map((n) => n.textContent)).toEqual(["Starter Pack", "Night Market"]);
    expect(within(panel).getByText("v1.0.0")).toBeTruthy();
    expect(within(panel).getByText("base")).toBeTruthy();
    expect(within(panel).getByText("KESTU Team · bundled:/theme-packs/starter-pack")).toBeTruthy();
    expect(within(panel).getByText("v2.1")).toBeTruthy();
    expect(within(panel).getByText("theme")).toBeTruthy();
    expect(within(panel).getByText("No description yet")).toBeTruthy();
    expect(within(panel).getByText("Unknown · /data/theme-packs/night")).toBeTruthy();
  });

  it("keeps the starter pack alone and hides the folder when the host fails, then refreshes", async () => {
    answers.get_theme_packs_dir = { err: "No such file or directory" };
    answers.list_installed_theme_packs = { err: "Not a directory" };
    await renderPage();
    const panel = card("Local Resource Packs");
    expect(within(panel).queryByText("Local resource pack folder")).toBeNull();
    expect(
      within(panel)
        .getAllByText(/^v/)
        .map((v) => v.textContent),
    ).toEqual(["v1.0.0"]);
    expect(within(panel).queryByText(/Not a directory|No such file/)).toBeNull();

    answers.get_theme_packs_dir = { ok: "/data/theme-packs" };
    answers.list_installed_theme_packs = { ok: [bare] };
    fireEvent.click(button("Refresh", panel));
    expect(within(panel).getByText("Reading resource packs...")).toBeTruthy();
    await within(panel).findByText("Night Market");
    expect(within(panel).getByText("Local resource pack folder")).toBeTruthy();
    expect(callsOf("list_installed_theme_packs")).toHaveLength(2);
  });
});

describe("launch at startup", () => {
  it.each<[Platform, RegExp]>([
    ["macos", /^macOS Login Items/],
    ["other", /^Vellicor cannot start itself at login on Linux yet/],
  ])("is off, disabled and never read on %s", async (name, description) => {
    platform.value = name;
    await renderPage();
    const autoStart = toggle("开启Launch at startup");
    expect((autoStart as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText(description)).toBeTruthy();
    expect(screen.queryByText(/Windows/)).toBeNull();
    fireEvent.click(autoStart);
    expect(callsOf("load_app_settings")).toHaveLength(0);
    expect(callsOf("save_app_settings")).toHaveLength(0);
  });

  it("says in Chinese too that Linux has no launch at login", async () => {
    act(() => usePetStore.setState({ language: "zh" }));
    await renderPage();
    expect(
      screen.getByText("Linux 上暂不支持登录后自动启动 Vellicor，此开关保持关闭。"),
    ).toBeTruthy();
    expect(screen.queryByText(/macOS|Windows/)).toBeNull();
  });

  it("on Windows shows the saved value and writes the flipped one beside the other keys", async () => {
    platform.value = "windows";
    answers.load_app_settings = { ok: { autoStart: true, language: "en" } };
    answers.save_app_settings = { ok: null };
    await renderPage();
    expect(
      screen.getByText("Start Vellicor automatically when you sign in to Windows."),
    ).toBeTruthy();
    const autoStart = await screen.findByLabelText("关闭Launch at startup");
    fireEvent.click(autoStart);
    expect(autoStart.getAttribute("data-active")).toBe("false");
    await waitFor(() => expect(callsOf("save_app_settings")).toHaveLength(1));
    expect(callsOf("save_app_settings")[0]!.args).toEqual({
      settings: { autoStart: false, language: "en" },
    });
  });

  it("on Windows keeps the user's choice when the settings file cannot be read or written", async () => {
    platform.value = "windows";
    answers.load_app_settings = { err: "denied" };
    answers.save_app_settings = { err: "disk full" };
    await renderPage();
    fireEvent.click(toggle("开启Launch at startup"));
    await waitFor(() => expect(callsOf("save_app_settings")).toHaveLength(1));
    expect(callsOf("save_app_settings")[0]!.args).toEqual({ settings: { autoStart: true } });
    expect(toggle("关闭Launch at startup")).toBeTruthy();
  });
});
