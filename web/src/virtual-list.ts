// A scrolling list that makes elements only for the rows in view, so that it
// holds hundreds of thousands of rows and scrolls smoothly. The keyboard
// moves the active row (arrows, Page Up/Down, Home, End; Shift extends the
// selection, Ctrl+A selects all); a click selects, Shift+click and
// Ctrl+click as usual; Enter and a double click activate a row.

export interface VirtualListOptions {
  rowHeight: number; // CSS pixels
  idPrefix: string;
  rowRole: "option" | "row";
  multiple: boolean;
  render(index: number, element: HTMLElement): void;
  activate?(index: number): void;
  chosen?(index: number): void; // the active row changed by a click or a key
}

export class VirtualList {
  readonly host: HTMLElement;
  private readonly canvas: HTMLElement;
  private readonly pool: HTMLElement[] = [];
  private count = 0;
  private active = -1;
  private anchor = -1;
  private readonly selected = new Set<number>();
  private frame = 0;
  private toTop = false; // scroll back up at the next drawing

  constructor(
    host: HTMLElement,
    private readonly options: VirtualListOptions,
    private readonly header: HTMLElement | null = null,
  ) {
    this.host = host;
    this.canvas = document.createElement("div");
    this.canvas.className = "vcanvas";
    this.canvas.setAttribute("role", "presentation");
    host.append(this.canvas);
    host.addEventListener("scroll", () => this.refresh(), { passive: true });
    host.addEventListener("keydown", (event) => this.onKey(event));
    host.addEventListener("click", (event) => this.onClick(event));
    host.addEventListener("dblclick", (event) => {
      const index = this.indexAt(event);
      if (index >= 0) this.options.activate?.(index);
    });
    new ResizeObserver(() => this.refresh()).observe(host);
  }

  // The number of rows changed (rows are only ever added, or all replaced).
  setCount(count: number, replaced: boolean): void {
    this.count = count;
    if (replaced) {
      this.selected.clear();
      this.active = -1;
      this.anchor = -1;
      // Scrolled back up when drawn: a write of the scroll position here
      // would make the page lay itself out in this task.
      this.toTop = true;
    }
    this.refresh();
  }

  selectedIndexes(): number[] {
    return [...this.selected].filter((i) => i < this.count).sort((a, b) => a - b);
  }

  select(index: number): void {
    this.selected.clear();
    this.selected.add(index);
    this.active = this.anchor = index;
    this.toTop = false;
    this.scrollTo(index);
    this.refresh();
  }

  // Redraws the rows in view on the next frame.
  refresh(): void {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.draw();
    });
  }

  private headerHeight(): number {
    return this.header ? this.header.offsetHeight : 0;
  }

  private draw(): void {
    const h = this.options.rowHeight;
    // Everything read before anything is written, so that the page is laid
    // out once in this frame, not again for the reads after the writes.
    const scrolled = this.toTop ? 0 : this.host.scrollTop;
    const top = Math.max(0, scrolled - this.headerHeight());
    const height = this.host.clientHeight;
    this.canvas.style.height = `${this.count * h}px`;
    if (this.toTop) {
      this.toTop = false;
      this.host.scrollTop = 0;
    }
    const first = Math.max(0, Math.floor(top / h) - 2);
    const last = Math.min(this.count, Math.ceil((top + height) / h) + 2);
    const needed = Math.max(0, last - first);
    while (this.pool.length < needed) {
      const row = document.createElement("div");
      row.className = "vrow";
      row.setAttribute("role", this.options.rowRole);
      this.canvas.append(row);
      this.pool.push(row);
    }
    let activeShown = false;
    this.pool.forEach((row, k) => {
      const index = first + k;
      if (k >= needed) {
        row.hidden = true;
        row.removeAttribute("id");
        return;
      }
      row.hidden = false;
      row.id = `${this.options.idPrefix}-${index}`;
      row.dataset.index = String(index);
      row.style.transform = `translateY(${index * h}px)`;
      const selected = this.selected.has(index);
      row.setAttribute("aria-selected", String(selected));
      row.setAttribute(
        this.options.rowRole === "option" ? "aria-posinset" : "aria-rowindex",
        String(index + (this.options.rowRole === "row" ? 2 : 1)),
      );
      if (this.options.rowRole === "option") row.setAttribute("aria-setsize", String(this.count));
      row.classList.toggle("active", index === this.active);
      if (index === this.active) activeShown = true;
      this.options.render(index, row);
    });
    if (activeShown)
      this.host.setAttribute("aria-activedescendant", `${this.options.idPrefix}-${this.active}`);
    else this.host.removeAttribute("aria-activedescendant");
  }

  private indexAt(event: MouseEvent): number {
    const row = (event.target as HTMLElement).closest<HTMLElement>(".vrow");
    return row && row.dataset.index !== undefined ? Number(row.dataset.index) : -1;
  }

  private onClick(event: MouseEvent): void {
    const index = this.indexAt(event);
    if (index < 0) return;
    if (event.shiftKey && this.options.multiple && this.anchor >= 0) {
      if (!(event.ctrlKey || event.metaKey)) this.selected.clear();
      this.selectRange(this.anchor, index);
    } else if ((event.ctrlKey || event.metaKey) && this.options.multiple) {
      if (this.selected.has(index)) this.selected.delete(index);
      else this.selected.add(index);
      this.anchor = index;
    } else {
      this.selected.clear();
      this.selected.add(index);
      this.anchor = index;
    }
    this.active = index;
    this.refresh();
    this.options.chosen?.(index);
  }

  private selectRange(a: number, b: number): void {
    const [lo, hi] = a < b ? [a, b] : [b, a];
    for (let i = lo; i <= hi; ++i) this.selected.add(i);
  }

  private onKey(event: KeyboardEvent): void {
    if (this.count === 0) return;
    const page = Math.max(1, Math.floor(this.host.clientHeight / this.options.rowHeight) - 1);
    let to = -1;
    switch (event.key) {
      case "ArrowDown":
        to = this.active + 1;
        break;
      case "ArrowUp":
        to = this.active < 0 ? 0 : this.active - 1;
        break;
      case "PageDown":
        to = this.active + page;
        break;
      case "PageUp":
        to = this.active - page;
        break;
      case "Home":
        to = 0;
        break;
      case "End":
        to = this.count - 1;
        break;
      case "Enter":
        if (this.active >= 0) this.options.activate?.(this.active);
        event.preventDefault();
        return;
      case "a":
        if ((event.ctrlKey || event.metaKey) && this.options.multiple) {
          this.selectRange(0, this.count - 1);
          this.refresh();
          event.preventDefault();
        }
        return;
      default:
        return;
    }
    event.preventDefault();
    to = Math.max(0, Math.min(this.count - 1, to));
    if (event.shiftKey && this.options.multiple) {
      if (this.anchor < 0) this.anchor = Math.max(0, this.active);
      this.selected.clear();
      this.selectRange(this.anchor, to);
    } else {
      this.selected.clear();
      this.selected.add(to);
      this.anchor = to;
    }
    this.active = to;
    this.scrollTo(to);
    this.refresh();
    this.options.chosen?.(to);
  }

  private scrollTo(index: number): void {
    const h = this.options.rowHeight;
    const top = index * h + this.headerHeight();
    const view = this.host.clientHeight;
    if (top - this.headerHeight() < this.host.scrollTop) this.host.scrollTop = top - this.headerHeight();
    else if (top + h > this.host.scrollTop + view) this.host.scrollTop = top + h - view;
  }
}
