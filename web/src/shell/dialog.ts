import { invoke } from "./invoke";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  defaultPath?: string;
  multiple?: boolean;
  directory?: boolean;
}

export interface SaveDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  defaultPath?: string;
}

export type MessageKind = "info" | "warning" | "error";

export interface MessageDialogOptions {
  title?: string;
  kind?: MessageKind;
}

// The chosen path (a list of paths with `multiple`), or null when the user cancelled.
export function openFileDialog(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke("plugin:dialog|open", { options });
}

export function saveFileDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke("plugin:dialog|save", { options });
}

export async function messageDialog(
  message: string,
  options: MessageDialogOptions = {},
): Promise<void> {
  await invoke("plugin:dialog|message", { message, ...options });
}

// Yes / No question; resolves true for yes.
export function askDialog(message: string, options: MessageDialogOptions = {}): Promise<boolean> {
  return invoke("plugin:dialog|ask", { message, ...options });
}

// OK / Cancel question; resolves true for OK.
export function confirmDialog(
  message: string,
  options: MessageDialogOptions = {},
): Promise<boolean> {
  return invoke("plugin:dialog|confirm", { message, ...options });
}
