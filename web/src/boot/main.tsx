import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { installShellPageScripts } from "@/shell";
import { AppRoot } from "./AppRoot";
import { startBootLoads } from "./bootLoads";
import "./styles.css";

installShellPageScripts();
void startBootLoads();

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <AppRoot />
    </StrictMode>,
  );
}
