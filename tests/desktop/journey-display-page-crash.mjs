// The display page's web process ends in the middle of the user's work (a crash, or the system
// ending it): the application loads the page again, which comes back with the showcase and the
// stage's scale the user had, and goes on answering. A request the ended page had taken and never
// answered is asked again of the new page.
import { journey } from "./harness.mjs";
import { assert, note, waitFor } from "./support.mjs";
import { holdDisplayPage } from "./webProcesses.mjs";

journey("the display page's web process ends", async (desk) => {
  const app = await desk.launch();
  await desk.waitForStage();
  await desk.call("pet", "store", "setShowcasePetIds", [
    "zibbo-01",
    "zibbo-02",
  ]);
  await desk.call("pet", "store", "setDisplayMode", "showcase");
  await desk.call("pet", "store", "setShowcaseStageScale", 1.5);
  await waitFor(() => {
    const saved = desk.readJson("app_settings.json");
    return saved.displayMode === "showcase" && saved.showcaseStageScale === 1.5;
  }, "the showcase and its scale saved");

  for (const round of [1, 2]) {
    const pid = await holdDisplayPage(desk, app.child.pid);
    process.kill(pid, "SIGCONT");
    // The page takes a request and is busy with it when its process ends.
    desk.probe.busySince.delete("pet");
    const answered = desk.request("pet", { op: "busy", ms: 3000 });
    await waitFor(
      () => desk.probe.busySince.has("pet"),
      "the display page busy",
    );
    process.kill(pid, "SIGKILL");
    note(`round ${round}: ended the display page's web process ${pid}`);
    await answered;
    await waitFor(
      () =>
        app.log().split("the web process of the pet window crashed").length >
        round,
      "the application's line about the ended page",
    );
    let seen;
    const state = await waitFor(async () => {
      const now = (seen = await desk.state("pet"));
      return (
        now.view?.mode === "showcase" && now.drawnFigures?.length === 2 && now
      );
    }, "the showcase drawn again").catch((error) => {
      const { view, drawnFigures, store } = seen ?? {};
      throw new Error(
        `${error.message}; last seen: view ${JSON.stringify(view)}, drawn ${JSON.stringify(drawnFigures)}, mode ${store?.displayMode}`,
      );
    });
    assert(
      state.store.showcaseStageScale === 1.5,
      `the stage's scale came back as ${state.store.showcaseStageScale}`,
    );
  }
  await desk.quit(app);
});
