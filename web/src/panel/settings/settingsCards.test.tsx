// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LabelledSlider } from "./LabelledSlider";
import { SettingsActionCard } from "./SettingsActionCard";
import { SettingsSliderCard } from "./SettingsSliderCard";
import { SettingsToggleCard } from "./SettingsToggleCard";

afterEach(cleanup);

describe("SettingsToggleCard", () => {
  it.each([
    [true, "关闭声音"],
    [false, "开启声音"],
  ])("active %s is labelled %s and reports clicks", (active, label) => {
    const onClick = vi.fn();
    render(<SettingsToggleCard title="声音" description="d" active={active} onClick={onClick} />);
    const toggle = screen.getByRole("switch", { name: label });
    expect(toggle.getAttribute("data-active")).toBe(String(active));
    expect(toggle.className).toContain("toggle-switch");
    fireEvent.click(toggle);
    expect(onClick).toHaveBeenCalledTimes(1);
  });

  it("keeps the Chinese label in English and ignores clicks while disabled", () => {
    const onClick = vi.fn();
    render(
      <SettingsToggleCard
        title="Launch at startup"
        description="not yet"
        active={false}
        onClick={onClick}
        disabled
      />,
    );
    const toggle = screen.getByRole("switch", { name: "开启Launch at startup" });
    fireEvent.click(toggle);
    expect(onClick).not.toHaveBeenCalled();
    expect(toggle.style.opacity).toBe("0.4");
    expect(toggle.style.cursor).toBe("not-allowed");
  });
});

describe("sliders", () => {
  it("a slider card hands on numbers, resets with 重置 and is labelled by its title", () => {
    const onChange = vi.fn();
    const onReset = vi.fn();
    render(
      <SettingsSliderCard
        title="Showcase window: 1.2x"
        description="size"
        value={1.2}
        min={0.5}
        max={2}
        step={0.1}
        onChange={onChange}
        onReset={onReset}
      />,
    );
    const slider = screen.getByRole("slider", { name: "Showcase window: 1.2x" });
    expect([slider.getAttribute("min"), slider.getAttribute("max")]).toEqual(["0.5", "2"]);
    fireEvent.change(slider, { target: { value: "1.7" } });
    expect(onChange).toHaveBeenCalledWith(1.7);
    expect(typeof onChange.mock.calls[0]![0]).toBe("number");
    fireEvent.click(screen.getByRole("button", { name: "重置" }));
    expect(onReset).toHaveBeenCalledTimes(1);
  });

  it("a labelled slider shows its value with two decimals", () => {
    const onChange = vi.fn();
    render(
      <LabelledSlider label="IOR" value={1.5} min={1} max={2.33} step={0.01} onChange={onChange} />,
    );
    expect(screen.getByText("1.50x")).toBeTruthy();
    fireEvent.change(screen.getByRole("slider", { name: "IOR" }), { target: { value: "2.05" } });
    expect(onChange).toHaveBeenCalledWith(2.05);
  });
});

it("an action card's button calls its action", () => {
  const onClick = vi.fn();
  render(
    <SettingsActionCard title="About" description="d" actionLabel="Open About" onClick={onClick} />,
  );
  fireEvent.click(screen.getByRole("button", { name: "Open About" }));
  expect(onClick).toHaveBeenCalledTimes(1);
});
