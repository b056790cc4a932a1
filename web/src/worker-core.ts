// What a worker does with each message, on whatever engine it was given.
import type { Engine } from "./engine";
import type { FromWorker, ToWorker } from "./protocol";

// Found lines go to the page at least this often (and in batches of at most
// kBatchLines), so that the first lines show at once and a long run does not
// flood the page with messages.
const kLineWaitMs = 25;
const kBatchLines = 4000;
// The lower bar moves at most this often.
const kSignsWaitMs = 50;

type Post = (message: FromWorker, transfer?: Transferable[]) => void;

export function makeHandler(engine: Engine, post: Post, now: () => number = () => performance.now()) {
  return (message: ToWorker): void => {
    switch (message.kind) {
      case "init":
        return;
      case "weights": {
        try {
          const weights = Array.from({ length: message.splits }, (_, mask) =>
            engine.splitWeight(message.settings, mask),
          );
          post({ kind: "weights", job: message.job, weights });
        } catch (error) {
          post({ kind: "failed", job: message.job, message: String(error) });
        }
        return;
      }
      case "split": {
        const { job, settings, mask } = message;
        let batch: string[] = [];
        let sent = now();
        let signsSent = -Infinity;
        let lastSigns = -1;
        const flush = () => {
          if (batch.length > 0) post({ kind: "lines", job, mask, lines: batch });
          batch = [];
          sent = now();
        };
        try {
          engine.runSplit(
            settings,
            mask,
            (line) => {
              batch.push(line);
              if (batch.length >= kBatchLines || now() - sent >= kLineWaitMs) flush();
            },
            (signs) => {
              if (signs === lastSigns) return;
              const t = now();
              if (t - signsSent < kSignsWaitMs) return;
              signsSent = t;
              lastSigns = signs;
              if (batch.length > 0 && t - sent >= kLineWaitMs) flush();
              post({ kind: "signs", job, mask, signs });
            },
          );
          flush();
          post({ kind: "split-done", job, mask });
        } catch (error) {
          post({ kind: "failed", job, message: String(error) });
        }
        return;
      }
      case "part": {
        const { job, request, part, parts } = message;
        try {
          let shown = -Infinity;
          const data = engine.tablePart(request, part, parts, (fraction) => {
            const t = now();
            if (t - shown < kSignsWaitMs) return;
            shown = t;
            post({ kind: "progress", job, fraction });
          });
          post({ kind: "part-done", job, part, data }, [data.buffer]);
        } catch (error) {
          post({ kind: "failed", job, message: String(error) });
        }
        return;
      }
      case "join": {
        try {
          post({ kind: "joined", job: message.job, rows: engine.joinTable(message.request, message.parts) });
        } catch (error) {
          post({ kind: "failed", job: message.job, message: String(error) });
        }
        return;
      }
      case "nearest": {
        try {
          post({
            kind: "nearest",
            job: message.job,
            targets: engine.nearest(message.request, message.target),
          });
        } catch (error) {
          post({ kind: "failed", job: message.job, message: String(error) });
        }
        return;
      }
    }
  };
}
