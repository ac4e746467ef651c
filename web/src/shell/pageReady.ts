let reported = false;

/**
 * Tells the host, once per page, that the page has drawn what it opened to show: the host holds
 * back work that would slow this page's start (the hidden control panel's page) until then.
 * Without the host's notice handler (an ordinary browser, page tests) nothing happens.
 */
export function reportPageReady(): void {
  if (reported || typeof window === "undefined") return;
  reported = true;
  const handler = window.webkit?.messageHandlers?.pageReady;
  if (typeof handler?.postMessage === "function") handler.postMessage(null);
}
