// Where the window opens: at its stored place when the whole window fits on
// the screen there, else moved the least that brings it wholly into the
// screen's available area (a scaled window can have its stored place far
// off a small screen).
#pragma once

#include <QPoint>
#include <QRect>

namespace numerast {

// The top-left corner for a window of frame `window` (at its stored place)
// inside `available`. Each direction is moved on its own, by no more than
// needed; a window larger than the area is put at the area's left or top
// edge, where its title and first controls are.
QPoint PlaceInside(const QRect& window, const QRect& available);

}  // namespace numerast
