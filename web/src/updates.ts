// The service worker (sw.ts) and what the page says when it brings a new
// build: "A new version is ready" with a Reload button. The next visit opens
// the new build in any case.
import { byId } from "./dom";

export function watchUpdates(): void {
  if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
  const container = navigator.serviceWorker;
  // The first visit's worker taking charge brings nothing new.
  const hadWorker = container.controller !== null;
  container.addEventListener("controllerchange", () => {
    if (!hadWorker) return;
    byId("update").hidden = false;
  });
  byId("update-reload").addEventListener("click", () => location.reload());
  container.register("./sw.js", { updateViaCache: "none" }).catch(() => {
    // Without it the page works as well, only not offline.
  });
}
