// Small helpers every module of the desktop suite and its journeys share: waiting, progress
// lines, checks, commands run to their end.
import { execFile } from "node:child_process";

/**
 * The scale factor of the session (GDK_SCALE, 1 unless set): a HiDPI run has a screen twice the
 * size, so that the application sees the same screen in logical pixels.
 */
export const scale = Number(process.env.GDK_SCALE) || 1;

/** Screen of every session, in (physical) pixels. */
export const screen = { width: 1920 * scale, height: 1080 * scale };

const begun = Date.now();
/** A line of progress with the seconds since the journey began (shown by ctest --output-on-failure). */
export function note(text) {
  console.log(`[${((Date.now() - begun) / 1000).toFixed(1)} s] ${text}`);
}

/** Waits; with unref the timer alone does not keep the journey's process alive. */
export const sleep = (ms, { unref = false } = {}) =>
  new Promise((resolve) => {
    const timer = setTimeout(resolve, ms);
    if (unref) timer.unref();
  });

/** Runs a command to its end; answers its output, or fails with its error text. */
export function run(command, args, env, { input } = {}) {
  return new Promise((resolve, reject) => {
    const child = execFile(command, args, { env, maxBuffer: 64 << 20 }, (error, stdout, stderr) => {
      if (error) reject(new Error(`${command} ${args.join(" ")}: ${stderr || error.message}`));
      else resolve(stdout);
    });
    if (input !== undefined) child.stdin.end(input);
  });
}

/**
 * Calls check until it gives a truthy value (returned), or fails after the timeout: a bound for a
 * broken run only, so minutes (a busy machine with two cores may be slow, never that slow).
 */
export async function waitFor(check, what, { timeout = 300000, interval = 200 } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}${last ? ` (last error: ${last.message})` : ""}`);
    }
    await sleep(interval);
  }
}

export function assert(condition, message) {
  if (!condition) throw new Error(message);
}

/** The first line a stream gives. */
export async function readLine(stream) {
  let text = "";
  for await (const chunk of stream) {
    text += chunk;
    if (text.includes("\n")) break;
  }
  return text.trim();
}
