// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { installDialogPageScript } from "./dialogPageScript";
import { installLinkOpener } from "./linkOpener";
import { installFakeBridge, removeFakeBridge } from "./testBridge";

afterEach(() => {
  removeFakeBridge();
  document.body.innerHTML = "";
});

installLinkOpener();
// Registered after the opener: records its verdict, then keeps jsdom from navigating.
let openerPrevented = false;
window.addEventListener("click", (event) => {
  openerPrevented = event.defaultPrevented;
  event.preventDefault();
});

function click(href: string, target: string, init: MouseEventInit = {}): boolean {
  const link = document.createElement("a");
  link.href = href;
  if (target) link.target = target;
  const inner = document.createElement("span");
  link.append(inner);
  document.body.append(link);
  const event = new MouseEvent("click", {
    bubbles: true,
    cancelable: true,
    composed: true,
    ...init,
  });
  inner.dispatchEvent(event);
  return openerPrevented;
}

describe("link opener", () => {
  it.each<[string, string, string, MouseEventInit, boolean]>([
    ["https link in a new tab", "https://example.com/a", "_blank", {}, true],
    ["mailto link in a new tab", "mailto:a@example.com", "_blank", {}, true],
    ["tel link in a new tab", "tel:123", "_blank", {}, true],
    ["http link with ctrl", "http://example.com/", "", { ctrlKey: true }, true],
    ["http link with shift", "http://example.com/", "", { shiftKey: true }, true],
    ["plain click on a link", "https://example.com/", "", {}, false],
    ["with the command key", "https://example.com/", "_blank", { metaKey: true }, false],
    ["with alt", "https://example.com/", "_blank", { altKey: true }, false],
    ["middle button", "https://example.com/", "_blank", { button: 1 }, false],
    ["file link in a new tab", "file:///etc/passwd", "_blank", {}, false],
    ["javascript link in a new tab", "javascript:void(0)", "_blank", {}, false],
  ])("%s", async (_, href, target, init, opened) => {
    const post = installFakeBridge();
    expect(click(href, target, init)).toBe(opened);
    await Promise.resolve();
    if (opened) {
      expect(post).toHaveBeenCalledWith({
        cmd: "plugin:opener|open_url",
        args: { url: new URL(href).href },
      });
    } else {
      expect(post).not.toHaveBeenCalled();
    }
  });
});

describe("dialog page script", () => {
  it("shows alerts natively and answers confirm with a promise", async () => {
    const post = installFakeBridge(({ cmd }) =>
      cmd === "plugin:dialog|confirm" ? "true" : "null",
    );
    const target = { alert: window.alert, confirm: window.confirm } as unknown as Window;
    installDialogPageScript(target);
    target.alert("Saved");
    const answer = target.confirm("Delete it?") as unknown as Promise<boolean>;
    await expect(answer).resolves.toBe(true);
    expect(post.mock.calls.map((c) => c[0])).toEqual([
      { cmd: "plugin:dialog|message", args: { message: "Saved" } },
      { cmd: "plugin:dialog|confirm", args: { message: "Delete it?" } },
    ]);
  });
});
