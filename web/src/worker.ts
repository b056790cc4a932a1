// A Web Worker with its own instance of the engine, made from the module the
// page compiled once. It takes no job before the engine is there; if the
// engine cannot be made, every job it is given fails with the reason.
import type { Engine, EngineOptions } from "./engine";
import type { FromWorker, ToWorker } from "./protocol";
import { makeHandler } from "./worker-core";
import { loadEngine } from "./engine-loader";

const scope = self as unknown as {
  postMessage(message: FromWorker, transfer?: Transferable[]): void;
  onmessage: ((event: MessageEvent<ToWorker>) => void) | null;
};

const waiting: ToWorker[] = [];
let handle: ((message: ToWorker) => void) | null = null;

scope.onmessage = (event) => {
  const message = event.data;
  if (message.kind === "init") {
    const options: EngineOptions = { wasmModule: message.module };
    loadEngine(options).then(
      (engine: Engine) => {
        handle = makeHandler(engine, (reply, transfer) => scope.postMessage(reply, transfer ?? []));
        scope.postMessage({ kind: "ready" });
        for (const queued of waiting.splice(0)) handle(queued);
      },
      (error: unknown) => {
        handle = (job) => {
          if (job.kind !== "init")
            scope.postMessage({ kind: "failed", job: job.job, message: String(error) });
        };
        for (const queued of waiting.splice(0)) handle(queued);
      },
    );
    return;
  }
  if (handle) handle(message);
  else waiting.push(message);
};
