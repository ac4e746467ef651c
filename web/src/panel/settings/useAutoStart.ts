// The launch-at-startup switch. Only on Windows: its value lives in the settings file's `autoStart`
// key, which only this page writes; every failure is swallowed and the switch keeps the user's choice.
import { useEffect, useRef, useState } from "react";
import { invoke } from "@/state/commands";
import { isRecord } from "@/state/store/numeric";
import type { Platform } from "../common/platform";

async function readSettingsFile(): Promise<Record<string, unknown>> {
  try {
    const saved = await invoke<unknown>("load_app_settings", {});
    return isRecord(saved) ? saved : {};
  } catch {
    return {};
  }
}

export function useAutoStart(platform: Platform): {
  active: boolean;
  supported: boolean;
  toggle: () => void;
} {
  const supported = platform === "windows";
  const [active, setActive] = useState(false);
  const activeRef = useRef(false);
  const touched = useRef(false);

  useEffect(() => {
    if (!supported) return;
    let live = true;
    invoke<unknown>("load_app_settings", {})
      .then((saved) => {
        // A click made while the file was being read wins over what it said.
        if (!live || touched.current) return;
        if (isRecord(saved) && typeof saved.autoStart === "boolean") {
          activeRef.current = saved.autoStart;
          setActive(saved.autoStart);
        }
      })
      .catch(() => {});
    return () => {
      live = false;
    };
  }, [supported]);

  const toggle = () => {
    if (!supported) return;
    touched.current = true;
    const next = !activeRef.current;
    activeRef.current = next;
    setActive(next);
    void (async () => {
      const settings = await readSettingsFile();
      await invoke("save_app_settings", { settings: { ...settings, autoStart: next } });
    })().catch(() => {});
  };

  return { active, supported, toggle };
}
