// Copying rows of a targets table to the clipboard, each as
// TARGET<TAB>WAYS<TAB>LINE and a newline (the rows of a table as text).
#pragma once

#include <QString>

class QTableView;

namespace numerast {

class TargetTableModel;

// The rows of the view's selection, in the order the view shows them.
QString SelectedRowsText(const QTableView& view, const TargetTableModel& model);

// Every row, in the order the view shows them.
QString AllRowsText(const TargetTableModel& model);

// Lets the user select rows and copy them: Ctrl+C (or the platform's copy
// key) copies the selection, and the context menu offers "Copy" and "Copy
// all". The menu pops up without an event loop of its own, so that a search
// of the main window goes on while it is open, and lets through the click
// that closes it.
void AddTableCopyActions(QTableView& view, const TargetTableModel& model);

}  // namespace numerast
