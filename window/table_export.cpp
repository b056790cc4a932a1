/*
 * Turns a targets table into CSV text and writes text or a chart view to a file. The CSV text is
 * built in memory and saved in a separate step. One paint routine serves both the SVG and the PNG
 * branch, so the two have the same layout: a title band on top, the view below it.
 */
#include "window/table_export.h"

#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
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
  // QSaveFile writes to a temporary file that commit() moves over path, so a failed write leaves
  // an existing file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
    if (error) *error = CantWrite(path, file.errorString());
    return false;
  }
  return true;
}

bool SaveChart(QChartView& view, const QString& title, const QString& path, QString* error) {
  const QChart& chart = *view.chart();
  const QSize size = view.size();
  // The title above the chart, as text, wrapped to the chart's width.
  const QFont font = chart.titleFont();
  constexpr int kMargin = 6;
  const QRect text = QFontMetrics(font).boundingRect(
      QRect(kMargin, kMargin, std::max(size.width() - 2 * kMargin, 1), 0),
      Qt::AlignHCenter | Qt::TextWordWrap, title);
  // A title 16 pixels high gives a band of 16 + 2 * 6 = 28, so a 600 by 300 view makes a 600 by
  // 328 picture.
  const int band = text.height() + 2 * kMargin;
  const QSize whole(size.width(), band + size.height());
  const auto paint = [&](QPainter& painter) {
    painter.fillRect(QRect(QPoint(0, 0), whole), chart.backgroundBrush());
    painter.setFont(font);
    painter.setPen(chart.titleBrush().color());
    painter.drawText(QRect(kMargin, kMargin, size.width() - 2 * kMargin, text.height()),
                     Qt::AlignHCenter | Qt::TextWordWrap, title);
    view.render(&painter, QRectF(QPointF(0, band), QSizeF(size)), view.rect());
  };
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(whole);
    svg.setViewBox(QRect(QPoint(0, 0), whole));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg)) {
      if (error) *error = CantWrite(path, QStringLiteral("the file cannot be created"));
      return false;
    }
    paint(painter);
    return painter.end();
  }
  const qreal ratio = view.devicePixelRatioF();
  // At a ratio of 2, a 600 by 328 layout gets 1200 by 656 pixels; with the ratio set on the image,
  // paint still works in layout units.
  QImage image(whole * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  {
    // The block ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paint(painter);
  }
  if (!image.save(path, "PNG")) {
    if (error) *error = CantWrite(path, QStringLiteral("the file cannot be created"));
    return false;
  }
  return true;
}

}  // namespace numerast
