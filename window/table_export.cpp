#include "window/table_export.h"

#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSvgGenerator>

#include "window/target_table_model.h"

namespace numerast {

namespace {

// A field as CSV has it: quoted when it holds a comma, a quote or a line end.
QString CsvField(const QString& field) {
  if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
      !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'))) {
    return field;
  }
  QString quoted = field;
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CantWrite(const QString& path, const QString& why) {
  return QStringLiteral("Could not write %1: %2").arg(QFileInfo(path).fileName(), why);
}

}  // namespace

QString TableCsv(const TargetTableModel& model) {
  QString text;
  for (int column = 0; column < TargetTableModel::kColumns; ++column) {
    if (column > 0) text += QLatin1Char(',');
    text += CsvField(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  text += QLatin1String("\r\n");
  for (int row = 0; row < model.rowCount(); ++row) {
    const TargetRow& r = model.RowAt(row);
    text += QString::number(r.target);
    text += QLatin1Char(',');
    text += QString::number(r.count);
    text += QLatin1Char(',');
    text += CsvField(QString::fromStdString(r.line));
    text += QLatin1String("\r\n");
  }
  return text;
}

bool SaveText(const QString& path, const QString& text, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
    if (error) *error = CantWrite(path, file.errorString());
    return false;
  }
  return true;
}

bool SaveChart(QChartView& view, const QString& title, const QString& path, QString* error) {
  // The picture carries the title; the window shows its own above the chart.
  QChart* chart = view.chart();
  const QString shown = chart->title();
  chart->setTitle(title);
  const struct Restore {
    QChart* chart;
    const QString& title;
    ~Restore() { chart->setTitle(title); }
  } restore{chart, shown};
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(view.size());
    svg.setViewBox(QRect(QPoint(0, 0), view.size()));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg)) {
      if (error) *error = CantWrite(path, QStringLiteral("the file cannot be created"));
      return false;
    }
    view.render(&painter);
    return painter.end();
  }
  if (!view.grab().save(path, "PNG")) {
    if (error) *error = CantWrite(path, QStringLiteral("the file cannot be created"));
    return false;
  }
  return true;
}

}  // namespace numerast
