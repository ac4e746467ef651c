// The page's side of the platform layer: every call to the host goes through here.
export { hasShellBridge } from "./bridge";
export { BRIDGE_UNAVAILABLE, errorText, invoke, type InvokeArgs } from "./invoke";
export { Channel, CHANNEL_PREFIX } from "./channel";
export { flushBeforeExit, onExitFlush } from "./exitFlush";
export { listen, unlisten, type ShellEvent, type UnlistenFn } from "./event";
export { currentWindowLabel } from "./windowLabel";
export {
  LogicalPosition,
  LogicalSize,
  PhysicalPosition,
  PhysicalSize,
  type Extent,
  type Monitor,
  type Point,
} from "./geometry";
export {
  ShellWindow,
  WINDOW_CONFIGURED_EVENT,
  availableMonitors,
  currentMonitor,
  cursorPosition,
  getCurrentWindow,
  monitorFromPoint,
  primaryMonitor,
  windowAnswer,
} from "./window";
export {
  askDialog,
  confirmDialog,
  messageDialog,
  openFileDialog,
  saveFileDialog,
  type DialogFilter,
  type MessageDialogOptions,
  type MessageKind,
  type OpenDialogOptions,
  type SaveDialogOptions,
} from "./dialog";
export { openUrl } from "./opener";
export { getAppVersion } from "./app";
export { convertFileSrc } from "./assetUrl";
export { installShellPageScripts } from "./pageScripts";
export { exposeToProbe } from "./probe";
export { reportPageReady } from "./pageReady";
