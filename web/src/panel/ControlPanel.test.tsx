// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import { useCustomFigureStore } from "@/state/customFigures/customFigureStore";
import { logger } from "@/state/logger";
import { defaultShowcasePetIds, usePetStore } from "@/state/store";
import { customFigure } from "@/state/testing/fakeHost";
import { ControlPanel } from "./ControlPanel";
import { initialShowDelayMs } from "./frame/useInitialShow";

// The tab pages are stand-ins that expose the frame's callbacks.
vi.mock("@/panel/composer/ShowcaseComposerPage", () => ({
  ShowcaseComposerPage: () => <section data-testid="page-home" />,
}));
vi.mock("@/panel/library/LibraryPage", () => ({
  LibraryPage: (props: { onActiveSeriesChange: (key: string) => void }) => (
    <section data-testid="page-collection">
      <div id="figure-series-vorrith" />
      <button type="button" onClick={() => props.onActiveSeriesChange("zibbo")}>
        scroll to zibbo
      </button>
    </section>
  ),
}));
vi.mock("@/panel/customFigures/CustomFiguresPage", () => ({
  CustomFiguresPage: () => <section data-testid="page-customFigures" />,
}));
vi.mock("@/panel/settings/SettingsPage", () => ({
  SettingsPage: (props: { onOpenAbout: () => void }) => (
    <section data-testid="page-settings">
      <button type="button" onClick={props.onOpenAbout}>
        open about
      </button>
    </section>
  ),
}));
vi.mock("@/panel/tutorials/TutorialsPage", () => ({
  TutorialsPage: () => <section data-testid="page-tutorials" />,
}));
vi.mock("@/panel/about/AboutPage", () => ({
  AboutPage: () => <section data-testid="page-about" />,
}));
// The music player counts its mounts and unmounts: a remount would start the music again.
const music = vi.hoisted(() => ({ mounts: 0, unmounts: 0 }));
vi.mock("@/panel/music/BackgroundMusicPlayer", async () => {
  const { useEffect } = await import("react");
  return {
    BackgroundMusicPlayer: () => {
      useEffect(() => {
        music.mounts += 1;
        return () => {
          music.unmounts += 1;
        };
      }, []);
      return null;
    },
  };
});

const initialState = usePetStore.getState();
type Answer = (args: Record<string, unknown>) => unknown;
let answers: Record<string, Answer>;
let calls: string[];

beforeEach(() => {
  vi.useFakeTimers();
  calls = [];
  answers = {
    show_pet_window: () => ({ visible: true }),
    "plugin:window|is_visible": () => true,
    exit_app: () => null,
    load_app_settings: () => null,
  };
  installFakeBridge(({ cmd, args }) => {
    calls.push(cmd);
    const answer = answers[cmd];
    if (!answer) throw `Command ${cmd} not found`;
    return JSON.stringify(answer(args));
  });
  usePetStore.setState(
    {
      ...initialState,
      language: "en",
      _saveSettings: vi.fn(),
      _saveSettingsNow: vi.fn(async () => {
        calls.push("save");
      }),
    },
    true,
  );
  useCustomFigureStore.setState({ figures: [], notice: null });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
  removeFakeBridge();
});

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const currentTab = () =>
  screen
    .getAllByRole("button")
    .filter((b) => b.getAttribute("aria-current") === "page")
    .map((b) => b.textContent);
/** Lets pending answers arrive without running the settings poll in a loop. */
const settle = () => act(() => vi.advanceTimersByTimeAsync(10));
const page = () => screen.getByTestId(/^page-/).dataset.testid;

/** Renders the panel with its first show already done, so calls come from the test's actions. */
async function renderPanel() {
  const view = render(<ControlPanel />);
  await act(() => vi.advanceTimersByTimeAsync(initialShowDelayMs));
  calls = [];
  return view;
}

describe("showing the display window", () => {
  it.each([
    [["kestu1"], [...defaultShowcasePetIds]],
    [
      ["kestu1", "zibbo-01"],
      ["kestu1", "zibbo-01"],
    ],
  ])("Show Showcase with %j shows %j", async (before, after) => {
    await renderPanel();
    act(() => usePetStore.setState({ showcasePetIds: before, displayMode: "single" }));
    fireEvent.click(button("Show Figure"));
    expect(page()).toBe("page-collection");
    await settle();
    calls = [];

    fireEvent.click(button("Show Showcase"));
    await settle();
    const state = usePetStore.getState();
    expect(state.showcasePetIds).toEqual(after);
    expect(state.displayMode).toBe("showcase");
    expect(page()).toBe("page-home");
    expect(button("Show Showcase").getAttribute("aria-pressed")).toBe("true");
    expect(calls).toEqual(["save", "show_pet_window"]);
  });

  it("Show Figure switches to the library and the single view without changing the figure", async () => {
    await renderPanel();
    act(() => usePetStore.setState({ displayMode: "showcase" }));
    const figure = usePetStore.getState().currentPet;
    fireEvent.click(button("Show Figure"));
    await settle();
    expect(usePetStore.getState()).toMatchObject({ displayMode: "single", currentPet: figure });
    expect(page()).toBe("page-collection");
    expect(calls).toEqual(["save", "show_pet_window"]);
  });

  it("shows the display window once, half a second after the first mount", async () => {
    const view = render(<ControlPanel />);
    await act(() => vi.advanceTimersByTimeAsync(initialShowDelayMs - 1));
    expect(calls).not.toContain("show_pet_window");
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(calls).toEqual(["save", "plugin:window|is_visible", "show_pet_window"]);
    view.rerender(<ControlPanel />);
    await act(() => vi.advanceTimersByTimeAsync(5000));
    expect(calls.filter((c) => c === "show_pet_window")).toHaveLength(1);
  });

  it.each([
    ["leaves a display window that the user hid hidden", () => false, []],
    [
      "shows a display window whose visibility cannot be read",
      () => {
        throw "Window not found: pet";
      },
      ["show_pet_window"],
    ],
  ])("at its first show, %s", async (_case, visible, shows) => {
    const asked: unknown[] = [];
    answers["plugin:window|is_visible"] = (args) => {
      asked.push(args.label);
      return visible();
    };
    render(<ControlPanel />);
    await act(() => vi.advanceTimersByTimeAsync(initialShowDelayMs));
    expect(asked).toEqual(["pet"]);
    expect(calls).toEqual(["save", "plugin:window|is_visible", ...shows]);
    // A show the user asks for shows it whatever it was.
    calls = [];
    fireEvent.click(button("Show Figure"));
    await settle();
    expect(calls).toEqual(["save", "show_pet_window"]);
  });

  it("cancels the first show when the panel goes away before it", async () => {
    render(<ControlPanel />).unmount();
    await act(() => vi.advanceTimersByTimeAsync(5000));
    expect(calls).not.toContain("show_pet_window");
  });

  it.each([
    ["answers not visible", () => ({ visible: false }), false],
    ["answers null", () => null, false],
    [
      "fails",
      () => {
        throw "Window not found: pet";
      },
      true,
    ],
  ])("only logs when the show %s", async (_case, answer, failed) => {
    const warn = vi.spyOn(logger, "warn").mockImplementation(() => {});
    const error = vi.spyOn(logger, "error").mockImplementation(() => {});
    answers.show_pet_window = answer;
    await renderPanel();
    fireEvent.click(button("Show Figure"));
    await settle();
    if (failed) {
      expect(error).toHaveBeenCalledWith("Failed to show display window", "Window not found: pet");
      expect(warn).toHaveBeenCalledWith(
        "Display window show failed; user may need to restart the app",
      );
    } else {
      expect(error).not.toHaveBeenCalled();
      expect(warn).toHaveBeenCalledWith("Display window did not report visible after show command");
    }
  });
});

describe("a panel started hidden (display mode)", () => {
  it("plays its music alone until first shown, then builds its screens without restarting it", async () => {
    let visibility: DocumentVisibilityState = "hidden";
    vi.spyOn(document, "visibilityState", "get").mockImplementation(() => visibility);
    const turn = (next: DocumentVisibilityState) => {
      visibility = next;
      act(() => void document.dispatchEvent(new Event("visibilitychange")));
    };
    music.mounts = 0;
    music.unmounts = 0;
    const view = render(<ControlPanel />);
    expect(view.container.innerHTML).toBe("");
    expect(music).toEqual({ mounts: 1, unmounts: 0 });
    // Its start-up work still runs: the display window comes up as from a shown panel.
    await act(() => vi.advanceTimersByTimeAsync(initialShowDelayMs));
    expect(calls).toContain("show_pet_window");

    turn("visible");
    expect(page()).toBe("page-home");
    fireEvent.click(button("Show Figure"));
    turn("hidden");
    expect(page()).toBe("page-collection");
    turn("visible");
    expect(page()).toBe("page-collection");
    expect(music).toEqual({ mounts: 1, unmounts: 0 });
  });
});

describe("exit", () => {
  it("cancels on a click beside the panel, not inside it", async () => {
    await renderPanel();
    fireEvent.click(button("Exit"));
    const dialog = screen.getByRole("dialog", { name: "Exit Vellicor?" });
    fireEvent.click(within(dialog).getByText(/^This closes the control panel/));
    expect(screen.queryByRole("dialog")).not.toBeNull();
    fireEvent.click(dialog);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(calls).toEqual([]);
  });

  it("saves the settings and ends the application on confirmation", async () => {
    await renderPanel();
    fireEvent.click(button("Exit"));
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Exit" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    await settle();
    expect(calls).toEqual(["save", "exit_app"]);
  });

  it("logs a failed exit and asks the shell to close the window, ignoring its refusal", async () => {
    const error = vi.spyOn(logger, "error").mockImplementation(() => {});
    answers.exit_app = () => {
      throw "exit refused";
    };
    await renderPanel();
    fireEvent.click(button("Exit"));
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Exit" }));
    await settle();
    expect(error).toHaveBeenCalledWith("Failed to close app windows", "exit refused");
    expect(calls).toEqual(["save", "exit_app", "plugin:window|close"]);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("navigation", () => {
  it("keeps the owning tab highlighted for the tutorials and the about page", async () => {
    await renderPanel();
    expect(currentTab()).toEqual(["Showcase"]);
    fireEvent.click(button("Tutorials"));
    expect(page()).toBe("page-tutorials");
    expect(currentTab()).toEqual(["Custom Figures"]);
    fireEvent.click(button("Settings"));
    fireEvent.click(button("open about"));
    expect(page()).toBe("page-about");
    expect(currentTab()).toEqual(["Settings"]);
  });

  it("shows the series bar on the library only, custom first when the user has figures", async () => {
    await renderPanel();
    expect(screen.queryByRole("button", { name: /KESTU Series/ })).toBeNull();
    fireEvent.click(button("Library"));
    expect(button(/KESTU Series/).getAttribute("aria-pressed")).toBe("true");
    act(() => useCustomFigureStore.setState({ figures: [customFigure("user-1")] }));
    const series = () => [...(button(/Zibbo Troupe/).parentElement?.children ?? [])];
    expect(series()[0]?.textContent).toBe("Custom Figures1");
    act(() => usePetStore.getState().setLanguage("zh"));
    expect(series()[0]?.textContent).toBe("自定义手办1");
    fireEvent.click(button("scroll to zibbo"));
    expect(button(/Zibbo Troupe/).getAttribute("aria-pressed")).toBe("true");
  });

  it("opens a series from the bar and scrolls it into view in the next frame", async () => {
    const scrolled = vi.fn();
    Element.prototype.scrollIntoView = scrolled;
    await renderPanel();
    fireEvent.click(button("Library"));
    fireEvent.click(button(/Vorrith/));
    expect(button(/Vorrith/).getAttribute("aria-pressed")).toBe("true");
    await act(() => vi.advanceTimersByTimeAsync(50));
    expect(scrolled).toHaveBeenCalledWith({ behavior: "smooth", block: "start" });
    expect(scrolled.mock.contexts[0]).toBe(document.getElementById("figure-series-vorrith"));
  });
});

describe("header, quick switches and notice", () => {
  it("switches the language and labels everything in it", async () => {
    await renderPanel();
    const group = screen.getByRole("group", { name: "Language" });
    fireEvent.click(within(group).getByRole("button", { name: "中文" }));
    expect(usePetStore.getState().language).toBe("zh");
    expect(screen.getByRole("group", { name: "语言" })).toBeTruthy();
    expect(button("退出应用")).toBeTruthy();
    expect(
      screen.getByText(
        "免费使用，无需登录或抽卡。部分高清手办和底座会在首次使用时下载到本地缓存。",
      ),
    ).toBeTruthy();
  });

  it("drives the store from the quick switches and labels them by its state", async () => {
    await renderPanel();
    act(() =>
      usePetStore.setState({
        displayBaseEnabled: true,
        displayEffectEnabled: true,
        displayEffectMode: "moon-trail",
        backgroundMusicEnabled: false,
        backgroundMusicTrackId: "unknown.mp3",
        backgroundMusicPlayMode: "shuffle",
      }),
    );
    expect(button("Hide display base").textContent).toBe("BaseShown");
    expect(button("Turn off display effects").textContent).toBe("EffectsMoon Trail");
    expect(button("Play background music").textContent).toBe("MusicLantern Lane · ShufflePlay");

    fireEvent.click(button("Hide display base"));
    fireEvent.click(button("Turn off display effects"));
    fireEvent.click(button("Play background music"));
    expect(usePetStore.getState()).toMatchObject({
      displayBaseEnabled: false,
      displayEffectEnabled: false,
      backgroundMusicEnabled: true,
    });
    expect(button("Show display base").textContent).toBe("BaseHidden");
    expect(button("Turn on display effects").textContent).toBe("EffectsOff");
    expect(button("Pause background music").textContent).toBe("MusicLantern Lane · ShufflePause");
  });

  it.each([
    ["zh", "知道了", "关闭提示"],
    ["en", "Dismiss", "Dismiss notice"],
  ] as const)("shows the notice with its %s dismiss button", async (language, text, label) => {
    await renderPanel();
    act(() => usePetStore.setState({ language }));
    expect(screen.queryByRole("status")).toBeNull();
    act(() => useCustomFigureStore.getState().setNotice("Figure missing"));
    const dismiss = within(screen.getByRole("status")).getByRole("button");
    expect(dismiss.textContent).toBe(text);
    expect(dismiss.getAttribute("aria-label")).toBe(label);
    fireEvent.click(dismiss);
    expect(useCustomFigureStore.getState().notice).toBeNull();
    expect(screen.queryByRole("status")).toBeNull();
  });
});
