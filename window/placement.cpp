#include "window/placement.h"

#include <algorithm>

namespace numerast {

namespace {

// The start of a span of `length` at `start`, moved the least into the
// span from `low` of `room`.
int MoveInto(int start, int length, int low, int room) {
  if (length >= room) return low;
  return std::clamp(start, low, low + room - length);
}

}  // namespace

QPoint PlaceInside(const QRect& window, const QRect& available) {
  return {MoveInto(window.x(), window.width(), available.x(), available.width()),
          MoveInto(window.y(), window.height(), available.y(), available.height())};
}

}  // namespace numerast
