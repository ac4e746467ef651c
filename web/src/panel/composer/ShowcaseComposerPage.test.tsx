// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useCustomFigureStore } from "@/state/customFigures/customFigureStore";
import { setCustomPetRecords } from "@/state/registry";
import { usePetStore, type SavedPreset } from "@/state/store";
import { customFigure } from "@/state/testing/fakeHost";
import { ShowcaseComposerPage } from "./ShowcaseComposerPage";

// A whole page renders in jsdom; on a busy machine the first render alone can pass the default limit.
vi.setConfig({ testTimeout: 30_000 });

const initialState = usePetStore.getState();
let saves: ReturnType<typeof vi.fn>;

beforeEach(() => {
  saves = vi.fn();
  // Actions save through `_saveSettings`; counting the calls stands in for the settings file.
  usePetStore.setState({ ...initialState, language: "en", _saveSettings: saves }, true);
});
afterEach(() => {
  cleanup();
  setCustomPetRecords([]);
  useCustomFigureStore.setState({ figures: [] });
});

const kestu = ["kestu1", "kestu2", "kestu4", "kestu5", "kestu6", "kestu7"];
// Text queries rather than role queries: role queries over the 25-tile grid are slow in jsdom.
const button = (name: string | RegExp) => {
  const found = Array.from(document.querySelectorAll("button")).filter((element) => {
    const text = element.textContent ?? "";
    return typeof name === "string" ? text === name : name.test(text);
  });
  if (found.length !== 1) throw new Error(`${found.length} buttons match ${String(name)}`);
  return found[0]!;
};
const tile = (name: string) => {
  const found = document.querySelector<HTMLButtonElement>(`button[title="${name}"]`);
  if (!found) throw new Error(`no tile ${name}`);
  return found;
};
const isPressed = (element: Element) => element.getAttribute("aria-pressed") === "true";
const section = (title: string) => screen.getByText(title, { selector: "h2" }).closest("section")!;
const cardsIn = (title: string) =>
  Array.from(section(title).querySelectorAll<HTMLButtonElement>("button[aria-pressed]"));
const pressedIn = (title: string) =>
  cardsIn(title)
    .filter(isPressed)
    .map((element) => element.textContent);

function setShowcase(ids: string[]) {
  act(() => usePetStore.getState().setShowcasePetIds(ids));
}

describe("ShowcaseComposerPage", () => {
  it("applies a theme: the count and the highlighted tiles follow the store", () => {
    render(<ShowcaseComposerPage />);
    expect(screen.getByText(/^6 figures selected;/)).toBeTruthy();
    expect(isPressed(tile("Orange Star Astronaut"))).toBe(true);

    fireEvent.click(button("Nimbrel Folk"));
    expect(usePetStore.getState().themeId).toBe("nimbrel-circle");
    expect(isPressed(tile("Nimbrel · Clear Blue"))).toBe(true);
    expect(isPressed(tile("Orange Star Astronaut"))).toBe(false);

    fireEvent.click(tile("Nimbrel · Clear Blue"));
    expect(screen.getByText(/^5 figures selected;/)).toBeTruthy();
    expect(isPressed(tile("Nimbrel · Clear Blue"))).toBe(false);
    expect(saves).toHaveBeenCalled();
  });

  it("shows the theme and figure names in Chinese when the language is zh", () => {
    act(() => usePetStore.setState({ language: "zh" }));
    render(<ShowcaseComposerPage />);
    expect(button("宁布尔")).toBeTruthy();
    expect(screen.getByText("展柜搭配", { selector: "h1" })).toBeTruthy();
  });

  it("disables the single row above four figures and ignores clicks on it", () => {
    setShowcase(kestu.slice(0, 4));
    render(<ShowcaseComposerPage />);
    const singleRow = () => button(/Single Row/);
    expect(singleRow().disabled).toBe(false);
    fireEvent.click(singleRow());
    expect(usePetStore.getState().showcaseLayoutId).toBe("single-row");
    expect(isPressed(singleRow())).toBe(true);

    fireEvent.click(tile("Lantern Keeper · Amber"));
    expect(singleRow().disabled).toBe(true);
    expect(singleRow().style.opacity).toBe("0.45");
    expect(usePetStore.getState().showcaseLayoutId).toBe("tiered-rows");
    fireEvent.click(singleRow());
    expect(usePetStore.getState().showcaseLayoutId).toBe("tiered-rows");

    fireEvent.click(tile("Lantern Keeper · Amber"));
    expect(singleRow().disabled).toBe(false);
  });

  it("keeps the last figure and takes no seventh", () => {
    setShowcase(["kestu1"]);
    render(<ShowcaseComposerPage />);
    fireEvent.click(tile("Lantern Keeper · Ink"));
    expect(usePetStore.getState().showcasePetIds).toEqual(["kestu1"]);

    setShowcase(kestu);
    fireEvent.click(tile("Orange Star Astronaut"));
    expect(usePetStore.getState().showcasePetIds).toEqual(kestu);
    expect(isPressed(tile("Orange Star Astronaut"))).toBe(false);
  });

  it("collapses the stands to three and highlights only a stand the store keeps", () => {
    render(<ShowcaseComposerPage />);
    expect(cardsIn("Base").map((card) => card.textContent)).toEqual([
      expect.stringMatching(/^Classic Round Stand/),
      expect.stringMatching(/^Museum Plinth/),
      expect.stringMatching(/^Acrylic Disk/),
    ]);
    fireEvent.click(button("Show all 4"));
    expect(cardsIn("Base")).toHaveLength(4);
    fireEvent.click(button("Collapse"));
    expect(cardsIn("Base")).toHaveLength(3);

    fireEvent.click(button(/^Museum Plinth/));
    expect(pressedIn("Base")).toEqual([expect.stringMatching(/^Museum Plinth/)]);

    fireEvent.click(button(/^Acrylic Disk/));
    expect(usePetStore.getState().showcaseBaseId).toBe("mixed-rounds");
    expect(pressedIn("Base")).toEqual([]);
  });

  it("shows a figure's emoji when its thumbnail fails, and custom figures last with the bear", () => {
    const user = "user-3f2b8c1e-9a4d-4e6b-8f1a-2c3d4e5f6a7b";
    render(<ShowcaseComposerPage />);
    const ink = tile("Lantern Keeper · Ink");
    const image = ink.querySelector("img")!;
    expect(image.getAttribute("src")).toBe("/models/kestu1/thumbnail.png");
    fireEvent.error(image);
    expect(ink.querySelector("img")).toBeNull();
    expect(ink.textContent).toBe("🏮Lantern Keeper · Ink");

    act(() => {
      const figure = customFigure(user, { name: "Desk Owl" });
      setCustomPetRecords([figure]);
      useCustomFigureStore.setState({ figures: [figure] });
    });
    const last = cardsIn("Showcase Figures").at(-1)!;
    expect(last.textContent).toBe("🧸Desk Owl");
    expect(last.querySelector("img")).toBeNull();
  });
});

describe("presets on the composer", () => {
  const preset = (name: string, layout: string, ids: string[]): SavedPreset => ({
    id: `preset-${name}`,
    name,
    showcasePetIds: ids,
    showcaseLayoutId: layout,
    showcaseBaseId: "mixed-rounds",
    showcaseBackdropId: "transparent",
  });
  const field = () =>
    screen.getByPlaceholderText<HTMLInputElement>("Name and save the current arrangement");
  const saveButton = () => button("Save");

  it("saves only a name that is not blank, trimmed, from the button or Enter", () => {
    render(<ShowcaseComposerPage />);
    expect(screen.getByText("No presets saved yet")).toBeTruthy();
    expect(saveButton().disabled).toBe(true);
    fireEvent.change(field(), { target: { value: "   " } });
    expect(saveButton().disabled).toBe(true);
    fireEvent.keyDown(field(), { key: "Enter" });
    expect(usePetStore.getState().savedPresets).toEqual([]);

    fireEvent.change(field(), { target: { value: "  Shelf  " } });
    fireEvent.keyDown(field(), { key: "Enter" });
    expect(usePetStore.getState().savedPresets.map((p) => p.name)).toEqual(["Shelf"]);
    expect(field().value).toBe("");
    expect(screen.getByText("6 figures · Six Stands")).toBeTruthy();

    fireEvent.change(field(), { target: { value: "Desk" } });
    fireEvent.click(saveButton());
    expect(usePetStore.getState().savedPresets.map((p) => p.name)).toEqual(["Shelf", "Desk"]);
  });

  it("names an older layout as the store resolves it and acts on row positions", () => {
    usePetStore.setState({
      savedPresets: [
        preset("Old wall", "series-wall", ["kestu1", "kestu2", "kestu4"]),
        preset("Pair", "single-row", ["zibbo-01", "zibbo-02"]),
      ],
    });
    render(<ShowcaseComposerPage />);
    expect(screen.getByText("3 figures · Compact Rows")).toBeTruthy();
    expect(screen.getByText("2 figures · Single Row")).toBeTruthy();

    fireEvent.click(screen.getAllByText("Delete", { selector: "button" })[0]!);
    fireEvent.click(screen.getAllByText("Apply", { selector: "button" })[0]!);
    const state = usePetStore.getState();
    expect(state.savedPresets.map((p) => p.name)).toEqual(["Pair"]);
    expect(state.showcasePetIds).toEqual(["zibbo-01", "zibbo-02"]);
    expect(state.showcaseLayoutId).toBe("single-row");
  });

  it("keeps the list at twenty presets but still empties the field", () => {
    usePetStore.setState({
      savedPresets: Array.from({ length: 20 }, (_, i) => preset(`P${i}`, "hero-steps", kestu)),
    });
    render(<ShowcaseComposerPage />);
    fireEvent.change(field(), { target: { value: "One more" } });
    fireEvent.click(saveButton());
    expect(usePetStore.getState().savedPresets).toHaveLength(20);
    expect(screen.queryByText("One more")).toBeNull();
    expect(field().value).toBe("");
  });
});

it("randomizes through the store", () => {
  const randomize = vi.fn();
  usePetStore.setState({ randomizeDisplay: randomize });
  render(<ShowcaseComposerPage />);
  fireEvent.click(button("Randomize"));
  expect(randomize).toHaveBeenCalledTimes(1);
});
