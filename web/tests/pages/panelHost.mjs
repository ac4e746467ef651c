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

// A control panel host in English with nothing cached but `cached`; every download waits until
// the test answers it through `downloads.get(id)`. Like the native host, a second call for an id
// that is downloading joins it: it gets the latest progress at once, every later message on its
// own channel, and the same answer.
export function libraryHost({ cached = [], customFigures = [] } = {}) {
  const state = { page: null, downloads: new Map(), waiters: [] };
  const deliver = (channel, value) =>
    state.page.evaluate(
      ([id, message]) => window.__KESTU_IPC__.deliver(id, message),
      [channel, { progress: value }],
    );
  const answer = async ({ cmd, args }) => {
    switch (cmd) {
      case "load_app_settings":
        return { ok: { language: "en" } };
      case "list_custom_figures":
        return { ok: customFigures };
      case "list_cached_models":
        return { ok: cached };
      case "get_local_model_path":
        return { ok: `/data/models/${args.petId}/model.glb` };
      case "show_pet_window":
        return { ok: { visible: true } };
      case "plugin:event|listen":
        return { ok: 1 };
      case "download_model_asset": {
        const channel = Number(String(args.onProgress).replace("__CHANNEL__:", ""));
        let download = state.downloads.get(args.petId);
        if (!download) {
          download = { args, calls: 0, channels: [], answers: [], last: null };
          download.progress = async (value) => {
            download.last = value;
            for (const id of download.channels) await deliver(id, value);
          };
          download.answer = (result) => {
            state.downloads.delete(args.petId);
            for (const resolve of download.answers) resolve(result);
          };
          state.downloads.set(args.petId, download);
        } else if (download.last !== null) {
          await deliver(channel, download.last);
        }
        download.calls += 1;
        download.channels.push(channel);
        const answered = new Promise((resolve) => download.answers.push(resolve));
        for (const wake of state.waiters.splice(0)) wake();
        return answered;
      }
      default:
        return { ok: null };
    }
  };
  state.download = async (id, calls = 1) => {
    while ((state.downloads.get(id)?.calls ?? 0) < calls) {
      await new Promise((wake) => state.waiters.push(wake));
    }
    return state.downloads.get(id);
  };
  return { state, answer };
}
