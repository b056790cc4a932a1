// numerast: the puzzle's window.
#include <QApplication>
#include <QIcon>

#include "window/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("numerast"));
  // Task bars and window lists show this icon (drawn by Qt's SVG icon
  // engine); on Wayland they find it through the desktop entry's name.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/numerast.svg")));
  QApplication::setDesktopFileName(QStringLiteral("numerast"));
  // The controls have fixed pixel sizes; Fusion is the style they are laid
  // out for on every desktop.
  QApplication::setStyle(QStringLiteral("Fusion"));
  numerast::TForm1 form;
  numerast::Form1 = &form;
  form.show();
  return QApplication::exec();
}
