// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { usePetStore } from "../store/usePetStore";
import { useTranslations } from "./useTranslations";

function LibraryTab() {
  return <span>{useTranslations().nav.collection}</span>;
}

afterEach(cleanup);

describe("useTranslations", () => {
  it("answers the store's language and re-renders when it changes", () => {
    act(() => usePetStore.setState({ language: "en" }));
    render(<LibraryTab />);
    expect(screen.getByText("Library")).toBeTruthy();
    act(() => usePetStore.setState({ language: "zh" }));
    expect(screen.getByText("手办库")).toBeTruthy();
  });
});
