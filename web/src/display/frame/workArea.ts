import { currentMonitor, primaryMonitor, type Monitor } from "@/shell";
import type { Rect } from "./windowGeometry";

/** The work area of the window's monitor (else the primary one), or null without a monitor. */
export async function displayWorkArea(): Promise<Rect | null> {
  let monitor: Monitor | null = null;
  try {
    monitor = await currentMonitor();
  } catch {
    monitor = null;
  }
  monitor ??= await primaryMonitor();
  if (!monitor) return null;
  const area = monitor.workArea ?? { position: monitor.position, size: monitor.size };
  return {
    x: area.position.x,
    y: area.position.y,
    width: area.size.width,
    height: area.size.height,
  };
}
