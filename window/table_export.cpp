#include "window/table_export.h"

#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSvgGenerator>
#include <string>

#include "search/table_format.h"
#include "window/target_table_model.h"

namespace numerast {

namespace {

QString CantWrite(const QString& path, const QString& why) {
  return QStringLiteral("Could not write %1: %2").arg(QFileInfo(path).fileName(), why);
}

}  // namespace

QString TableCsv(const TargetTableModel& model) {
  std::string text(CsvHeader);
  for (int row = 0; row < model.rowCount(); ++row) {
    const TargetRow& r = model.RowAt(row);
    text += CsvLine(r.target, r.count, model.LineAt(row).toStdString());
  }
  return QString::fromStdString(text);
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
