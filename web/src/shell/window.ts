import {
  type Extent,
  type LogicalPosition,
  type LogicalSize,
  type Monitor,
  type Point,
  PhysicalPosition,
  PhysicalSize,
} from "./geometry";
import { invoke, type InvokeArgs } from "./invoke";

function windowCommand<T>(command: string, args: InvokeArgs = {}): Promise<T> {
  return invoke<T>(`plugin:window|${command}`, args);
}

/**
 * The shell's window operations. Without a label they act on the window that calls them;
 * with one, on the window of that label (as far as the permission set allows).
 */
export class ShellWindow {
  constructor(readonly label?: string) {}

  private call<T>(command: string, args: InvokeArgs = {}): Promise<T> {
    return windowCommand<T>(
      command,
      this.label === undefined ? args : { ...args, label: this.label },
    );
  }

  // Queries
  async outerPosition(): Promise<PhysicalPosition> {
    const { x, y } = await this.call<Point>("outer_position");
    return new PhysicalPosition(x, y);
  }
  async innerPosition(): Promise<PhysicalPosition> {
    const { x, y } = await this.call<Point>("inner_position");
    return new PhysicalPosition(x, y);
  }
  async outerSize(): Promise<PhysicalSize> {
    const { width, height } = await this.call<Extent>("outer_size");
    return new PhysicalSize(width, height);
  }
  async innerSize(): Promise<PhysicalSize> {
    const { width, height } = await this.call<Extent>("inner_size");
    return new PhysicalSize(width, height);
  }
  scaleFactor(): Promise<number> {
    return this.call("scale_factor");
  }
  isVisible(): Promise<boolean> {
    return this.call("is_visible");
  }
  isMinimized(): Promise<boolean> {
    return this.call("is_minimized");
  }
  isMaximized(): Promise<boolean> {
    return this.call("is_maximized");
  }
  isFocused(): Promise<boolean> {
    return this.call("is_focused");
  }
  isAlwaysOnTop(): Promise<boolean> {
    return this.call("is_always_on_top");
  }
  title(): Promise<string> {
    return this.call("title");
  }

  // Operations
  show(): Promise<void> {
    return this.call("show");
  }
  hide(): Promise<void> {
    return this.call("hide");
  }
  close(): Promise<void> {
    return this.call("close");
  }
  setFocus(): Promise<void> {
    return this.call("set_focus");
  }
  unminimize(): Promise<void> {
    return this.call("unminimize");
  }
  startDragging(): Promise<void> {
    return this.call("start_dragging");
  }
  toggleMaximize(): Promise<void> {
    return this.call("internal_toggle_maximize");
  }
  setAlwaysOnTop(on: boolean): Promise<void> {
    return this.call("set_always_on_top", { value: on });
  }
  setPosition(position: PhysicalPosition | LogicalPosition): Promise<void> {
    return this.call("set_position", { value: position });
  }
  setSize(size: PhysicalSize | LogicalSize): Promise<void> {
    return this.call("set_size", { value: size });
  }
}

/**
 * The event the shell dispatches on the page's window each time the window system answers the
 * latest move or resize asked for the page's own window (applied, changed or refused: the window's
 * frame then is its answer). Not every shell sends it.
 */
export const WINDOW_CONFIGURED_EVENT = "shell:window-configured";

/**
 * Listens for the window system's answer to a move or resize of this page's window, the one the
 * shell reports after the request. Started before the request is made (the answer can come
 * before the request's own call returns): `answered` tells whether it has come, `next(ms)` waits
 * for it, at most `ms`.
 */
export function windowAnswer(): {
  readonly answered: boolean;
  next(ms: number): Promise<void>;
  stop(): void;
} {
  let answered = false;
  let wake: (() => void) | null = null;
  const onNotice = () => {
    answered = true;
    wake?.();
  };
  window.addEventListener(WINDOW_CONFIGURED_EVENT, onNotice);
  return {
    get answered() {
      return answered;
    },
    next: (ms) =>
      new Promise<void>((resolve) => {
        if (answered) return resolve();
        const timer = setTimeout(() => {
          wake = null;
          resolve();
        }, ms);
        wake = () => {
          clearTimeout(timer);
          wake = null;
          resolve();
        };
      }),
    stop: () => window.removeEventListener(WINDOW_CONFIGURED_EVENT, onNotice),
  };
}

export function getCurrentWindow(): ShellWindow {
  return new ShellWindow();
}

// Screens
export function currentMonitor(): Promise<Monitor | null> {
  return windowCommand("current_monitor");
}
export function primaryMonitor(): Promise<Monitor | null> {
  return windowCommand("primary_monitor");
}
export function availableMonitors(): Promise<Monitor[]> {
  return windowCommand("available_monitors");
}
export function monitorFromPoint(x: number, y: number): Promise<Monitor | null> {
  return windowCommand("monitor_from_point", { x, y });
}
export async function cursorPosition(): Promise<PhysicalPosition> {
  const { x, y } = await windowCommand<Point>("cursor_position");
  return new PhysicalPosition(x, y);
}
