#!/usr/bin/python3
"""Drives the program's window with real X events and reads it back.

Run by tools/window-x-check.sh inside a virtual X server and a D-Bus
session (it starts the accessibility bus, optionally openbox, and the
program itself). Clicks go through the X test extension, as xdotool's do
(typing goes through xdotool): a click is a press and a release with no
time between them, like a touchpad tap.
What the window shows is read through the accessibility bus (AT-SPI: texts,
captions, values of the bars, whether a button is drawn pressed) and off the
screen (the bars' pixels, read with Xlib).

  window_x_check.py PROGRAM menu TRIES   clicks through the open result menu
  window_x_check.py PROGRAM bars RUNS    samples the bars during runs

Exit status 1 when a check fails.
"""

import os
import subprocess
import sys
import time

WINDOW_TITLE = "^Numerast$"
NINE_DIGITS = "123456789"


def log(*words):
    print(*words, flush=True)


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def start_session(program, window_manager):
    """The accessibility bus, a window manager if asked, the program."""
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    os.environ["QT_QPA_PLATFORM"] = "xcb"
    os.environ.pop("QT_ACCESSIBILITY", None)
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    helpers = [subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                **quiet)]
    time.sleep(0.5)
    if window_manager:
        helpers.append(subprocess.Popen(["openbox"], **quiet))
        time.sleep(1)
    window = subprocess.Popen([program], stderr=subprocess.DEVNULL)
    helpers.append(window)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", WINDOW_TITLE],
                   check=True, stdout=subprocess.DEVNULL, timeout=20)
    time.sleep(0.5)
    return helpers


class Window:
    """The program's window as AT-SPI shows it."""

    def __init__(self):
        import pyatspi
        from Xlib import display
        self.atspi = pyatspi
        self.x = display.Display()
        self.app = None
        deadline = time.monotonic() + 20
        while self.app is None and time.monotonic() < deadline:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                if child is not None and child.name == "numerast":
                    self.app = child
            if self.app is None:
                time.sleep(0.2)
        if self.app is None:
            sys.exit("window_x_check: the program does not show on the accessibility bus")
        named = {}
        self._walk(self.app, named)
        self.spin = named[("text", "How many digits to use")]
        self.up, self.down = (self.spin.getChildAtIndex(i) for i in range(2))
        self.target = named[("text", "Target")]
        self.digits = named[("text", "Digits")]
        self.button = named[("push button", "Run")]
        self.results = named[("list", "Results")]
        self.outer = named[("progress bar", "Digit splits searched")]
        self.inner = named[("progress bar", "Signs searched for this split")]

    def _walk(self, node, named):
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is None:
                continue
            named.setdefault((child.getRoleName(), child.name), child)
            self._walk(child, named)

    def text(self, control):
        return control.queryText().getText(0, -1)

    def caption(self):
        return self.button.name

    def pressed(self, control):
        return control.getState().contains(self.atspi.STATE_PRESSED)

    def value(self, bar):
        return bar.queryValue().currentValue

    def lines(self):
        return self.results.childCount

    def extents(self, control):
        box = control.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def middle(self, control):
        x, y, width, height = self.extents(control)
        return x + width // 2, y + height // 2

    def menu_open(self):
        """Whether a popup menu is on the screen: a window that the window
        manager does not manage, taller than a tooltip (AT-SPI does not list
        popups; only the program shows windows on this screen)."""
        from Xlib import X
        for child in self.x.screen().root.query_tree().children:
            attributes = child.get_attributes()
            if attributes.map_state != X.IsViewable or not attributes.override_redirect:
                continue
            if child.get_geometry().height >= 40:
                return True
        return False


_pointer = None  # the X connection that moves the pointer and clicks


def pointer():
    global _pointer
    if _pointer is None:
        from Xlib import display
        _pointer = display.Display()
    return _pointer


def move(at):
    from Xlib import X
    from Xlib.ext import xtest
    xtest.fake_input(pointer(), X.MotionNotify, x=at[0], y=at[1])
    pointer().sync()


def click(at, button=1):
    """A click as xdotool makes it, through the X test extension: the
    pointer moves, then press and release go together, with no time between
    them (a touchpad tap)."""
    from Xlib import X
    from Xlib.ext import xtest
    move(at)
    # A user's pointer rests before a click; a window manager handles the
    # pointer's arrival over a window first.
    time.sleep(0.03)
    xtest.fake_input(pointer(), X.ButtonPress, button)
    xtest.fake_input(pointer(), X.ButtonRelease, button)
    pointer().sync()


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.005)
    return condition()


def type_into(window, control, text):
    click(window.middle(control))
    xdotool("key", "ctrl+a", "type", "--delay", "1", text)
    wait_for(lambda: window.text(control) == text, 2)


def open_menu(window):
    x, y, _, _ = window.extents(window.results)
    click((x + 60, y + 40), 3)
    return wait_for(window.menu_open, 2)


def wait_idle(window, seconds=30):
    return wait_for(lambda: window.caption() == "Run" and not window.pressed(window.button),
                    seconds)


plain_run_clicks = {"made": 0, "started no run": 0}


def start_run(window):
    """A plain click on "Run" (no menu open), made again if it starts no run
    (which happens now and then under openbox, before and after the menu's
    fix; counted and printed at the end). True when a run started."""
    for _ in range(3):
        click(window.middle(window.button))
        plain_run_clicks["made"] += 1
        if wait_for(lambda: window.caption() == "Stop", 1):
            return True
        plain_run_clicks["started no run"] += 1
        wait_idle(window)
    return False


def set_nine_digits(window):
    type_into(window, window.spin, "9")
    type_into(window, window.digits, NINE_DIGITS)


class Tally:
    def __init__(self, kind):
        self.kind = kind
        self.counts = {"done": 0, "lost": 0, "stuck": 0, "doubled": 0, "not tried": 0}

    def add(self, outcome, detail=""):
        self.counts[outcome] += 1
        if outcome != "done":
            log(f"  {self.kind}: {outcome} {detail}")

    def tried(self):
        return sum(self.counts.values()) - self.counts["not tried"]

    def tries(self, wanted):
        """Yields until wanted tries have been made (a try that could not be
        made, such as a run over before its Stop click, is made again), at
        most twice as many times."""
        for _ in range(2 * wanted):
            if self.tried() >= wanted:
                return
            yield

    def line(self):
        tried = self.tried()
        text = ", ".join(f"{n} {name}" for name, n in self.counts.items()
                         if n or name in ("lost", "stuck"))
        return f"{self.kind}: {tried} tries: {text}"

    def failed(self):
        return self.counts["lost"] + self.counts["stuck"] + self.counts["doubled"] > 0


def arrow_tries(window, tries):
    """A click on a spin arrow steps the digit count once and leaves the
    arrow up: no lost step, no repeat."""
    tally = Tally("spin arrow")
    type_into(window, window.spin, "6")
    for _ in tally.tries(tries):
        before = int(window.text(window.spin))
        arrow, step = (window.up, 1) if before < 9 else (window.down, -1)
        if not open_menu(window):
            tally.add("not tried", "(the menu did not open)")
            continue
        click(window.middle(arrow))
        move((5, 5))
        time.sleep(0.75)  # past the arrow's repeat delay and a repeat or two
        after = window.text(window.spin)
        held = window.pressed(arrow)
        if after == str(before + step) and not held:
            tally.add("done")
        elif after == str(before) and not held:
            tally.add("lost", f"({before} stayed)")
        elif after == str(before + 2 * step) and not held:
            tally.add("doubled", f"({before} -> {after})")
        else:
            tally.add("stuck", f"({before} -> {after}{', arrow drawn pressed' if held else ''})")
            click(window.middle(arrow))  # lets it go
            time.sleep(0.2)
            type_into(window, window.spin, "6")
    return tally


def run_tries(window, tries):
    """A click on "Run" while idle starts one run: the list then holds the
    lines of the target set just before."""
    tally = Tally("idle Run")
    type_into(window, window.spin, "6")
    type_into(window, window.digits, "123456")
    expected = {}
    for target in ("100", "99"):  # the number of lines each gives, from plain clicks
        type_into(window, window.target, target)
        click(window.middle(window.button))
        wait_for(lambda: window.caption() == "Stop", 1)
        wait_idle(window)
        time.sleep(0.1)
        expected[target] = window.lines()
    if expected["100"] == expected["99"]:
        sys.exit(f"window_x_check: targets 100 and 99 give the same lines: {expected}")
    for _ in tally.tries(tries):
        target = ("100", "99")[tally.tried() % 2]
        type_into(window, window.target, target)
        if not open_menu(window):
            tally.add("not tried", "(the menu did not open)")
            continue
        click(window.middle(window.button))
        move((5, 5))
        ran = wait_for(lambda: window.lines() == expected[target]
                       and window.caption() == "Run", 3)
        time.sleep(0.2)
        held = window.pressed(window.button)
        if ran and not held:
            tally.add("done")
        elif held:
            tally.add("stuck", f"(caption {window.caption()}, drawn pressed)")
            click(window.middle(window.button))
            wait_idle(window)
        else:
            tally.add("lost", f"({window.lines()} lines, not {expected[target]})")
    return tally


def stop_tries(window, tries):
    """A click on "Stop" during a nine-digit run stops it: the button reads
    "Run" again soon and the list holds fewer lines than a whole run."""
    tally = Tally("Stop in a 9-digit run")
    set_nine_digits(window)
    type_into(window, window.target, "100")
    started = time.monotonic()
    start_run(window)
    wait_idle(window)
    whole = window.lines()
    log(f"  a whole nine-digit run: {whole} lines, {time.monotonic() - started:.2f} s"
        " (with the accessibility bus listening)")
    for _ in tally.tries(tries):
        if not start_run(window) or not open_menu(window):
            tally.add("not tried", "(no run, or the menu did not open)")
            wait_idle(window)
            continue
        if window.caption() != "Stop":
            tally.add("not tried", "(the run was over before the Stop click)")
            continue
        click(window.middle(window.button))
        clicked = time.monotonic()
        move((5, 5))
        idle = wait_idle(window, 10)
        took = time.monotonic() - clicked
        time.sleep(0.1)
        lines = window.lines()
        if idle and lines < whole:
            tally.add("done")
        elif not idle:
            tally.add("stuck", f"(caption {window.caption()}, drawn pressed"
                      f" {window.pressed(window.button)})")
            click(window.middle(window.button))
            wait_idle(window)
        else:
            tally.add("lost", f"(the run went on to its end: {lines} lines, {took:.2f} s)")
    return tally


def menu_check(window, tries):
    tallies = [arrow_tries(window, tries), run_tries(window, tries), stop_tries(window, tries)]
    for tally in tallies:
        log(tally.line())
    return not any(tally.failed() for tally in tallies)


# The bars ---------------------------------------------------------------

def bar_fill(pixels, width, height):
    """How much of a bar is filled, in percent of its inside, from its
    middle row: the fill is the highlight colour (blue), the rest white."""
    row = height // 2
    filled = 0
    for column in range(1, width - 1):
        offset = (row * width + column) * 4
        blue, green, red = pixels[offset], pixels[offset + 1], pixels[offset + 2]
        if blue > red + 40:
            filled += 1
    return 100.0 * filled / (width - 2)


def gap(fill, values, new_split):
    """How far a bar's fill lies from the values the bar took over a few
    reads of its value: from one read to the next it took every value in
    between. The outer bar only grows during a run; the inner one grows,
    and starts again at 0 with each new split: where a new split began
    between two reads (new_split), it took any value from the first read up
    and from 0 to the second."""
    spans = []
    for first, second, wrapped in zip(values, values[1:], new_split):
        if wrapped:
            spans += [(first, 100.0), (0.0, second)]
        else:
            spans.append((min(first, second), max(first, second)))
    return min(max(0.0, low - fill, fill - high) for low, high in spans)


def bars_check(window, runs):
    """Each read of a value is answered when the window next handles events,
    and the window paints then too, one or two handlings after a change
    (Qt paints a window at most every 5 ms). So a bar's fill on the screen
    must be one of the values the bar took from two reads before the screen
    is read to one read after."""
    from Xlib import X
    screen = window.x.screen().root
    boxes = {bar: window.extents(bar) for bar in (window.outer, window.inner)}

    def read_fill(bar):
        x, y, width, height = boxes[bar]
        image = screen.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        return bar_fill(image.data, width, height)

    def read_values():
        return window.value(window.outer), window.value(window.inner)

    set_nine_digits(window)
    type_into(window, window.target, "100")
    ok = True
    worst = {"outer": 0.0, "inner": 0.0}
    samples = wide = 0
    log("  t ms   values read         fill on the screen")
    log("         outer     inner     outer inner")
    for _ in range(runs):
        start_run(window)
        move((5, 5))
        started = time.monotonic()
        tick = started
        while True:
            tick += 0.05
            time.sleep(max(0.0, tick - time.monotonic()))
            reads = [read_values(), read_values()]
            fills = (read_fill(window.outer), read_fill(window.inner))
            reads.append(read_values())
            outers = [read[0] for read in reads]
            inners = [read[1] for read in reads]
            # At its end the run sets the bars back to 0.
            if outers[-1] == 0 and (max(outers) > 0 or window.caption() != "Stop"):
                break
            samples += 1
            verdicts = []
            # A new split may have begun between two reads when the outer bar
            # moved, when the inner one went back, or when it read 0 (it is
            # set to 0 at the end of each split; short splits come and go
            # between two reads, and neighbouring splits can show the same
            # outer value).
            new_split = [outers[i + 1] != outers[i] or inners[i + 1] <= inners[i]
                         or inners[i] == 0 for i in range(len(reads) - 1)]
            if any(new_split):
                wide += 1
            for name, values, wrapped in (("outer", outers, [False] * len(new_split)),
                                          ("inner", inners, new_split)):
                off = gap(fills[name == "inner"], values, wrapped)
                worst[name] = max(worst[name], off)
                if off > 2.0:
                    ok = False
                    verdicts.append(f"{name} off by {off:.1f}%")
            log(f"  {1000 * (time.monotonic() - started):5.0f}"
                f"  {'/'.join(f'{v:.0f}' for v in outers):>9}"
                f" {'/'.join(f'{v:.0f}' for v in inners):>9}"
                f"  {fills[0]:5.1f} {fills[1]:5.1f}  {'; '.join(verdicts) or 'ok'}")
        wait_idle(window)
    log(f"bars: {samples} samples every 50 ms during {runs} nine-digit runs; largest gap"
        f" between fill and value: outer {worst['outer']:.1f}%, inner {worst['inner']:.1f}%"
        f" (allowed 2%); in {wide} samples a new split began between the reads or may"
        " have (the inner bar then compared with the values from the first read up and from 0)")
    if samples == 0:
        log("bars: no sample taken during a run")
        ok = False
    return ok


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in ("menu", "bars"):
        sys.exit(__doc__)
    program, mode, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    window_manager = os.environ.get("WINDOW_MANAGER", "") == "openbox"
    helpers = start_session(program, window_manager)
    try:
        window = Window()
        ok = menu_check(window, count) if mode == "menu" else bars_check(window, count)
        log(f"plain clicks on Run (no menu open) to start runs: {plain_run_clicks['made']},"
            f" of which {plain_run_clicks['started no run']} started no run and were made again")
    finally:
        for helper in reversed(helpers):
            helper.terminate()
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
