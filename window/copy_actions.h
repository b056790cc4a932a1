// The copy actions of the targets window's table and list.
#pragma once

#include <functional>

class QAbstractItemView;

namespace numerast {

// Gives view "Copy" (the selection: also the platform's copy key, which the
// view itself would take for its current item alone) and "Copy all" (enabled
// while hasRows() holds), in a context menu that pops up without an event
// loop of its own, so that a search of the main window goes on while it is
// open, and that lets through the click that closes it.
void AddCopyActions(QAbstractItemView& view, std::function<void()> copySelection,
                    std::function<void()> copyAll, std::function<bool()> hasRows);

}  // namespace numerast
