// Talks to a native test host: a headless App that reads one JSON call per line on stdin,
//   {"id", "window", "cmd", "args"}
// and writes one JSON line per answer or delivery on stdout:
//   {"id", "ok": <answer as JSON text>} | {"id", "err": <error text>} | {"window", "script": <js>}
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";

export class NativeHost {
  #child;
  #nextId = 1;
  #pending = new Map();
  #scriptHandlers = new Map();
  stderr = "";

  constructor(command, args = [], env = {}) {
    this.#child = spawn(command, args, {
      env: { ...process.env, ...env },
      stdio: ["pipe", "pipe", "pipe"],
    });
    this.#child.stderr.setEncoding("utf8");
    this.#child.stderr.on("data", (text) => {
      this.stderr += text;
    });
    createInterface({ input: this.#child.stdout }).on("line", (line) => this.#onLine(line));
    this.exited = new Promise((resolve) => {
      this.#child.on("exit", (code, signal) => {
        for (const { reject } of this.#pending.values()) {
          reject(new Error(`native host exited (${code ?? signal}): ${this.stderr}`));
        }
        this.#pending.clear();
        resolve(code);
      });
    });
  }

  #onLine(line) {
    if (line.trim() === "") return;
    let message;
    try {
      message = JSON.parse(line);
    } catch {
      this.stderr += `unreadable line from host: ${line}\n`;
      return;
    }
    if (typeof message.script === "string") {
      this.#scriptHandlers.get(message.window)?.(message.script);
      return;
    }
    const pending = this.#pending.get(message.id);
    if (!pending) return;
    this.#pending.delete(message.id);
    pending.resolve("err" in message ? { err: String(message.err) } : { ok: message.ok });
  }

  // Resolves with {ok: jsonText} or {err: text}.
  call(window, cmd, args) {
    const id = this.#nextId++;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject });
      this.#child.stdin.write(`${JSON.stringify({ id, window, cmd, args })}\n`);
    });
  }

  // Scripts the host runs in the page of that window (channel and event deliveries).
  onScript(window, handler) {
    this.#scriptHandlers.set(window, handler);
  }

  async stop() {
    if (this.#child.exitCode === null && this.#child.signalCode === null) {
      this.#child.stdin.end();
      const timer = setTimeout(() => this.#child.kill("SIGTERM"), 2000);
      await this.exited;
      clearTimeout(timer);
    }
  }
}
