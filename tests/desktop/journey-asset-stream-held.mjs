// A page that stops taking a file's chunks (its main thread busy for seconds, as while it parses
// a large figure) has only a few MiB of the file read for it meanwhile, not the whole file queued
// in its process; once it reads again it gets every byte. The host's reads of the file are seen
// in its I/O counters.
import fs from "node:fs";
import path from "node:path";
import { journey } from "./harness.mjs";
import { assert, note, sleep, waitFor } from "./support.mjs";

const MiB = 1 << 20;
const fileBytes = 128 * MiB;
const heldLimit = 48 * MiB; // what the host may read for a page that takes nothing
const holdMs = 8000;

const hostReads = (pid) =>
  Number(/^rchar: (\d+)$/m.exec(fs.readFileSync(`/proc/${pid}/io`, "utf8"))[1]);

journey("a page that stops reading holds its file's stream", async (desk) => {
  const id = "user-5d0e9a3c-7b1f-4e2a-8c6d-9f0a1b2c3d4e";
  const store = path.join(desk.env.XDG_DATA_HOME, "com.kestu.desktop-display", "custom-models");
  const file = path.join(store, id, "model.glb");
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.alloc(fileBytes, 7));
  const app = await desk.launch();
  const pid = app.child.pid;

  // The start reads pages, a figure and music through the host; let that end first.
  await waitFor(
    async () => {
      const before = hostReads(pid);
      await sleep(1000);
      return hostReads(pid) - before < MiB;
    },
    "the host's reads of the start at rest",
  );

  const samples = [];
  const sample = () => samples.push({ at: Date.now(), bytes: hostReads(pid) });
  sample();
  const timer = setInterval(sample, 50);
  const url = `asset://localhost/${encodeURIComponent(file)}`;
  let answer;
  try {
    answer = await desk.request("main", { op: "hold", url, ms: holdMs }, 120000);
  } finally {
    clearInterval(timer);
  }
  const readBy = (time) => samples.filter((s) => s.at <= time).at(-1).bytes;
  // Counted from when the page's main thread stopped: until its fetch's answer comes (late on a
  // busy machine) the page takes what is sent, and the stream runs on as it should.
  const held = readBy(answer.until) - readBy(answer.from);
  const total = samples.at(-1).bytes - samples[0].bytes;
  note(`host read ${(held / MiB).toFixed(1)} MiB while the page held, ${(total / MiB).toFixed(1)} MiB in all`);
  assert(answer.status === 200, `the file was answered with ${answer.status}`);
  assert(answer.until - answer.from >= holdMs, "the page was not held");
  assert(
    held <= heldLimit,
    `the host read ${(held / MiB).toFixed(1)} MiB for a page that took nothing (limit ${heldLimit / MiB})`,
  );
  assert(answer.bytes === fileBytes, `the page read ${answer.bytes} of ${fileBytes} bytes`);
});
