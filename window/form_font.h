// The window's font. The form is laid out in fixed pixels for an 8-point
// font, and its 49-pixel digit box must show nine digits: a narrow face is
// chosen, at a size where nine of its widest digits fit the box.
#pragma once

#include <QFont>

class QLineEdit;

namespace numerast {

// The room, in pixels, that a line edit of its present size, style and
// text margins has for text that is to show whole (the text cursor
// included at its end).
int TextRoom(const QLineEdit& edit);

// The form's font: the first narrow sans-serif face found (a wider one
// where none is), hinted only vertically so that glyphs keep their design
// widths, at the largest size up to 10 pixels (7 at the least) at which
// nine digits take no more than `room` pixels.
QFont FormFont(int room);

}  // namespace numerast
