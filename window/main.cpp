// numerast: the puzzle's window.
#include <QApplication>

#include "window/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("numerast"));
  // The controls have fixed pixel sizes; Fusion is the style they are laid
  // out for on every desktop.
  QApplication::setStyle(QStringLiteral("Fusion"));
  numerast::TForm1 form;
  numerast::Form1 = &form;
  form.show();
  return QApplication::exec();
}
