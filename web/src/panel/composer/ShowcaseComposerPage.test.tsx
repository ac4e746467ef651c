// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useCustomFigureStore } from "@/state/customFigures/customFigureStore";
import { setCustomPetRecords } from "@/state/registry";
import { usePetStore, type SavedPreset } from "@/state/store";
import { customFigure } from "@/state/testing/fakeHost";
import { ShowcaseComposerPage } from "./ShowcaseComposerPage";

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
const button = (name: string | RegExp) => screen.getByRole("button", { name });
const pressed = (name: string | RegExp) => button(name).getAttribute("aria-pressed") === "true";
const section = (title: string) => screen.getByRole("heading", { name: title }).closest("section")!;
const pressedIn = (title: string) =>
  within(section(title))
    .queryAllByRole("button", { pressed: true })
    .map((element) => element.getAttribute("title") ?? element.textContent);

function setShowcase(ids: string[]) {
  act(() => usePetStore.getState().setShowcasePetIds(ids));
}

describe("ShowcaseComposerPage", () => {
  it("applies a theme: the count and the highlighted tiles follow the store", () => {
    render(<ShowcaseComposerPage />);
    expect(screen.getByText(/^6 figures selected;/)).toBeTruthy();
    expect(pressed("Orange Star Astronaut")).toBe(true);

    fireEvent.click(button("Nimbrel Folk"));
    expect(usePetStore.getState().themeId).toBe("nimbrel-circle");
    expect(pressed("Nimbrel · Clear Blue")).toBe(true);
    expect(pressed("Orange Star Astronaut")).toBe(false);

    fireEvent.click(button("Nimbrel · Clear Blue"));
    expect(screen.getByText(/^5 figures selected;/)).toBeTruthy();
    expect(pressed("Nimbrel · Clear Blue")).toBe(false);
    expect(saves).toHaveBeenCalled();
  });

  it("shows the theme and figure names in Chinese when the language is zh", () => {
    act(() => usePetStore.setState({ language: "zh" }));
    render(<ShowcaseComposerPage />);
    expect(button("宁布尔")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "展柜搭配" })).toBeTruthy();
  });

  it("disables the single row above four figures and ignores clicks on it", () => {
    setShowcase(kestu.slice(0, 4));
    render(<ShowcaseComposerPage />);
    const singleRow = () => button(/^Single Row/);
    expect((singleRow() as HTMLButtonElement).disabled).toBe(false);
    fireEvent.click(singleRow());
    expect(usePetStore.getState().showcaseLayoutId).toBe("single-row");
    expect(pressed(/^Single Row/)).toBe(true);

    fireEvent.click(button("Lantern Keeper · Amber"));
    expect((singleRow() as HTMLButtonElement).disabled).toBe(true);
    expect(singleRow().style.opacity).toBe("0.45");
    expect(usePetStore.getState().showcaseLayoutId).toBe("tiered-rows");
    fireEvent.click(singleRow());
    expect(usePetStore.getState().showcaseLayoutId).toBe("tiered-rows");

    fireEvent.click(button("Lantern Keeper · Amber"));
    expect((singleRow() as HTMLButtonElement).disabled).toBe(false);
  });

  it("keeps the last figure and takes no seventh", () => {
    setShowcase(["kestu1"]);
    render(<ShowcaseComposerPage />);
    fireEvent.click(button("Lantern Keeper · Ink"));
    expect(usePetStore.getState().showcasePetIds).toEqual(["kestu1"]);

    setShowcase(kestu);
    fireEvent.click(button("Orange Star Astronaut"));
    expect(usePetStore.getState().showcasePetIds).toEqual(kestu);
    expect(pressed("Orange Star Astronaut")).toBe(false);
  });

  it("collapses the stands to three and highlights only a stand the store keeps", () => {
    render(<ShowcaseComposerPage />);
    const stands = () => within(section("Base")).getAllByRole("button", { pressed: false });
    expect(stands().map((card) => card.textContent)).toEqual([
      expect.stringMatching(/^Classic Round Stand/),
      expect.stringMatching(/^Museum Plinth/),
      expect.stringMatching(/^Acrylic Disk/),
    ]);
    fireEvent.click(button("Show all 4"));
    expect(stands()).toHaveLength(4);
    fireEvent.click(button("Collapse"));
    expect(stands()).toHaveLength(3);

    fireEvent.click(button(/^Museum Plinth/));
    expect(pressedIn("Base")).toEqual([expect.stringMatching(/^Museum Plinth/)]);

    fireEvent.click(button(/^Acrylic Disk/));
    expect(usePetStore.getState().showcaseBaseId).toBe("mixed-rounds");
    expect(pressedIn("Base")).toEqual([]);
  });

  it("shows a figure's emoji when its thumbnail fails, and custom figures last with the bear", () => {
    const user = "user-3f2b8c1e-9a4d-4e6b-8f1a-2c3d4e5f6a7b";
    render(<ShowcaseComposerPage />);
    const tile = button("Lantern Keeper · Ink");
    const image = tile.querySelector("img")!;
    expect(image.getAttribute("src")).toBe("/models/kestu1/thumbnail.png");
    fireEvent.error(image);
    expect(tile.querySelector("img")).toBeNull();
    expect(tile.textContent).toBe("🏮Lantern Keeper · Ink");

    act(() => {
      const figure = customFigure(user, { name: "Desk Owl" });
      setCustomPetRecords([figure]);
      useCustomFigureStore.setState({ figures: [figure] });
    });
    const tiles = within(section("Showcase Figures")).getAllByRole("button");
    expect(tiles.at(-1)!.textContent).toBe("🧸Desk Owl");
    expect(tiles.at(-1)!.querySelector("img")).toBeNull();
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
  const field = () => screen.getByPlaceholderText("Name and save the current arrangement");
  const saveButton = () => button("Save") as HTMLButtonElement;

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
    expect((field() as HTMLInputElement).value).toBe("");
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

    fireEvent.click(screen.getAllByRole("button", { name: "Delete" })[0]!);
    fireEvent.click(screen.getAllByRole("button", { name: "Apply" })[0]!);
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
    expect((field() as HTMLInputElement).value).toBe("");
  });
});

it("randomizes through the store", () => {
  const randomize = vi.fn();
  usePetStore.setState({ randomizeDisplay: randomize });
  render(<ShowcaseComposerPage />);
  fireEvent.click(button("Randomize"));
  expect(randomize).toHaveBeenCalledTimes(1);
});
