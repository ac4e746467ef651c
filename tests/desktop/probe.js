// Desktop-suite probe: a page script that only a test start adds (KESTU_TEST_INIT_SCRIPT). The
// suite prepends `const probeUrl = "http://127.0.0.1:<port>";`, the address of its own server.
// The probe says hello, then fetches the suite's requests for this window and posts the answers:
//   {op: "state"}                    what the page exposed (store, view), the document's state,
//                                    how often the page sent each command (sent) and when it first
//                                    did (sentAt, Date.now() of this machine), how many of them had
//                                    their answer (answered), and how many primary
//                                    presses and releases reached the page (pointer: {downs, ups})
//   {op: "invoke", cmd, args}        a native command, answered with its parsed JSON
//   {op: "call", target, method, args}   a function of an exposed object, e.g. a store setter
//   {op: "locate", text, selector}   the first element matching the selector (by default a button)
//                                    whose text is the text and that a click would reach: its box
//                                    in CSS pixels, whether it is enabled and (an image) loaded,
//                                    the value of a form field, or null
//   {op: "rect", selector}           the box in CSS pixels of the first element matching the
//                                    selector, wherever it lies (nothing is scrolled), with the
//                                    page's viewport {width, height} and scale, or null
//   {op: "setStorage", key, value}  writes the page's local storage (shared by both windows)
//   {op: "spin", ms}                 keeps the page's thread busy for that long (a benchmark tells
//                                    the window's web process by it)
//   {op: "busy", ms}                 says so to the suite (busySince), then keeps the page's main
//                                    thread busy for ms: {from, until} of the busy span (Date.now())
//   {op: "settle"}                   answered once a timer and (in a shown page) two animation
//                                    frames have run since: what the page had queued has run
//   {op: "hold", url, ms}            fetches the address, then keeps the page's main thread busy
//                                    for ms before reading the body to its end (a page that
//                                    takes none of the chunks meanwhile): {from, until} of the
//                                    busy span (Date.now()), the status and the bytes read
(() => {
  const kind = location.pathname.replace(/^\/+/, "").split("/")[0] || "index";
  const exposed = new Map();
  // The page hands its state over through this global when it exists (see web/src/shell/probe.ts).
  window.__kestuProbe = { expose: (name, read) => exposed.set(name, read) };

  // Counts the page's own commands, so that a test can wait until one was sent.
  const sent = {};
  const sentAt = {};
  const answered = {};
  const ipc = window.webkit?.messageHandlers?.ipc;
  const post = ipc?.postMessage.bind(ipc);
  if (ipc) {
    ipc.postMessage = (message) => {
      const cmd = message?.cmd;
      sent[cmd] = (sent[cmd] ?? 0) + 1;
      sentAt[cmd] ??= Date.now();
      const reply = post(message);
      // Counted before the page's own handlers of the reply run, in the same turn.
      const count = () => void (answered[cmd] = (answered[cmd] ?? 0) + 1);
      reply?.then?.(count, count);
      return reply;
    };
  }

  // Every press of the primary button reaches the page as one pointerdown and ends in one pointerup.
  const pointer = { downs: 0, ups: 0 };
  window.addEventListener("pointerdown", (e) => e.button === 0 && pointer.downs++, true);
  window.addEventListener("pointerup", (e) => e.button === 0 && pointer.ups++, true);

  const send = (path, body) =>
    fetch(`${probeUrl}${path}?window=${kind}`, { method: "POST", body: JSON.stringify(body) });
  const invoke = (cmd, args = {}) => post({ cmd, args });
  const plain = (value) => JSON.parse(JSON.stringify(value ?? null));

  const state = () => {
    const out = {
      visibility: document.visibilityState,
      ready: document.readyState,
      sent,
      sentAt,
      answered,
      pointer,
    };
    for (const [name, read] of exposed) out[name] = plain(read());
    return out;
  };

  const locate = ({ text, selector = "button" }) => {
    for (const element of document.querySelectorAll(selector)) {
      const box = element.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) continue;
      if (text !== undefined && element.textContent.trim() !== text) continue;
      if (box.top < 0 || box.left < 0 || box.bottom > innerHeight || box.right > innerWidth) {
        element.scrollIntoView({ block: "center", inline: "center" });
        return null; // asked again once it has come into view
      }
      // Covered (by a modal dialog, say): a click would not reach it.
      const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
      if (!element.contains(hit)) continue;
      return {
        x: box.x,
        y: box.y,
        width: box.width,
        height: box.height,
        enabled: !element.disabled,
        loaded: element instanceof HTMLImageElement && element.complete && element.naturalWidth > 0,
        value: "value" in element ? String(element.value) : undefined,
        focused: element === document.activeElement,
        scale: window.devicePixelRatio,
      };
    }
    return null;
  };

  const rect = ({ selector }) => {
    const element = document.querySelector(selector);
    if (!element) return null;
    const box = element.getBoundingClientRect();
    return {
      x: box.x,
      y: box.y,
      width: box.width,
      height: box.height,
      viewport: { width: innerWidth, height: innerHeight },
      scale: window.devicePixelRatio,
    };
  };

  const spin = (ms) => {
    const end = performance.now() + ms;
    while (performance.now() < end);
    return null;
  };

  const hold = async ({ url, ms }) => {
    const response = await fetch(url);
    const reader = response.body.getReader();
    // Held by the same clock that reports the span: the page's performance clock is coarsened and
    // may end a spin a millisecond short of the wall clock's reading.
    const from = Date.now();
    while (Date.now() < from + ms);
    const until = Date.now();
    let bytes = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      bytes += value.length;
    }
    return { from, until, status: response.status, bytes };
  };

  const busy = async ({ ms }) => {
    await send("/busy", {});
    const from = Date.now();
    while (Date.now() < from + ms);
    return { from, until: Date.now() };
  };

  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const settle = async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
    // A hidden page draws no frames; its timers still run.
    if (document.visibilityState === "visible") {
      await frame();
      await frame();
    }
    await new Promise((resolve) => setTimeout(resolve, 0));
    return null;
  };

  const run = async (request) => {
    if (request.op === "settle") return settle();
    if (request.op === "locate") return locate(request);
    if (request.op === "rect") return rect(request);
    if (request.op === "state") return state();
    if (request.op === "setStorage") return localStorage.setItem(request.key, request.value);
    if (request.op === "spin") return spin(request.ms);
    if (request.op === "hold") return hold(request);
    if (request.op === "busy") return busy(request);
    if (request.op === "invoke") {
      const answer = await invoke(request.cmd, request.args || {});
      return answer === undefined || answer === null || answer === "" ? null : JSON.parse(answer);
    }
    if (request.op === "call") {
      const target = exposed.get(request.target)?.();
      if (!target || typeof target[request.method] !== "function") {
        throw new Error(`no function ${request.target}.${request.method}`);
      }
      return plain(await target[request.method](...(request.args || [])));
    }
    throw new Error(`unknown request ${request.op}`);
  };

  const poll = async () => {
    try {
      const response = await fetch(`${probeUrl}/requests?window=${kind}`);
      for (const request of await response.json()) {
        let answer;
        try {
          answer = { id: request.id, ok: true, value: await run(request) };
        } catch (error) {
          answer = { id: request.id, ok: false, error: String(error?.message ?? error) };
        }
        await send("/answer", answer);
      }
    } catch (error) {
      console.log(`[probe] ${kind} poll failed: ${error}`);
    }
    setTimeout(poll, 100);
  };

  window.addEventListener("load", () => {
    send("/hello", { url: location.href }).catch(() => undefined);
    poll();
  });
})();
