#include "window/ways_chart.h"

#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "window/ways_columns.h"

namespace numerast {

namespace {

// A tick interval of 1, 2 or 5 times a power of ten, whole, about span/ticks.
double NiceStep(double span, double ticks) {
  const double raw = std::max(span / ticks, 1.0);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * magnitude >= raw) return factor * magnitude;
  }
  return 10.0 * magnitude;
}

// Sets an axis's range and tick interval in the order that never passes
// through many more ticks than either: each tick is a text to lay out, and a
// wide range with a narrow range's interval would have thousands.
void SetTicks(QValueAxis* axis, double min, double max, double interval) {
  if (interval >= axis->tickInterval()) {
    axis->setTickInterval(interval);
    axis->setRange(min, max);
  } else {
    axis->setRange(min, max);
    axis->setTickInterval(interval);
  }
}

// The bottom of the log scale, where the targets not reached sit: half the
// power of ten at or below the fewest ways shown (0.5 when a target has a
// single way), so that the scale spends no room below the curve.
double LogFloor(double fewest) { return std::pow(10.0, std::floor(std::log10(fewest))) / 2; }

constexpr int kDragThreshold = 5;  // pixels a press must move to be a drag

}  // namespace

WaysChart::WaysChart(QWidget* parent)
    : QChartView(parent),
      ways_(new QLineSeries),
      unreached_(new QScatterSeries),
      xAxis_(new QValueAxis),
      linearAxis_(new QValueAxis),
      logAxis_(new QLogValueAxis),
      band_(new QRubberBand(QRubberBand::Rectangle, viewport())) {
  // The view's own chart, which owns the series and axes. (A chart set
  // with setChart would leave the view's first one to nobody.)
  QChart* chart = this->chart();
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignBottom);
  setRenderHint(QPainter::Antialiasing);

  ways_->setName(QStringLiteral("Ways"));
  unreached_->setName(QStringLiteral("Not reached"));
  unreached_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  unreached_->setMarkerSize(5);
  unreached_->setColor(QColor(0xd0, 0x20, 0x20));
  unreached_->setBorderColor(Qt::transparent);
  chart->addSeries(ways_);
  chart->addSeries(unreached_);

  xAxis_->setTitleText(QStringLiteral("Target"));
  xAxis_->setLabelFormat(QStringLiteral("%.0f"));
  xAxis_->setTickType(QValueAxis::TicksDynamic);
  xAxis_->setTickAnchor(0);
  linearAxis_->setTitleText(QStringLiteral("Ways"));
  linearAxis_->setLabelFormat(QStringLiteral("%.0f"));
  linearAxis_->setTickType(QValueAxis::TicksDynamic);
  linearAxis_->setTickAnchor(0);
  logAxis_->setTitleText(QStringLiteral("Ways (log scale)"));
  logAxis_->setLabelFormat(QStringLiteral("%g"));
  logAxis_->setBase(10);
  logAxis_->setMinorTickCount(-1);
  chart->addAxis(xAxis_, Qt::AlignBottom);
  chart->addAxis(linearAxis_, Qt::AlignLeft);
  chart->addAxis(logAxis_, Qt::AlignLeft);
  ways_->attachAxis(xAxis_);
  unreached_->attachAxis(xAxis_);
  UseYAxis(linearAxis_);

  setMouseTracking(true);
  band_->hide();
  Rebuild();
}

void WaysChart::SetTable(std::shared_ptr<const std::vector<TargetRow>> rows, std::int32_t from,
                         std::int32_t to) {
  rows_ = std::move(rows);
  from_ = from;
  to_ = std::max(from, to);
  first_ = from_;
  last_ = to_;
  Rebuild();
  emit ZoomChanged(false);
}

void WaysChart::SetLogScale(bool on) {
  if (on == log_) return;
  log_ = on;
  // The marks of the targets not reached sit at 0 on the linear scale, which
  // the log scale cannot take: they move before the log scale comes and after
  // it goes.
  if (on) {
    Rebuild();
    UseYAxis(logAxis_);
  } else {
    UseYAxis(linearAxis_);
    Rebuild();
  }
}

// Both axes stay in the chart, the unused one hidden: an axis removed from a
// chart leaves its labels on the screen until the event loop deletes them.
void WaysChart::UseYAxis(QAbstractAxis* axis) {
  QAbstractAxis* other = axis == linearAxis_ ? static_cast<QAbstractAxis*>(logAxis_) : linearAxis_;
  for (QAbstractSeries* series :
       {static_cast<QAbstractSeries*>(ways_), static_cast<QAbstractSeries*>(unreached_)}) {
    if (series->attachedAxes().contains(other)) series->detachAxis(other);
    series->attachAxis(axis);
  }
  other->setVisible(false);
  axis->setVisible(true);
}

void WaysChart::ShowTargets(std::int64_t first, std::int64_t last) {
  if (!rows_) return;
  first_ = std::clamp(std::min(first, last), from_, to_);
  last_ = std::clamp(std::max(first, last), from_, to_);
  Rebuild();
  emit ZoomChanged(Zoomed());
}

void WaysChart::ShowWholeRange() { ShowTargets(from_, to_); }

// Everything drawn comes from the columns of the targets shown, so that a
// table of any size costs at most a few thousand points.
void WaysChart::Rebuild() {
  QList<QPointF> reached;
  QList<QPointF> unreached;
  double most = 1;
  double fewest = 1;
  if (rows_) {
    const WaysColumns columns = ColumnsOf(*rows_, first_, last_, kColumns);
    reached.reserve(static_cast<qsizetype>(columns.reached.size()));
    for (const WaysPoint& point : columns.reached) {
      reached.append(QPointF(static_cast<double>(point.target), static_cast<double>(point.ways)));
      most = std::max(most, static_cast<double>(point.ways));
      fewest = reached.size() == 1 ? static_cast<double>(point.ways)
                                   : std::min(fewest, static_cast<double>(point.ways));
    }
    const double bottom = log_ ? LogFloor(fewest) : 0.0;
    unreached.reserve(static_cast<qsizetype>(columns.unreached.size()));
    for (const std::int64_t target : columns.unreached)
      unreached.append(QPointF(static_cast<double>(target), bottom));
  }
  ways_->replace(reached);
  unreached_->replace(unreached);
  ways_->setPointsVisible(rows_ && last_ - first_ < kMarkedPoints);

  const double span = static_cast<double>(last_ - first_);
  SetTicks(xAxis_, static_cast<double>(first_) - 0.5, static_cast<double>(last_) + 0.5,
           NiceStep(span, 8));
  SetTicks(linearAxis_, 0, most * 1.05, NiceStep(most, 5));
  logAxis_->setRange(LogFloor(fewest), most * 2);
}

std::uint64_t WaysChart::WaysOf(std::int64_t target) const {
  if (!rows_) return 0;
  const auto it = std::lower_bound(rows_->begin(), rows_->end(), target,
                                   [](const TargetRow& r, std::int64_t t) { return r.target < t; });
  return it != rows_->end() && it->target == target ? it->count : 0;
}

QString WaysChart::Describe(std::int64_t target) const {
  const std::uint64_t ways = WaysOf(target);
  if (ways == 0) return QStringLiteral("Target %1: not reached").arg(target);
  return QStringLiteral("Target %1: %2 %3")
      .arg(target)
      .arg(ways)
      .arg(ways == 1 ? QStringLiteral("way") : QStringLiteral("ways"));
}

QRectF WaysChart::PlotInViewport() const {
  return mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
}

std::optional<std::int32_t> WaysChart::TargetAt(QPoint point) const {
  if (!rows_ || !PlotInViewport().contains(point)) return std::nullopt;
  const QPointF value = chart()->mapToValue(chart()->mapFromScene(mapToScene(point)), ways_);
  const auto target = static_cast<std::int64_t>(std::llround(value.x()));
  return static_cast<std::int32_t>(std::clamp(target, first_, last_));
}

QPoint WaysChart::PointAt(std::int64_t target) const {
  const QRectF plot = PlotInViewport();
  const QPointF inChart = chart()->mapToPosition(QPointF(static_cast<double>(target), 0), ways_);
  return {mapFromScene(chart()->mapToScene(inChart)).x(), static_cast<int>(plot.center().y())};
}

void WaysChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressedAt_ = event->position().toPoint();
  dragging_ = false;
  event->accept();
}

void WaysChart::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (pressedAt_ && (event->buttons() & Qt::LeftButton)) {
    if (!dragging_ && std::abs(at.x() - pressedAt_->x()) >= kDragThreshold) dragging_ = true;
    if (dragging_) {
      const QRectF plot = PlotInViewport();
      const int left = std::clamp(std::min(at.x(), pressedAt_->x()), static_cast<int>(plot.left()),
                                  static_cast<int>(plot.right()));
      const int right = std::clamp(std::max(at.x(), pressedAt_->x()), static_cast<int>(plot.left()),
                                   static_cast<int>(plot.right()));
      band_->setGeometry(QRect(QPoint(left, static_cast<int>(plot.top())),
                               QPoint(right, static_cast<int>(plot.bottom()))));
      band_->show();
    }
    return;
  }
  if (const auto target = TargetAt(at)) {
    QToolTip::showText(event->globalPosition().toPoint(), Describe(*target), this);
  } else {
    QToolTip::hideText();
  }
}

void WaysChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressedAt_) return;
  const QPoint start = *pressedAt_;
  pressedAt_.reset();
  band_->hide();
  if (dragging_) {
    dragging_ = false;
    const QRectF plot = PlotInViewport();
    const auto clampX = [&](int x) {
      return QPoint(
          std::clamp(x, static_cast<int>(std::ceil(plot.left())), static_cast<int>(plot.right())),
          static_cast<int>(plot.center().y()));
    };
    const auto a = TargetAt(clampX(start.x()));
    const auto b = TargetAt(clampX(event->position().toPoint().x()));
    if (a && b && *a != *b) ShowTargets(*a, *b);
    return;
  }
  if (const auto target = TargetAt(event->position().toPoint())) emit TargetClicked(*target);
}

void WaysChart::leaveEvent(QEvent* event) {
  QToolTip::hideText();
  QChartView::leaveEvent(event);
}

}  // namespace numerast
