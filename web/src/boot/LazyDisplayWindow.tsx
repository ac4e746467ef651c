import { lazy } from "react";

// The display window's code lives in its own chunk, which the control panel never loads.
export const LazyDisplayWindow = lazy(() => import("@/display/DisplayWindowApp"));
