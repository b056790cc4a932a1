#include "window/result_copy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>

namespace numerast {

namespace {

QString Lines(const QListWidget& list, bool selectedOnly) {
  QString text;
  for (int row = 0; row < list.count(); ++row) {
    const QListWidgetItem* item = list.item(row);
    if (selectedOnly && !item->isSelected()) continue;
    text += item->text();
    text += QLatin1Char('\n');
  }
  return text;
}

void CopyToClipboard(const QString& text) {
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

// The list view itself copies only its current line on the copy key; this
// copies every selected line instead.
class CopyKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
      CopyToClipboard(SelectedLines(*static_cast<QListWidget*>(watched)));
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QString SelectedLines(const QListWidget& list) { return Lines(list, true); }

QString AllLines(const QListWidget& list) { return Lines(list, false); }

void AddCopyActions(QListWidget& list) {
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto* copy = new QAction(QStringLiteral("Copy"), &list);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(copy, &QAction::triggered, &list,
                   [&list] { CopyToClipboard(SelectedLines(list)); });

  auto* copyAll = new QAction(QStringLiteral("Copy all"), &list);
  QObject::connect(copyAll, &QAction::triggered, &list,
                   [&list] { CopyToClipboard(AllLines(list)); });

  // Nothing to copy, nothing to offer. This asks the model and the selection
  // model, never the list: the list's model resets itself while the list is
  // being destroyed, when the list is no QListWidget any more.
  QAbstractItemModel* model = list.model();
  QItemSelectionModel* selection = list.selectionModel();
  auto update = [model, selection, copy, copyAll] {
    copy->setEnabled(selection->hasSelection());
    copyAll->setEnabled(model->rowCount() > 0);
  };
  QObject::connect(&list, &QListWidget::itemSelectionChanged, &list, update);
  QObject::connect(model, &QAbstractItemModel::rowsInserted, &list, update);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, &list, update);
  QObject::connect(model, &QAbstractItemModel::modelReset, &list, update);
  update();

  list.installEventFilter(new CopyKeyFilter(&list));
  list.addAction(copy);
  list.addAction(copyAll);
}

}  // namespace numerast
