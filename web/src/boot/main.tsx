import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { exposeToProbe, installShellPageScripts } from "@/shell";
import { usePetStore } from "@/state/store";
import { AppRoot } from "./AppRoot";
import { startBootLoads } from "./bootLoads";
import { startDisplayPrefetch } from "./displayPrefetch";
import { startControlPanelPrefetch } from "./LazyControlPanel";
import "./styles.css";

installShellPageScripts();
exposeToProbe("store", () => usePetStore.getState());
startDisplayPrefetch(startBootLoads());
startControlPanelPrefetch();

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <AppRoot />
    </StrictMode>,
  );
}
