import { openUrl } from "./opener";

const EXTERNAL_PROTOCOLS = new Set(["http:", "https:", "mailto:", "tel:"]);

function anchorOf(event: MouseEvent): HTMLAnchorElement | null {
  for (const node of event.composedPath()) {
    if (node instanceof HTMLAnchorElement) return node;
  }
  return null;
}

// Whether a click should leave the web view: a plain left click on a link that opens a new tab.
export function externalLinkTarget(event: MouseEvent): string | null {
  if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return null;
  const anchor = anchorOf(event);
  if (!anchor || !anchor.href) return null;
  const newTab = anchor.target === "_blank" || event.ctrlKey || event.shiftKey;
  if (!newTab) return null;
  let url: URL;
  try {
    url = new URL(anchor.href);
  } catch {
    return null;
  }
  return EXTERNAL_PROTOCOLS.has(url.protocol) ? url.href : null;
}

/** Hands links that would open a new tab to the system browser instead of navigating. */
export function installLinkOpener(target: Window = window): void {
  target.addEventListener("click", (event) => {
    const url = externalLinkTarget(event);
    if (url === null) return;
    event.preventDefault();
    openUrl(url).catch((reason: unknown) => {
      console.error("open link failed", reason);
    });
  });
}
