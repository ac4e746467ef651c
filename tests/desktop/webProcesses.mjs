// The application's web processes, found through /proc, and which of them runs the display page.
import fs from "node:fs";

/** The program's web processes (WebKitWebProcess below the application, however launched). */
export function webProcesses(appPid) {
  const parent = new Map();
  const names = new Map();
  for (const name of fs.readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    try {
      const [, comm, rest] = fs
        .readFileSync(`/proc/${name}/stat`, "utf8")
        .trim()
        .match(/^\d+ \((.*)\) (.*)$/);
      parent.set(Number(name), Number(rest.split(" ")[1]));
      names.set(Number(name), comm);
    } catch {
      // Gone meanwhile.
    }
  }
  const below = (pid) => {
    for (let p = parent.get(pid); p !== undefined && p > 1; p = parent.get(p))
      if (p === appPid) return true;
    return false;
  };
  return [...names]
    .filter(([pid, comm]) => comm.startsWith("WebKitWebPro") && below(pid))
    .map(([pid]) => pid);
}

/**
 * Stops (SIGSTOP) the display page's web process, the one whose stop leaves the panel answering,
 * and answers its pid; the caller sends SIGCONT (or ends it).
 */
export async function holdDisplayPage(desk, appPid) {
  for (const pid of webProcesses(appPid)) {
    process.kill(pid, "SIGSTOP");
    const panelAnswers = await desk
      .request("main", { op: "state" }, 20000)
      .then(() => true)
      .catch(() => false);
    if (panelAnswers) {
      const displayAnswers = await desk
        .request("pet", { op: "state" }, 3000)
        .then(() => true)
        .catch(() => false);
      if (!displayAnswers) return pid;
    }
    process.kill(pid, "SIGCONT");
  }
  throw new Error("no web process of the display page found");
}
