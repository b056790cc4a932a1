// Saving a targets table as CSV and its chart as a picture.
#pragma once

#include <QString>

class QChartView;

namespace numerast {

class TargetTableModel;

// A header line "Target,Ways,First line", then one line a row, in the order
// and the notation the model shows them. Lines end with CRLF, as CSV files do.
QString TableCsv(const TargetTableModel& model);

// Writes text as UTF-8. On failure, false and a sentence saying why.
bool SaveText(const QString& path, const QString& text, QString* error);

// Saves what the view shows with the title as text above it: SVG when the
// path ends in ".svg" (any case), else PNG. On failure, false and a sentence saying why.
bool SaveChart(QChartView& view, const QString& title, const QString& path, QString* error);

}  // namespace numerast
