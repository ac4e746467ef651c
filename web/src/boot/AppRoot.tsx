import { Suspense, useEffect, useState } from "react";
import { ControlPanelErrorBoundary } from "./ControlPanelErrorBoundary";
import { LazyControlPanel } from "./LazyControlPanel";
import { LazyDisplayWindow } from "./LazyDisplayWindow";
import { LoadingScreen } from "./LoadingScreen";
import { detectWindowKind, type WindowKind } from "./windowKind";

export function AppRoot() {
  const [kind, setKind] = useState<WindowKind | null>(null);

  // Decided once, after the loading screen has been painted.
  useEffect(() => {
    setKind(detectWindowKind());
  }, []);

  if (kind === null) return <LoadingScreen />;
  if (kind === "pet") {
    // The transparent window stays empty until the display window's code has loaded.
    return (
      <Suspense fallback={null}>
        <LazyDisplayWindow />
      </Suspense>
    );
  }
  return (
    <ControlPanelErrorBoundary>
      <Suspense fallback={<LoadingScreen />}>
        <LazyControlPanel />
      </Suspense>
    </ControlPanelErrorBoundary>
  );
}
