#include "window/form_font.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace numerast {

namespace {

// The largest size tried: a narrow face fits nine digits at this size.
constexpr int kFormFontPixels = 10;
// Smaller than this the font is not made, fitting or not.
constexpr int kSmallestFormFontPixels = 7;

// Qt's line edits keep this many pixels between their frame (and text
// margins) and their text, on either side.
constexpr int kLineEditInnerMargin = 2;

// The width that nine digits take at most, with the text cursor after them.
int NineDigitsWidth(const QFont& font) {
  const QFontMetricsF metrics(font);
  qreal widest = 0;
  for (char digit = '0'; digit <= '9'; ++digit) {
    widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
  }
  return static_cast<int>(std::lround(9 * widest)) + 1;
}

}  // namespace

int TextRoom(const QLineEdit& edit) {
  const int frame =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
  const QMargins margins = edit.textMargins();
  return edit.width() - 2 * frame - margins.left() - margins.right() - 2 * kLineEditInnerMargin;
}

QFont FormFont(int room) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"),
                    QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(QFont::PreferVerticalHinting);
  for (int pixels = kFormFontPixels; pixels >= kSmallestFormFontPixels; --pixels) {
    font.setPixelSize(pixels);
    if (NineDigitsWidth(font) <= room) break;
  }
  return font;
}

}  // namespace numerast
