// The suite's end of the probe's channel (see probe.js): an HTTP server on the loopback that each
// page polls for requests and answers.
import { once } from "node:events";
import http from "node:http";

/** The suite's end of the probe's channel: requests queued per window, answers matched by id. */
export class ProbeServer {
  constructor() {
    this.queues = new Map();
    this.waiting = new Map();
    this.pending = new Map();
    this.hellos = [];
    this.busySince = new Map(); // window kind: when its page last said it turns busy (Date.now())
    this.nextId = 1;
    this.server = http.createServer((req, res) => this.handle(req, res));
  }

  async start() {
    this.server.listen(0, "127.0.0.1");
    await once(this.server, "listening");
    this.url = `http://127.0.0.1:${this.server.address().port}`;
  }

  handle(req, res) {
    const url = new URL(req.url, this.url);
    const kind = url.searchParams.get("window") ?? "";
    res.setHeader("Access-Control-Allow-Origin", "*");
    res.setHeader("Content-Type", "application/json");
    if (req.method === "GET" && url.pathname === "/requests") {
      const queue = this.queues.get(kind) ?? [];
      if (queue.length > 0) return this.flush(kind, res);
      // Held up to half a second so that a new request goes out at once.
      const timer = setTimeout(() => this.flush(kind, res), 500);
      this.waiting.set(kind, { res, timer });
      return undefined;
    }
    let body = "";
    req.on("data", (chunk) => (body += chunk));
    req.on("end", () => {
      res.end("null");
      const message = body ? JSON.parse(body) : {};
      if (url.pathname === "/hello") {
        if (this.hellos.some((hello) => hello.kind === kind))
          this.reloaded(kind);
        this.hellos.push({ kind, ...message });
      }
      if (url.pathname === "/busy") this.busySince.set(kind, Date.now());
      if (url.pathname === "/answer") {
        const entry = this.pending.get(message.id);
        if (!entry) return;
        this.pending.delete(message.id);
        clearTimeout(entry.timer);
        if (message.ok) entry.resolve(message.value);
        else entry.reject(new Error(`${kind}: ${message.error}`));
      }
    });
    return undefined;
  }

  // A page loaded again (the application reloads a page whose web process ended): the requests
  // its earlier page took and never answered go to the new one, which answers them.
  reloaded(kind) {
    const unanswered = [...this.pending.values()].filter(
      (entry) => entry.kind === kind && entry.taken,
    );
    if (unanswered.length === 0) return;
    console.log(
      `[probe] the ${kind} page loaded again; asking it ${unanswered.length} request(s) anew`,
    );
    const queue = this.queues.get(kind) ?? [];
    for (const entry of unanswered) {
      entry.taken = false;
      queue.push(entry.request);
    }
    this.queues.set(kind, queue);
    const held = this.waiting.get(kind);
    if (held) this.flush(kind, held.res);
  }

  flush(kind, res) {
    const held = this.waiting.get(kind);
    if (held?.res === res) {
      clearTimeout(held.timer);
      this.waiting.delete(kind);
    }
    const queue = this.queues.get(kind) ?? [];
    this.queues.set(kind, []);
    for (const request of queue) {
      const entry = this.pending.get(request.id);
      if (entry) entry.taken = true;
    }
    res.end(JSON.stringify(queue));
  }

  // The bound only matters when the page is stuck: a busy machine can take long over an answer.
  request(kind, request, timeout = 300000) {
    const id = this.nextId++;
    const answer = new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(
          new Error(
            `no answer from the ${kind} window to ${JSON.stringify(request)}`,
          ),
        );
      }, timeout);
      const queued = { id, ...request };
      this.pending.set(id, {
        resolve,
        reject,
        timer,
        kind,
        request: queued,
        taken: false,
      });
      const queue = this.queues.get(kind) ?? [];
      queue.push(queued);
      this.queues.set(kind, queue);
      const held = this.waiting.get(kind);
      if (held) this.flush(kind, held.res);
    });
    // A request nobody waits on (exit_app, whose answer may never come) must not end the run
    // when it is given up.
    answer.catch(() => undefined);
    return answer;
  }

  /**
   * Gives up every request still unanswered: the application that would answer has ended. Their
   * timers would otherwise keep the suite's process alive for their whole bound after the journey.
   */
  abandon(why) {
    for (const [id, entry] of this.pending) {
      clearTimeout(entry.timer);
      const asked = JSON.stringify(entry.request);
      entry.reject(new Error(`${why}: no answer from the ${entry.kind} window to ${asked}`));
      this.pending.delete(id);
    }
    this.queues.clear();
  }

  forget() {
    this.hellos = [];
    for (const [kind, held] of this.waiting) this.flush(kind, held.res);
  }

  close() {
    this.abandon("the desktop closed");
    for (const held of this.waiting.values()) clearTimeout(held.timer);
    this.waiting.clear();
    this.server.closeAllConnections?.();
    this.server.close();
  }
}
