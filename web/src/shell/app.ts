import { invoke } from "./invoke";

// The application's version as the shell's configuration names it.
export function getAppVersion(): Promise<string> {
  return invoke<string>("plugin:app|version");
}
