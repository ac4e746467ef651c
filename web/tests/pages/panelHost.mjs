// A scripted host for the control panel: no saved settings, no custom figures; it shows the
// display window when asked and refuses the shell's commands the panel is not granted here.
export function panelAnswer({ cmd }) {
  switch (cmd) {
    case "show_pet_window":
      return { ok: { visible: true } };
    case "list_custom_figures":
      return { ok: [] };
    case "plugin:event|listen":
      return { ok: 1 };
    default:
      return cmd.startsWith("plugin:")
        ? { err: `Command ${cmd} not allowed by ACL` }
        : { ok: null };
  }
}
