// @vitest-environment jsdom
import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { catalogAccessories, findCatalogFigure } from "@/state/registry";
import { usePetStore } from "@/state/store";
import { AccessoryCard } from "./AccessoryCard";
import { FigureCard } from "./FigureCard";

beforeEach(() => usePetStore.setState({ language: "en" }));
afterEach(cleanup);

const noop = () => {};

describe("card pictures", () => {
  it("replaces a figure thumbnail that fails to load with the emoji, and uses it at once without one", () => {
    const figure = findCatalogFigure("zibbo-01")!;
    const props = { displayed: false, availability: "ready" as const, progress: undefined };
    const { container, rerender } = render(
      <FigureCard figure={figure} {...props} onOpen={noop} onAct={noop} />,
    );
    fireEvent.error(container.querySelector("img")!);
    expect(container.querySelector("img")).toBeNull();
    expect(container.textContent).toContain(figure.thumbnail_emoji);

    rerender(
      <FigureCard
        figure={{ ...figure, thumbnail_path: "", thumbnail_emoji: "" }}
        {...props}
        onOpen={noop}
        onAct={noop}
      />,
    );
    expect(container.querySelector("img")).toBeNull();
    expect(container.textContent).toContain("Figure");
  });

  it("shows a base's swatch when its image fails or is missing, grey without a swatch", () => {
    const accessory = catalogAccessories[0]!;
    const props = { selected: false, availability: "downloadable" as const, progress: undefined };
    const { container, rerender, getByTestId } = render(
      <AccessoryCard accessory={accessory} {...props} onAct={noop} />,
    );
    fireEvent.error(container.querySelector("img")!);
    expect(getByTestId("accessory-swatch").style.backgroundColor).not.toBe("");

    rerender(
      <AccessoryCard
        accessory={{ ...accessory, imagePath: "", swatch: "" }}
        {...props}
        onAct={noop}
      />,
    );
    expect(getByTestId("accessory-swatch").style.backgroundColor).toBe("rgb(216, 211, 200)");
  });

  it("disables a downloading base and shows its progress instead of the label", () => {
    const accessory = catalogAccessories[0]!;
    const { container } = render(
      <AccessoryCard
        accessory={accessory}
        selected={false}
        availability="downloading"
        progress={64.2}
        onAct={noop}
      />,
    );
    const button = container.querySelector("button")!;
    expect(button.disabled).toBe(true);
    expect(button.style.opacity).toBe("0.7");
    expect(button.textContent).toContain("64%");
  });
});
