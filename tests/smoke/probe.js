// Smoke-run probe: enabled only through KESTU_TEST_INIT_SCRIPT. Runs in both windows, reports
// on the console (which the smoke run reads on standard output) and ends the application.
(() => {
  const kind = location.pathname.replace(/^\/+/, "").split("/")[0] || "index";
  const report = (what, detail) => console.log(`[smoke] ${kind} ${what} ${detail}`);
  const invoke = (cmd, args = {}) => window.webkit.messageHandlers.ipc.postMessage({ cmd, args });

  // The visibility last reported: the page may read "visible" before its visibilitychange
  // event (a queued task) has run, so the run ends only on a reported state.
  let reported = null;
  const reportVisibility = () => {
    if (reported === document.visibilityState) return;
    reported = document.visibilityState;
    report("visibility", reported);
  };
  document.addEventListener("visibilitychange", reportVisibility);

  window.addEventListener("load", () => {
    const module = document.querySelector('script[type="module"]');
    report("page", JSON.stringify({ title: document.title, script: module ? module.src : null }));
    reportVisibility();
    invoke("load_window_position").then(
      (answer) => {
        report("answer", answer);
        localStorage.setItem(`smoke:${kind}`, "answered");
      },
      (error) => report("error", String(error && error.message ? error.message : error)),
    );
  });

  // The display window reports where it is, once a second (placement may still move it), and
  // whether its figure failed to load, so the run can look for the figure on screen.
  if (kind === "pet") {
    const reportGeometry = async () => {
      try {
        const [position, size, monitor] = await Promise.all(
          ["outer_position", "outer_size", "current_monitor"].map(
            async (name) => JSON.parse(await invoke(`plugin:window|${name}`)),
          ),
        );
        const failed = (document.body.textContent || "").includes("手办加载失败");
        report("geometry", JSON.stringify({ position, size, workArea: monitor.workArea, failed }));
      } catch (error) {
        report("error", String(error && error.message ? error.message : error));
      }
    };
    setInterval(reportGeometry, 1000);
  }

  // The control panel ends the run once both windows have their answers and it has reported itself
  // visible: in display mode that is only after a second launch has brought it back.
  if (kind !== "main") return;
  const timer = setInterval(() => {
    // Reported here too, so the run never hangs on an event that is late or never sent.
    reportVisibility();
    const both = localStorage.getItem("smoke:main") && localStorage.getItem("smoke:pet");
    if (!both || reported !== "visible") return;
    clearInterval(timer);
    report("exit", "requested");
    invoke("exit_app");
  }, 100);
})();
