// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { removeFakeBridge } from "@/shell/testBridge";
import type { CustomFigureRecord } from "@/state/customFigureRecord";
import { useCustomFigureStore } from "@/state/customFigures/customFigureStore";
import { customFigureToPetRecord, setCustomPetRecords } from "@/state/registry";
import { defaultPetRecord, usePetStore } from "@/state/store";
import { customFigure } from "@/state/testing/fakeHost";
import { CustomFiguresPage } from "./CustomFiguresPage";
import { deferred, installScriptedHost, type ScriptedHost } from "./testing/scriptedHost";

// The wizard has its own tests; here only its opening and its callbacks matter.
const wizard = vi.hoisted(() => ({
  props: null as { onClose: () => void; onImported: () => Promise<void> | void } | null,
}));
vi.mock("./LazyImportWizard", () => ({
  LazyImportWizard: (props: { onClose: () => void; onImported: () => Promise<void> }) => {
    wizard.props = props;
    return <div role="dialog" aria-label="import wizard" />;
  },
}));

const robotId = "user-00000000-0000-4000-8000-00000000000a";
const dragonId = "user-00000000-0000-4000-8000-00000000000b";
const robot = customFigure(robotId, {
  name: "Robot",
  description: "Tin toy",
  displayConfig: { display_scale: 1.4, material_finish: "original" },
  updatedAt: "2024-05-06T07:08:09.123Z",
});
const dragon = customFigure(dragonId, {
  name: "dragon",
  description: "",
  sourceFileName: "dragon-final.glb",
});

let host: ScriptedHost;
let figures: CustomFigureRecord[];
let confirmAnswer: boolean;

beforeEach(() => {
  figures = [robot, dragon];
  confirmAnswer = true;
  host = installScriptedHost({
    list_custom_figures: () => figures,
    get_custom_thumbnail_path: () => null,
    "plugin:dialog|confirm": () => confirmAnswer,
    delete_custom_figure: (args) => {
      figures = figures.filter((figure) => figure.id !== args.id);
      return null;
    },
    reveal_custom_figure: () => null,
  });
  setCustomPetRecords(figures);
  useCustomFigureStore.setState({ figures, status: "ready", error: null, notice: null });
  usePetStore.setState({
    language: "en",
    currentPet: defaultPetRecord,
    displayMode: "showcase",
    showcasePetIds: ["zibbo-01", robotId, "zibbo-02"],
  });
  wizard.props = null;
});

afterEach(() => {
  cleanup();
  vi.clearAllTimers();
  setCustomPetRecords([]);
  removeFakeBridge();
});

function renderPage(props: Partial<Parameters<typeof CustomFiguresPage>[0]> = {}) {
  const onShowDisplay = vi.fn();
  const onOpenTutorials = vi.fn();
  render(
    <CustomFiguresPage
      onShowDisplay={onShowDisplay}
      onOpenTutorials={onOpenTutorials}
      {...props}
    />,
  );
  return { onShowDisplay, onOpenTutorials };
}

const card = (id: string) => document.querySelector(`[data-figure-id="${id}"]`) as HTMLElement;
const cardButton = (id: string, name: string) => within(card(id)).getByRole("button", { name });
const press = async (element: HTMLElement) => {
  await act(async () => {
    fireEvent.click(element);
  });
};

describe("custom figures page", () => {
  it("lists the figures as cards with their texts and initials", async () => {
    renderPage();
    const cards = [...document.querySelectorAll("[data-figure-id]")];
    expect(cards.map((element) => element.getAttribute("data-figure-id"))).toEqual([
      robotId,
      dragonId,
    ]);
    expect(within(card(robotId)).getByText("Tin toy")).toBeTruthy();
    expect(within(card(dragonId)).getByText("dragon-final.glb")).toBeTruthy();
    expect(within(card(dragonId)).getByRole("img", { name: "dragon" }).textContent).toBe("D");
    expect(within(card(robotId)).getByText("Local creation")).toBeTruthy();
    expect(
      within(card(robotId))
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(["Display", "Edit", "Show in Folder", "Export Package", "Delete"]);
    await waitFor(() => expect(host.argsOf("get_custom_thumbnail_path")).toHaveLength(2));
  });

  it("shows a thumbnail once the list carries a new update time", async () => {
    renderPage();
    await waitFor(() => expect(host.argsOf("get_custom_thumbnail_path")).toHaveLength(2));
    expect(within(card(robotId)).queryByRole("img", { name: "Robot" })?.tagName).toBe("DIV");

    host.handlers.get_custom_thumbnail_path = (args) =>
      args.id === robotId ? `/data/custom-models/${robotId}/thumbnail.png` : null;
    const updated = {
      ...robot,
      updatedAt: "2024-05-06T07:09:00.000Z",
      thumbnailFile: "thumbnail.png",
    };
    await act(async () => useCustomFigureStore.setState({ figures: [updated, dragon] }));
    await waitFor(() =>
      expect(within(card(robotId)).getByRole("img", { name: "Robot" }).tagName).toBe("IMG"),
    );
    expect(within(card(robotId)).getByRole("img").getAttribute("src")).toBe(
      `asset://localhost/${encodeURIComponent(`/data/custom-models/${robotId}/thumbnail.png`)}`,
    );
    expect(within(card(dragonId)).getByRole("img").tagName).toBe("DIV");
  });

  it("displays a figure in the single view and marks its card", async () => {
    const { onShowDisplay } = renderPage();
    await press(cardButton(robotId, "Display"));
    const pet = usePetStore.getState();
    expect(pet.currentPet).toEqual(customFigureToPetRecord(robot));
    expect(pet.displayMode).toBe("single");
    expect(onShowDisplay).toHaveBeenCalledTimes(1);
    expect(cardButton(robotId, "Display").getAttribute("aria-pressed")).toBe("true");
    expect(cardButton(dragonId, "Display").getAttribute("aria-pressed")).toBe("false");
  });

  it("leaves everything alone when the deletion is declined", async () => {
    confirmAnswer = false;
    usePetStore.setState({ currentPet: customFigureToPetRecord(robot) });
    renderPage();
    await press(cardButton(robotId, "Delete"));
    expect(host.argsOf("plugin:dialog|confirm")).toEqual([
      { message: "Delete “Robot”? This removes Vellicor's saved model copy." },
    ]);
    expect(host.argsOf("delete_custom_figure")).toHaveLength(0);
    expect(usePetStore.getState().currentPet.id).toBe(robotId);
    expect(usePetStore.getState().showcasePetIds).toEqual(["zibbo-01", robotId, "zibbo-02"]);
    expect(card(robotId)).toBeTruthy();
  });

  it("deleting the displayed figure returns to the default figure with the notice", async () => {
    usePetStore.setState({ currentPet: customFigureToPetRecord(robot) });
    renderPage();
    await press(cardButton(robotId, "Delete"));
    expect(host.argsOf("delete_custom_figure")).toEqual([{ id: robotId }]);
    expect(card(robotId)).toBeNull();
    expect(usePetStore.getState().currentPet).toBe(defaultPetRecord);
    expect(usePetStore.getState().showcasePetIds).toEqual(["zibbo-01", "zibbo-02"]);
    expect(screen.getByRole("status").textContent).toBe(
      "The active local figure was deleted, so the desktop display returned to the bundled default.",
    );
  });

  it("deleting a figure only in the showcase takes it out of the showcase without a notice", async () => {
    renderPage();
    await press(cardButton(robotId, "Delete"));
    expect(usePetStore.getState().showcasePetIds).toEqual(["zibbo-01", "zibbo-02"]);
    expect(usePetStore.getState().currentPet).toBe(defaultPetRecord);
    expect(useCustomFigureStore.getState().notice).toBeNull();
  });

  it("waits for the native deletion and stops silently when it fails", async () => {
    const deletion = deferred<null>();
    host.handlers.delete_custom_figure = () => deletion.promise;
    usePetStore.setState({ currentPet: customFigureToPetRecord(robot) });
    renderPage();
    await press(cardButton(robotId, "Delete"));
    expect(host.argsOf("list_custom_figures")).toHaveLength(0);
    await act(async () => deletion.reject("Custom figure not found"));
    expect(host.argsOf("list_custom_figures")).toHaveLength(0);
    expect(usePetStore.getState().currentPet.id).toBe(robotId);
    expect(usePetStore.getState().showcasePetIds).toContain(robotId);
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("reveals a figure and ignores a failure", async () => {
    host.handlers.reveal_custom_figure = () => {
      throw "Custom figure not found";
    };
    renderPage();
    await press(cardButton(dragonId, "Show in Folder"));
    expect(host.argsOf("reveal_custom_figure")).toEqual([{ id: dragonId }]);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("exports a figure to the chosen destination", async () => {
    host.handlers["plugin:dialog|save"] = () => "/home/me/robot";
    host.handlers.export_custom_figure_package = (args) => args.destinationPath;
    renderPage();
    await press(cardButton(robotId, "Export Package"));
    expect(host.argsOf("plugin:dialog|save")).toEqual([
      {
        options: {
          defaultPath: "Robot.kestufigure",
          filters: [{ name: "Vellicor Figure", extensions: ["kestufigure"] }],
        },
      },
    ]);
    expect(host.argsOf("export_custom_figure_package")).toEqual([
      { id: robotId, destinationPath: "/home/me/robot.kestufigure" },
    ]);
  });

  it("opens the wizard from the header and from the empty state, and refreshes after an import", async () => {
    const { onOpenTutorials } = renderPage();
    await press(screen.getByRole("button", { name: "Open Tutorials" }));
    expect(onOpenTutorials).toHaveBeenCalledTimes(1);
    await press(screen.getByRole("button", { name: "Import Figure" }));
    expect(screen.getByRole("dialog", { name: "import wizard" })).toBeTruthy();
    figures = [
      customFigure("user-00000000-0000-4000-8000-00000000000c", { name: "Cat" }),
      ...figures,
    ];
    await act(async () => wizard.props?.onImported());
    expect(document.querySelectorAll("[data-figure-id]")).toHaveLength(3);
    await act(async () => wizard.props?.onClose());
    expect(screen.queryByRole("dialog")).toBeNull();

    cleanup();
    figures = [];
    useCustomFigureStore.setState({ figures: [], status: "ready" });
    renderPage();
    expect(screen.getByText("No custom figures yet")).toBeTruthy();
    await press(screen.getByRole("button", { name: "Choose GLB File" }));
    expect(screen.getByRole("dialog", { name: "import wizard" })).toBeTruthy();
  });

  it("loads the list itself while the store is idle, and shows a failure with a retry", async () => {
    const listing = deferred<CustomFigureRecord[]>();
    host.handlers.list_custom_figures = () => listing.promise;
    useCustomFigureStore.setState({ figures: [], status: "idle" });
    renderPage();
    await waitFor(() => expect(screen.getByText("Reading local figures…")).toBeTruthy());
    expect(screen.queryByText("No custom figures yet")).toBeNull();
    await act(async () => listing.reject("Permission denied"));
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toContain("Permission denied");
    expect(screen.getByText("No custom figures yet")).toBeTruthy();

    host.handlers.list_custom_figures = () => figures;
    await press(within(alert).getByRole("button", { name: "Retry" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(document.querySelectorAll("[data-figure-id]")).toHaveLength(2);
  });
});

describe("edit dialog", () => {
  const nameField = () => screen.getByRole("textbox", { name: "Name" }) as HTMLInputElement;

  it("saves name and description with the figure's own display configuration and refreshes", async () => {
    host.handlers.update_custom_figure_metadata = (args) => {
      const updated = { ...robot, name: String(args.name), updatedAt: "2024-05-07T00:00:00.000Z" };
      figures = [updated, dragon];
      return updated;
    };
    renderPage();
    await press(cardButton(robotId, "Edit"));
    expect(screen.getByText("Edit Figure Details")).toBeTruthy();
    expect(nameField().value).toBe("Robot");
    fireEvent.change(nameField(), { target: { value: "Robot Mk II" } });
    await press(screen.getByRole("button", { name: "Save Changes" }));
    expect(host.argsOf("update_custom_figure_metadata")).toEqual([
      {
        id: robotId,
        name: "Robot Mk II",
        description: "Tin toy",
        displayConfig: { display_scale: 1.4, material_finish: "original" },
      },
    ]);
    expect(screen.queryByText("Edit Figure Details")).toBeNull();
    expect(within(card(robotId)).getByText("Robot Mk II")).toBeTruthy();
  });

  it("keeps the dialog open with the refusal and the typed values", async () => {
    host.handlers.update_custom_figure_metadata = () => {
      throw "Name cannot contain control characters";
    };
    renderPage();
    await press(cardButton(robotId, "Edit"));
    fireEvent.change(nameField(), { target: { value: "Ro\tbot" } });
    await press(screen.getByRole("button", { name: "Save Changes" }));
    expect(screen.getByRole("alert").textContent).toBe("Name cannot contain control characters");
    expect(nameField().value).toBe("Ro\tbot");
    expect(
      (screen.getByRole("button", { name: "Save Changes" }) as HTMLButtonElement).disabled,
    ).toBe(false);
  });

  it("disables saving for a blank name and while saving, and closes without saving", async () => {
    const update = deferred<CustomFigureRecord>();
    host.handlers.update_custom_figure_metadata = () => update.promise;
    renderPage();
    await press(cardButton(dragonId, "Edit"));
    const save = screen.getByRole("button", { name: "Save Changes" }) as HTMLButtonElement;
    fireEvent.change(nameField(), { target: { value: "   " } });
    expect(save.disabled).toBe(true);
    fireEvent.change(nameField(), { target: { value: "Drake" } });
    await press(save);
    expect((screen.getByRole("button", { name: "Saving…" }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    await act(async () => update.resolve(dragon));
    expect(screen.queryByText("Edit Figure Details")).toBeNull();

    await press(cardButton(dragonId, "Edit"));
    await press(screen.getByRole("button", { name: "Close" }));
    expect(screen.queryByText("Edit Figure Details")).toBeNull();
    expect(host.argsOf("update_custom_figure_metadata")).toHaveLength(1);
  });
});
