// @vitest-environment jsdom
import { useEffect } from "react";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { removeFakeBridge } from "@/shell/testBridge";
import type { CustomGlbInspection, PreparedImportResult } from "@/state/commands";
import { usePetStore } from "@/state/store";
import { customFigure } from "@/state/testing/fakeHost";
import {
  deferred,
  installScriptedHost,
  type ScriptedHost,
} from "@/panel/customFigures/testing/scriptedHost";
import type { ModelPreviewCanvasProps } from "./ModelPreviewCanvas";
import { ImportWizard } from "./ImportWizard";

// The 3D preview is replaced by a stand-in that reports ready on every configuration it gets,
// hands over a scripted capture, and can fail on demand.
const preview = vi.hoisted(() => ({
  props: null as ModelPreviewCanvasProps | null,
  capture: (async () => new Uint8Array([137, 80, 78])) as () => Promise<Uint8Array>,
  fail: null as string | null,
}));
vi.mock("./ModelPreviewCanvas", () => ({
  ModelPreviewCanvas: (props: ModelPreviewCanvasProps) => {
    preview.props = props;
    const { onCaptureReady, onPreviewReady, onPreviewError, displayConfig } = props;
    useEffect(() => onCaptureReady(() => preview.capture()), [onCaptureReady]);
    useEffect(() => {
      if (preview.fail !== null) onPreviewError(preview.fail);
      else onPreviewReady();
    }, [displayConfig, onPreviewReady, onPreviewError]);
    return <div data-testid="preview">{props.modelPath}</div>;
  },
}));

function inspectionOf(overrides: Partial<CustomGlbInspection> = {}): CustomGlbInspection {
  return {
    classification: "ready",
    bytes: 2 * 1024 * 1024,
    assetVersion: "2.0",
    generator: "test",
    counts: {
      scenes: 1,
      nodes: 2,
      meshes: 3,
      primitives: 3,
      accessors: 9,
      materials: 1,
      images: 0,
      textures: 0,
      animations: 0,
      triangles: 12345,
    },
    requiredExtensions: [],
    usedExtensions: [],
    unsupportedRequiredExtensions: [],
    externalResources: [],
    warnings: [],
    errors: [],
    ...overrides,
  };
}

let operations = 0;
function preparedFor(): PreparedImportResult {
  operations += 1;
  return {
    operationId: `op-${operations}`,
    proposedId: `user-00000000-0000-4000-8000-00000000000${operations}`,
    sourceFileName: "Robot.glb",
    stagingModelPath: `/data/custom-models/.staging/op-${operations}/model.glb`,
    sha256: "b".repeat(64),
    inspection: inspectionOf(),
    suggestedName: null,
    suggestedDescription: null,
    suggestedDisplayConfig: null,
  };
}

let host: ScriptedHost;
let onClose: ReturnType<typeof vi.fn>;
let onImported: ReturnType<typeof vi.fn>;

beforeEach(() => {
  operations = 0;
  preview.props = null;
  preview.fail = null;
  preview.capture = async () => new Uint8Array([137, 80, 78]);
  usePetStore.setState({ language: "en" });
  host = installScriptedHost({
    "plugin:dialog|open": () => "/home/me/Robot.GLB",
    inspect_custom_model_source: () => inspectionOf(),
    import_custom_model: () => preparedFor(),
    cancel_custom_model_import: () => null,
    save_custom_figure_metadata: (args) =>
      customFigure("user-00000000-0000-4000-8000-000000000001", {
        name: String(args.name).trim(),
        displayConfig: args.displayConfig as Record<string, unknown>,
      }),
    save_custom_figure_thumbnail: () =>
      customFigure("user-00000000-0000-4000-8000-000000000001", { thumbnailFile: "thumbnail.png" }),
  });
  onClose = vi.fn();
  onImported = vi.fn(async () => {});
});

afterEach(() => {
  cleanup();
  removeFakeBridge();
});

function renderWizard() {
  return render(<ImportWizard onClose={onClose} onImported={onImported} />);
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const click = async (name: string | RegExp) => {
  await act(async () => {
    fireEvent.click(button(name));
  });
};

async function chooseFile() {
  await click(/Choose (GLB File|Another)/);
  await screen.findByText("Ready");
}

async function stage() {
  await chooseFile();
  await click("Copy and Preview");
  await screen.findByTestId("preview");
}

const nameField = () => screen.getByRole("textbox", { name: "Name" }) as HTMLInputElement;

describe("choosing a file", () => {
  it("opens the GLB dialog, proposes the name and shows the inspection", async () => {
    renderWizard();
    await chooseFile();
    expect(host.argsOf("plugin:dialog|open")).toEqual([
      {
        options: {
          multiple: false,
          directory: false,
          filters: [{ name: "glTF Binary", extensions: ["glb"] }],
        },
      },
    ]);
    expect(host.argsOf("inspect_custom_model_source")).toEqual([
      { sourcePath: "/home/me/Robot.GLB" },
    ]);
    expect(screen.getByText("/home/me/Robot.GLB")).toBeTruthy();
    expect(screen.getByText("2.0 MiB")).toBeTruthy();
    expect(screen.getByText(`3 meshes · ${(12345).toLocaleString()} triangles`)).toBeTruthy();
    expect(button("Choose Another")).toBeTruthy();
    await click("Copy and Preview");
    expect(nameField().value).toBe("Robot");
  });

  it("changes nothing when the dialog is cancelled, before and after a file was chosen", async () => {
    host.handlers["plugin:dialog|open"] = () => null;
    renderWizard();
    await click("Choose GLB File");
    expect(button("Choose GLB File")).toBeTruthy();
    expect(host.argsOf("inspect_custom_model_source")).toHaveLength(0);

    host.handlers["plugin:dialog|open"] = () => "/m/first.glb";
    await chooseFile();
    host.handlers["plugin:dialog|open"] = () => ["/m/a.glb", "/m/b.glb"]; // not one text
    await click("Choose Another");
    expect(screen.getByText("/m/first.glb")).toBeTruthy();
    expect(screen.getByText("Ready")).toBeTruthy();
    expect(host.argsOf("inspect_custom_model_source")).toHaveLength(1);
  });

  it("shows the dialog's and the inspection's failures in the red box", async () => {
    host.handlers["plugin:dialog|open"] = () => {
      throw "Command plugin:dialog|open not allowed by ACL";
    };
    renderWizard();
    await click("Choose GLB File");
    expect(screen.getByRole("alert").textContent).toBe(
      "Import did not complete" + "Command plugin:dialog|open not allowed by ACL",
    );

    host.handlers["plugin:dialog|open"] = () => "/m/notes.txt";
    host.handlers.inspect_custom_model_source = () => {
      throw "Only .glb files can be imported";
    };
    await click("Choose GLB File");
    expect(screen.getByRole("alert").textContent).toContain("Only .glb files can be imported");
    expect(screen.getByText("/m/notes.txt")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Copy and Preview" })).toBeNull();
  });

  it("offers no copy for an invalid file and replaces the inspection with another file", async () => {
    host.handlers.inspect_custom_model_source = () =>
      inspectionOf({
        classification: "invalid",
        counts: null,
        warnings: ["Generator unknown"],
        errors: ["GLB header is too short"],
      });
    renderWizard();
    await click("Choose GLB File");
    await screen.findByText("Invalid file");
    expect(screen.getByText("Generator unknown")).toBeTruthy();
    expect(screen.getByText("GLB header is too short")).toBeTruthy();
    expect(screen.queryByText(/meshes/)).toBeNull();
    expect(screen.queryByRole("button", { name: "Copy and Preview" })).toBeNull();

    host.handlers.inspect_custom_model_source = () => inspectionOf({ classification: "warning" });
    await click("Choose Another");
    await screen.findByText("Ready with warning");
    expect(screen.queryByText("GLB header is too short")).toBeNull();
    expect((button("Copy and Preview") as HTMLButtonElement).disabled).toBe(false);
  });

  it.each([
    [157_286_400, false],
    [157_286_401, true],
  ])("a file of %i bytes needs confirmation: %s", async (bytes, needsConfirmation) => {
    host.handlers.inspect_custom_model_source = () => inspectionOf({ bytes });
    renderWizard();
    await chooseFile();
    const copy = button("Copy and Preview") as HTMLButtonElement;
    const checkbox = screen.queryByRole("checkbox");
    expect(checkbox !== null).toBe(needsConfirmation);
    expect(copy.disabled).toBe(needsConfirmation);
    if (checkbox) {
      expect(checkbox.parentElement?.textContent).toContain("This file is over 150 MiB");
      await click("Copy and Preview");
      expect(host.argsOf("import_custom_model")).toHaveLength(0);
      fireEvent.click(checkbox);
      expect(copy.disabled).toBe(false);
    }
    await click("Copy and Preview");
    expect(host.argsOf("import_custom_model")).toEqual([{ sourcePath: "/home/me/Robot.GLB" }]);
  });
});

describe("copying", () => {
  it("keeps the inspection after a refused copy and lets the user try again", async () => {
    host.handlers.import_custom_model = () => {
      throw "Not enough free space to import this model";
    };
    renderWizard();
    await chooseFile();
    await click("Copy and Preview");
    expect(screen.getByRole("alert").textContent).toContain("Not enough free space");
    expect(screen.getByText("Ready")).toBeTruthy();

    host.handlers.import_custom_model = () => preparedFor();
    await click("Copy and Preview");
    expect(screen.getByTestId("preview").textContent).toBe(
      "/data/custom-models/.staging/op-1/model.glb",
    );
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByRole("button", { name: /Choose/ })).toBeNull();
  });

  it("keeps the copy that answers last and discards the other", async () => {
    const first = deferred<PreparedImportResult>();
    const second = deferred<PreparedImportResult>();
    const answers = [first.promise, second.promise];
    host.handlers.import_custom_model = () => answers.shift();
    renderWizard();
    await chooseFile();
    await click("Copy and Preview");
    await click("Copy and Preview");
    await act(async () => first.resolve(preparedFor()));
    await act(async () => second.resolve(preparedFor()));
    expect(screen.getByTestId("preview").textContent).toContain("op-2");
    expect(host.argsOf("cancel_custom_model_import")).toEqual([{ operationId: "op-1" }]);
  });

  it("drops a copy of the file chosen before and cancels its staged folder", async () => {
    const stale = deferred<PreparedImportResult>();
    const staleFailure = deferred<PreparedImportResult>();
    const answers = [stale.promise, staleFailure.promise];
    host.handlers.import_custom_model = () => answers.shift() ?? preparedFor();
    host.handlers["plugin:dialog|open"] = () => "/m/first.glb";
    renderWizard();
    await chooseFile();
    await click("Copy and Preview");
    host.handlers["plugin:dialog|open"] = () => "/m/second.glb";
    await chooseFile(); // "Choose Another" while the first copy runs
    await click("Copy and Preview");
    host.handlers["plugin:dialog|open"] = () => "/m/third.glb";
    await chooseFile();

    await act(async () => stale.resolve(preparedFor()));
    await act(async () => staleFailure.reject("No space left on device (os error 28)"));
    expect(screen.queryByTestId("preview")).toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByText("/m/third.glb")).toBeTruthy();
    expect(host.argsOf("cancel_custom_model_import")).toEqual([{ operationId: "op-1" }]);

    await click("Copy and Preview");
    expect(screen.getByTestId("preview").textContent).toContain("op-2");
    expect(nameField().value).toBe("third");
    await click("Save to Custom Figures");
    expect(host.argsOf("save_custom_figure_metadata").map((args) => args.operationId)).toEqual([
      "op-2",
    ]);
    expect(host.argsOf("import_custom_model").map((args) => args.sourcePath)).toEqual([
      "/m/first.glb",
      "/m/second.glb",
      "/m/third.glb",
    ]);
  });

  it("cancels a staged copy that answered while the dialog for another file was open", async () => {
    const dialog = deferred<string>();
    renderWizard();
    await chooseFile();
    host.handlers["plugin:dialog|open"] = () => dialog.promise;
    await click("Choose Another");
    await click("Copy and Preview");
    expect(screen.getByTestId("preview").textContent).toContain("op-1");
    await act(async () => dialog.resolve("/m/other.glb"));
    await screen.findByText("Ready");
    expect(screen.queryByTestId("preview")).toBeNull();
    expect(host.argsOf("cancel_custom_model_import")).toEqual([{ operationId: "op-1" }]);
  });
});

describe("saving", () => {
  it("commits the typed values with the slider settings, saves the thumbnail and reports", async () => {
    renderWizard();
    await stage();
    fireEvent.change(nameField(), { target: { value: "  Robo  " } });
    fireEvent.change(screen.getByRole("textbox", { name: "Description" }), {
      target: { value: "Made at home" },
    });
    fireEvent.change(screen.getByRole("slider", { name: "Figure Scale" }), {
      target: { value: "1.5" },
    });
    fireEvent.change(screen.getByRole("slider", { name: "Default Rotation" }), {
      target: { value: "-0.5" },
    });
    // the preview gets every change at once
    expect(preview.props?.displayConfig).toMatchObject({ display_scale: 1.5 });
    expect(screen.getByText("1.50")).toBeTruthy();
    expect(
      screen.getByText("Preview ready. Adjust the sliders until the figure looks right."),
    ).toBeTruthy();

    await click("Save to Custom Figures");
    expect(host.argsOf("save_custom_figure_metadata")).toEqual([
      {
        operationId: "op-1",
        name: "  Robo  ",
        description: "Made at home",
        displayConfig: {
          display_scale: 1.5,
          vertical_offset: 0,
          horizontal_offset_x: 0,
          depth_offset_z: 0,
          default_rotation_y: -0.5,
          material_finish: "original",
        },
      },
    ]);
    expect(host.argsOf("save_custom_figure_thumbnail")).toEqual([
      { id: "user-00000000-0000-4000-8000-000000000001", data: [137, 80, 78] },
    ]);
    expect(screen.getByText("Figure Saved")).toBeTruthy();
    expect(screen.queryByTestId("preview")).toBeNull();
    expect(onImported).toHaveBeenCalledTimes(1);

    await click("Done");
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(host.argsOf("cancel_custom_model_import")).toHaveLength(0);
  });

  it("keeps saving disabled for a blank name and until the preview is ready", async () => {
    preview.fail = "Failed to load buffer";
    renderWizard();
    await stage();
    const save = button("Save to Custom Figures") as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    expect(screen.getByRole("alert").textContent).toContain("Failed to load buffer");
    expect(screen.getByText("Loading preview…")).toBeTruthy();

    cleanup();
    preview.fail = null;
    renderWizard();
    await stage();
    const saveAgain = button("Save to Custom Figures") as HTMLButtonElement;
    expect(saveAgain.disabled).toBe(false);
    fireEvent.change(nameField(), { target: { value: "   " } });
    expect(saveAgain.disabled).toBe(true);
  });

  it("shows a refused commit and succeeds with the same staged import after a fix", async () => {
    host.handlers.save_custom_figure_metadata = (args) => {
      if (String(args.name).includes("\t")) throw "Name cannot contain control characters";
      return customFigure("user-00000000-0000-4000-8000-000000000001");
    };
    renderWizard();
    await stage();
    fireEvent.change(nameField(), { target: { value: "Ro\tbo" } });
    await click("Save to Custom Figures");
    expect(screen.getByRole("alert").textContent).toContain(
      "Name cannot contain control characters",
    );
    expect(nameField().value).toBe("Ro\tbo");
    expect(onImported).not.toHaveBeenCalled();

    fireEvent.change(nameField(), { target: { value: "Robo" } });
    await click("Save to Custom Figures");
    expect(screen.getByText("Figure Saved")).toBeTruthy();
    expect(host.argsOf("save_custom_figure_metadata").map((args) => args.operationId)).toEqual([
      "op-1",
      "op-1",
    ]);
  });

  it.each([
    ["the capture fails", "capture"],
    ["the thumbnail is refused", "thumbnail"],
  ])("ends in the done panel when %s", async (_, failing) => {
    if (failing === "capture") {
      preview.capture = async () => {
        throw new Error("Could not capture preview thumbnail");
      };
    } else {
      host.handlers.save_custom_figure_thumbnail = () => {
        throw "Thumbnail is not a PNG, JPEG or WebP image";
      };
    }
    renderWizard();
    await stage();
    await click("Save to Custom Figures");
    expect(screen.getByText("Figure Saved")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(onImported).toHaveBeenCalledTimes(1);
  });

  it("shows Saving… while the commit runs", async () => {
    const commit = deferred<unknown>();
    host.handlers.save_custom_figure_metadata = () => commit.promise;
    renderWizard();
    await stage();
    await click("Save to Custom Figures");
    expect((button("Saving…") as HTMLButtonElement).disabled).toBe(true);
    await act(async () =>
      commit.resolve(customFigure("user-00000000-0000-4000-8000-000000000001")),
    );
    await waitFor(() => expect(screen.getByText("Figure Saved")).toBeTruthy());
  });
});

describe("closing", () => {
  it("discards the staged import once when closed from the header", async () => {
    const { unmount } = renderWizard();
    await stage();
    await click("Close");
    expect(onClose).toHaveBeenCalledTimes(1);
    unmount(); // the page removes the wizard
    expect(host.argsOf("cancel_custom_model_import")).toEqual([{ operationId: "op-1" }]);
  });

  it("discards the staged import when the wizard goes away, and a copy that answers later", async () => {
    const { unmount } = renderWizard();
    await stage();
    unmount();
    expect(host.argsOf("cancel_custom_model_import")).toEqual([{ operationId: "op-1" }]);

    const late = deferred<PreparedImportResult>();
    host.handlers.import_custom_model = () => late.promise;
    const second = renderWizard();
    await chooseFile();
    await click("Copy and Preview");
    second.unmount();
    await act(async () => late.resolve(preparedFor()));
    expect(host.argsOf("cancel_custom_model_import")).toEqual([
      { operationId: "op-1" },
      { operationId: "op-2" },
    ]);
  });

  it("closes before staging without discarding anything", async () => {
    renderWizard();
    await chooseFile();
    await click("Close");
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(host.argsOf("cancel_custom_model_import")).toHaveLength(0);
  });

  it("ignores clicks outside the panel and the Escape key", async () => {
    const { container } = renderWizard();
    fireEvent.click(container.firstElementChild as Element);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onClose).not.toHaveBeenCalled();
  });
});
