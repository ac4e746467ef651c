// The control panel on a 1024 x 768 screen, as narrow as it may be: its frame fills the work area
// from its top-left corner, and the switches of its navigation bar, the music switch (the last,
// whose track name gives way) included, lie wholly inside the window in both languages, the user
// switching from one to the other and back. A screenshot of each is kept.
import { journey } from "./harness.mjs";
import { expectPanelFitted, workArea } from "./panelWindow.mjs";
import { assert, note, waitFor } from "./support.mjs";

// The music switch is named for what a click does: play, or pause while it plays.
const musicSwitch = {
  中文: ["播放背景音乐", "暂停背景音乐"],
  EN: ["Play background music", "Pause background music"],
};

journey(
  "the control panel and its music switch fit a 1024 x 768 screen",
  async (desk) => {
    const area = await waitFor(async () => {
      const now = await workArea(desk);
      return now.width > 0 && now;
    }, "the work area");
    await desk.launch();
    const { inner } = await expectPanelFitted(desk, area, "the panel in the work area");

    for (const language of ["中文", "EN", "中文"]) {
      await desk.clickText("main", language);
      const selector = musicSwitch[language].map((name) => `button[aria-label="${name}"]`).join();
      const rect = () => desk.request("main", { op: "rect", selector });
      await waitFor(async () => (await rect())?.width > 0, `the music switch in ${language}`);
      // Read once the new labels have been laid out and drawn.
      await desk.settle("main");
      const box = await rect();
      // The switch on the screen against the panel's window as the X server has it.
      const scale = box.scale;
      const left = inner.x + box.x * scale;
      const right = inner.x + (box.x + box.width) * scale;
      const top = inner.y + box.y * scale;
      const bottom = inner.y + (box.y + box.height) * scale;
      const shot = await desk.screenshot(`panel-1024-${language === "EN" ? "en" : "zh"}`);
      note(`${language}: music switch ${left}..${right} x ${top}..${bottom}; ${shot.file}`);
      assert(
        left >= inner.x &&
          top >= inner.y &&
          right <= inner.x + inner.width &&
          bottom <= inner.y + inner.height,
        `${language}: the music switch spans ${left}..${right} x ${top}..${bottom}, the window ` +
          `${inner.x}..${inner.x + inner.width} x ${inner.y}..${inner.y + inner.height}`,
      );
    }
  },
  { screen: { width: 1024, height: 768 } },
);
