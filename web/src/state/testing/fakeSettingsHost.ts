// Each test of the settings' saving gets a fresh fake host and lock manager, fake timers and empty
// local storage; the registry's custom figures are cleared after it.
import { afterEach, beforeEach, vi } from "vitest";
import { removeFakeBridge } from "@/shell/testBridge";
import { setCustomPetRecords } from "../registry";
import { installFakeHost, type FakeHost } from "./fakeHost";
import { installFakeLocks } from "./fakeLocks";

/** Installs the hooks; answers the current test's host. */
export function withFakeSettingsHost(): () => FakeHost {
  let host: FakeHost | undefined;
  let removeLocks = () => {};
  beforeEach(() => {
    vi.useFakeTimers();
    host = installFakeHost();
    removeLocks = installFakeLocks();
    localStorage.clear();
  });
  afterEach(() => {
    vi.useRealTimers();
    removeFakeBridge();
    removeLocks();
    setCustomPetRecords([]);
  });
  return () => {
    if (!host) throw new Error("no fake host outside a test");
    return host;
  };
}
