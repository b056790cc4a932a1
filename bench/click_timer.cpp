// numerast-click-timer: times, from outside the program, how long a real
// mouse click takes to show on the screen of an X server (Xvfb in
// tools/stop-click-check.sh). The click goes through the X test extension,
// as xdotool's do; the screen is then read again and again (a read takes
// well under a millisecond, unlike a screenshot by another program) until a
// part of the window shows what is asked for.
//
//   numerast-click-timer grab WINDOW GEOMETRY FILE
//       saves the pixels of GEOMETRY (WxH+X+Y inside WINDOW) to FILE.
//   numerast-click-timer same WINDOW GEOMETRY FILE
//       exits 0 if GEOMETRY shows FILE's pixels now, else 1.
//   numerast-click-timer click WINDOW X Y GEOMETRY FILE UNTIL [TIMEOUT_MS]
//       clicks at X,Y inside WINDOW, moves the pointer out of the way (to
//       1000,700) and reads GEOMETRY until UNTIL holds:
//         shows   it shows FILE's pixels,
//         differs it no longer shows them,
//         cycle   it no longer shows them, then shows them again.
//       Prints the milliseconds from the click to that moment and how often
//       the screen was read (about every half millisecond). Exit 1 after
//       TIMEOUT_MS (default 10000) without it; exit 2 if it held already
//       before the click (nothing to time).
//
// WINDOW is an X window id, as xdotool prints it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Area {
  unsigned width = 0, height = 0;
  int x = 0, y = 0;
};

bool ParseArea(const char* text, Area& region) {
  return std::sscanf(text, "%ux%u+%d+%d", &region.width, &region.height, &region.x, &region.y) == 4;
}

// The pixels of a region, one value per pixel, row by row.
std::vector<unsigned long> Read(Display* display, Window window, const Area& region) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, window, region.x, region.y, region.width, region.height,
                            AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(std::size_t{region.width} * region.height);
  for (int row = 0; row < static_cast<int>(region.height); ++row) {
    for (int column = 0; column < static_cast<int>(region.width); ++column)
      pixels.push_back(XGetPixel(image, column, row));
  }
  XDestroyImage(image);
  return pixels;
}

bool Save(const std::vector<unsigned long>& pixels, const char* file) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(pixels.data()),
            static_cast<std::streamsize>(pixels.size() * sizeof(unsigned long)));
  return static_cast<bool>(out);
}

std::vector<unsigned long> Load(const char* file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<unsigned long> pixels(bytes.size() / sizeof(unsigned long));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    unsigned long value = 0;
    for (std::size_t b = 0; b < sizeof value; ++b)
      value |= static_cast<unsigned long>(static_cast<unsigned char>(bytes[i * sizeof value + b]))
               << (8 * b);
    pixels[i] = value;
  }
  return pixels;
}

void Click(Display* display, Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  const int screen = DefaultScreen(display);
  XTestFakeMotionEvent(display, screen, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XTestFakeMotionEvent(display, screen, 1000, 700, CurrentTime);
  XSync(display, False);
}

int Usage() {
  std::fprintf(stderr,
               "usage: numerast-click-timer grab|same WINDOW WxH+X+Y FILE\n"
               "       numerast-click-timer click WINDOW X Y WxH+X+Y FILE shows|differs|cycle "
               "[TIMEOUT_MS]\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Usage();
  const std::string command = argv[1];
  const Window window = std::strtoul(argv[2], nullptr, 0);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "numerast-click-timer: no X display\n");
    return 1;
  }
  Area region;

  if (command == "grab" || command == "same") {
    if (argc != 5 || !ParseArea(argv[3], region)) return Usage();
    const std::vector<unsigned long> now = Read(display, window, region);
    if (now.empty()) return 1;
    if (command == "grab") return Save(now, argv[4]) ? 0 : 1;
    return now == Load(argv[4]) ? 0 : 1;
  }

  if (command != "click" || argc < 8 || argc > 9 || !ParseArea(argv[5], region)) return Usage();
  const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
  const std::vector<unsigned long> wanted = Load(argv[6]);
  const std::string until = argv[7];
  if (until != "shows" && until != "differs" && until != "cycle") return Usage();
  const auto timeout = std::chrono::milliseconds(argc == 9 ? std::atoi(argv[8]) : 10000);

  const bool showsBefore = Read(display, window, region) == wanted;
  if ((until == "shows" && showsBefore) || (until == "differs" && !showsBefore) ||
      (until == "cycle" && !showsBefore)) {
    std::printf("held before the click: nothing to time\n");
    return 2;
  }

  const Clock::time_point clicked = Clock::now();
  Click(display, window, x, y);
  bool differed = false;
  long looks = 0;
  for (;;) {
    const bool shows = Read(display, window, region) == wanted;
    ++looks;
    const Clock::time_point now = Clock::now();
    differed = differed || !shows;
    const bool done = until == "shows" ? shows : until == "differs" ? !shows : differed && shows;
    if (done) {
      const double ms = std::chrono::duration<double, std::milli>(now - clicked).count();
      std::printf("%.1f ms (screen read %ld times, every %.2f ms)\n", ms, looks,
                  ms / static_cast<double>(looks));
      return 0;
    }
    if (now - clicked > timeout) {
      std::printf("not within %lld ms\n", static_cast<long long>(timeout.count()));
      return 1;
    }
    // A short rest between reads, so that the reading takes little of the
    // processor time the program and the X server need.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}
