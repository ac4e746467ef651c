// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { usePetStore } from "@/state/store/usePetStore";
import { TutorialsPage } from "./TutorialsPage";
import { TUTORIAL_PROGRESS_KEY } from "./tutorialProgress";

const TITLES = {
  "reference-image": "Create a 3D-Friendly Figure Reference",
  "external-glb": "Obtain a Self-Contained GLB Externally",
  "import-and-tune": "Import and Tune a Desktop Figure",
  troubleshooting: "Troubleshoot GLB and Display Problems",
} as const;

const stored = () => JSON.parse(localStorage.getItem(TUTORIAL_PROGRESS_KEY) ?? "null");
const store = (value: unknown) =>
  localStorage.setItem(
    TUTORIAL_PROGRESS_KEY,
    typeof value === "string" ? value : JSON.stringify(value),
  );
// Plain DOM queries: role queries are slow in jsdom and these pages are large.
const article = () => document.getElementById("tutorial-article") as HTMLElement;
const shownTitle = () => article().querySelector("h2")?.textContent;
const card = (id: keyof typeof TITLES) =>
  document.querySelector(`button[data-tutorial-id="${id}"]`) as HTMLElement;
const badges = () => screen.queryAllByTestId("tutorial-completed-badge");

beforeEach(() => {
  localStorage.clear();
  act(() => usePetStore.setState({ language: "en" }));
});
afterEach(cleanup);

describe("the shown guide", () => {
  const cases: {
    name: string;
    storedValue?: unknown;
    initialTutorialId?: string;
    shown: keyof typeof TITLES;
  }[] = [
    { name: "nothing stored: the first guide", shown: "reference-image" },
    {
      name: "the stored lastOpened",
      storedValue: { completed: [], lastOpened: "import-and-tune" },
      shown: "import-and-tune",
    },
    {
      name: "initialTutorialId before lastOpened",
      storedValue: { completed: [], lastOpened: "import-and-tune" },
      initialTutorialId: "troubleshooting",
      shown: "troubleshooting",
    },
    {
      name: "a lastOpened naming no guide: the first",
      storedValue: { completed: [], lastOpened: "gone" },
      shown: "reference-image",
    },
    {
      name: "an unknown initialTutorialId: the first",
      initialTutorialId: "gone",
      shown: "reference-image",
    },
    { name: "unparsable progress: the first", storedValue: "{", shown: "reference-image" },
  ];
  it.each(cases)("$name, marked as opened", ({ storedValue, initialTutorialId, shown }) => {
    if (storedValue !== undefined) store(storedValue);
    render(<TutorialsPage initialTutorialId={initialTutorialId} />);
    expect(shownTitle()).toBe(TITLES[shown]);
    expect(card(shown).getAttribute("aria-current")).toBe("true");
    expect(stored()).toEqual({ completed: [], lastOpened: shown });
    expect(badges()).toHaveLength(0);
  });

  it("shows the guide's two steps with illustrations and three checks each", () => {
    render(<TutorialsPage initialTutorialId="external-glb" />);
    const images = [...article().querySelectorAll("img")];
    expect(images.map((img) => [img.getAttribute("src"), img.getAttribute("alt")])).toEqual([
      [
        "/tutorials/external-handoff.svg",
        "A reference image flowing through an external 3D tool into a GLB",
      ],
      [
        "/tutorials/glb-checklist.svg",
        "A self-contained GLB checklist covering format, textures, extensions, and file size",
      ],
    ]);
    expect(within(article()).getByText("✓ .glb format")).toBeTruthy();
    expect(within(article()).getByText("✓ At most 200 MiB")).toBeTruthy();
    expect(article().querySelectorAll("li")).toHaveLength(6);
  });

  it("a click on a card shows that guide, records it and moves the focus to the article", () => {
    const frames: FrameRequestCallback[] = [];
    vi.spyOn(window, "requestAnimationFrame").mockImplementation((callback) => {
      frames.push(callback);
      return frames.length;
    });
    render(<TutorialsPage />);
    fireEvent.click(card("troubleshooting"));
    expect(shownTitle()).toBe(TITLES.troubleshooting);
    expect(stored()).toEqual({ completed: [], lastOpened: "troubleshooting" });
    // The focus moves on the next frame, not during the click.
    expect(document.activeElement).not.toBe(article());
    act(() => frames.forEach((frame) => frame(0)));
    expect(document.activeElement).toBe(article());
    expect(article().id).toBe("tutorial-article");
    vi.restoreAllMocks();
  });
});

describe("completion", () => {
  it("shows the badge and the completed button at once, appends once and survives a restart", () => {
    store({ completed: ["troubleshooting", "troubleshooting"], lastOpened: "external-glb" });
    const { unmount } = render(<TutorialsPage />);
    expect(badges()).toHaveLength(1);
    fireEvent.click(screen.getByText("Mark Complete"));
    expect(within(card("external-glb")).getByTestId("tutorial-completed-badge")).toBeTruthy();
    expect(screen.getByText("Completed")).toBeTruthy();
    expect(stored()).toEqual({
      completed: ["troubleshooting", "external-glb"],
      lastOpened: "external-glb",
    });

    // A further click on a guide already completed changes nothing but lastOpened.
    fireEvent.click(card("troubleshooting"));
    fireEvent.click(screen.getByText("Completed"));
    expect(stored()).toEqual({
      completed: ["troubleshooting", "external-glb"],
      lastOpened: "troubleshooting",
    });
    unmount();

    render(<TutorialsPage />);
    expect(shownTitle()).toBe(TITLES.troubleshooting);
    expect(badges()).toHaveLength(2);
    expect(within(card("reference-image")).queryByTestId("tutorial-completed-badge")).toBeNull();
  });
});

describe("language", () => {
  it("reads Chinese with the same illustrations and keeps the shown guide on a switch", () => {
    act(() => usePetStore.setState({ language: "zh" }));
    render(<TutorialsPage initialTutorialId="import-and-tune" />);
    expect(document.querySelector("h1")?.textContent).toBe("自定义手办图文教程");
    expect(screen.getByText("离线 · 中英双语")).toBeTruthy();
    expect(shownTitle()).toBe("导入并调整桌面手办");
    expect(screen.getByText("标记为已完成")).toBeTruthy();
    const zhImages = [...article().querySelectorAll("img")].map((img) => img.getAttribute("src"));

    act(() => usePetStore.setState({ language: "en" }));
    expect(document.querySelector("h1")?.textContent).toBe("Custom Figure Tutorials");
    expect(shownTitle()).toBe(TITLES["import-and-tune"]);
    expect([...article().querySelectorAll("img")].map((img) => img.getAttribute("src"))).toEqual(
      zhImages,
    );
  });
});
