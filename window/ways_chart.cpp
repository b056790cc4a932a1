#include "window/ways_chart.h"

#include <QAreaSeries>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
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

// The power of ten at or below a number of ways, and the one above it with
// room for a mark: the log scale runs from power to power, so that both of
// its ends carry a label.
double PowerBelow(double ways) { return std::pow(10.0, std::floor(std::log10(ways))); }
double PowerAbove(double ways) { return std::pow(10.0, std::ceil(std::log10(ways * 1.25))); }

constexpr int kDragThreshold = 5;  // pixels a press must move to be a drag

}  // namespace

WaysChart::WaysChart(QWidget* parent)
    : QChartView(parent),
      ways_(new QScatterSeries),
      stems_(new QLineSeries),
      baselineLine_(new QLineSeries),
      strip_(new QAreaSeries(new QLineSeries(this), new QLineSeries(this))),
      unreached_(new QScatterSeries),
      xAxis_(new QValueAxis),
      linearAxis_(new QValueAxis),
      logAxis_(new QLogValueAxis),
      band_(new QRubberBand(QRubberBand::Rectangle, viewport())) {
  // The view's own chart, which owns the series and axes. (A chart set
  // with setChart would leave the view's first one to nobody.)
  QChart* chart = this->chart();
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignTop);
  // The room goes to the plot, which a small window has little of.
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  chart->setBackgroundRoundness(0);
  // Axis labels in the user's locale: "10,000".
  chart->setLocalizeNumbers(true);
  setRenderHint(QPainter::Antialiasing);

  const QColor waysColour(0x20, 0x60, 0xb0);
  ways_->setName(QStringLiteral("Ways"));
  ways_->setColor(waysColour);
  ways_->setBorderColor(Qt::transparent);
  stems_->setColor(waysColour);
  stems_->setPen(QPen(waysColour, 1));
  unreached_->setName(QStringLiteral("Not reached"));
  unreached_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  unreached_->setColor(QColor(0xd0, 0x20, 0x20));
  unreached_->setBorderColor(Qt::transparent);
  // Drawn in this order: the strip of the targets not reached covers the
  // stems below the baseline.
  chart->addSeries(stems_);
  chart->addSeries(strip_);
  chart->addSeries(baselineLine_);
  chart->addSeries(ways_);
  chart->addSeries(unreached_);
  for (QAbstractSeries* series :
       {static_cast<QAbstractSeries*>(baselineLine_), static_cast<QAbstractSeries*>(stems_),
        static_cast<QAbstractSeries*>(strip_)}) {
    for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
  }

  xAxis_->setTitleText(QStringLiteral("Target"));
  xAxis_->setLabelFormat(QStringLiteral("%.0f"));
  xAxis_->setTickType(QValueAxis::TicksDynamic);
  xAxis_->setTickAnchor(0);
  linearAxis_->setTitleText(QStringLiteral("Ways"));
  linearAxis_->setLabelFormat(QStringLiteral("%.0f"));
  linearAxis_->setTickType(QValueAxis::TicksDynamic);
  linearAxis_->setTickAnchor(0);
  logAxis_->setTitleText(QStringLiteral("Ways (log scale)"));
  // (The locale's formatting takes only formats with a precision.) The
  // bottom may be 0.1.
  logAxis_->setLabelFormat(QStringLiteral("%.10g"));
  logAxis_->setBase(10);
  logAxis_->setMinorTickCount(-1);
  chart->addAxis(xAxis_, Qt::AlignBottom);
  chart->addAxis(linearAxis_, Qt::AlignLeft);
  chart->addAxis(logAxis_, Qt::AlignLeft);
  for (QAbstractSeries* series : Series()) series->attachAxis(xAxis_);
  // The baseline is part of the frame, not of the data: in the axes' colour
  // (which the chart's theme gives the axes as they are added).
  baselineLine_->setPen(QPen(xAxis_->linePenColor(), 1));
  strip_->setPen(Qt::NoPen);
  strip_->setBrush(chart->backgroundBrush());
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
  // The baseline and the marks of the targets not reached sit at or below 0
  // on the linear scale, which the log scale cannot take: they move before
  // the log scale comes and after it goes.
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
  for (QAbstractSeries* series : Series()) {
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

void WaysChart::CenterOn(std::int64_t target) {
  if (!rows_) return;
  const std::int64_t width =
      Zoomed() ? last_ - first_ + 1 : std::min<std::int64_t>(kMarkedPoints, to_ - from_ + 1);
  const std::int64_t first = std::clamp(target - width / 2, from_, to_ - width + 1);
  ShowTargets(first, first + width - 1);
}

void WaysChart::SetOutOfDate(bool outOfDate) {
  outOfDate_ = outOfDate;
  chart()->setTitle(outOfDate ? QStringLiteral("Out of date: a new table is being computed")
                              : QString());
  for (QAbstractSeries* series : Series()) {
    if (series != strip_) series->setOpacity(outOfDate ? 0.3 : 1.0);
  }
}

std::array<QAbstractSeries*, 5> WaysChart::Series() const {
  return {stems_, strip_, baselineLine_, ways_, unreached_};
}

// Everything drawn comes from the columns of the targets shown, so that a
// table of any size costs at most a few thousand points.
void WaysChart::Rebuild() {
  WaysColumns columns;
  if (rows_) columns = ColumnsOf(*rows_, first_, last_, kColumns);
  double most = 1;
  double fewest = 1;
  for (std::size_t i = 0; i < columns.reached.size(); ++i) {
    const auto ways = static_cast<double>(columns.reached[i].ways);
    most = std::max(most, ways);
    fewest = i == 0 ? ways : std::min(fewest, ways);
  }
  // Below the baseline a strip for the targets not reached: a twentieth of
  // the height, or on the log scale from half the power of ten at or below
  // the fewest ways down to the power below.
  baseline_ = log_ ? PowerBelow(fewest) / 2 : 0.0;
  const double bottom = log_ ? PowerBelow(fewest) / 10 : -most / 20;
  const double top = log_ ? PowerAbove(most) : most * 1.05;
  unreachedLevel_ = log_ ? std::sqrt(bottom * baseline_) : bottom / 2;

  QList<QPointF> marks;
  QList<QPointF> stems;
  marks.reserve(static_cast<qsizetype>(columns.reached.size()));
  stems.reserve(static_cast<qsizetype>(columns.reached.size() * 3));
  for (const WaysPoint& point : columns.reached) {
    const auto x = static_cast<double>(point.target);
    marks.append(QPointF(x, static_cast<double>(point.ways)));
    // The stems pass from one to the next within the strip, which covers
    // them: no line runs past a target in between.
    stems.append({QPointF(x, unreachedLevel_), QPointF(x, static_cast<double>(point.ways)),
                  QPointF(x, unreachedLevel_)});
  }
  QList<QPointF> unreached;
  unreached.reserve(static_cast<qsizetype>(columns.unreached.size()));
  for (const std::int64_t target : columns.unreached)
    unreached.append(QPointF(static_cast<double>(target), unreachedLevel_));
  ways_->replace(marks);
  stems_->replace(stems);
  const double left = static_cast<double>(first_) - 0.5;
  const double right = static_cast<double>(last_) + 0.5;
  strip_->upperSeries()->replace({QPointF(left, baseline_), QPointF(right, baseline_)});
  strip_->lowerSeries()->replace({QPointF(left, bottom), QPointF(right, bottom)});
  baselineLine_->replace({QPointF(left, baseline_), QPointF(right, baseline_)});
  unreached_->replace(unreached);
  // Small marks where targets lie closer than a few pixels, so that
  // neighbouring targets not reached stay apart.
  const bool few = last_ - first_ < kMarkedPoints;
  ways_->setMarkerSize(few ? 7 : 3);
  unreached_->setMarkerSize(few ? 6 : 2);
  ShowInLegend(unreached_, !unreached.isEmpty());

  const double span = static_cast<double>(last_ - first_);
  SetTicks(xAxis_, static_cast<double>(first_) - 0.5, static_cast<double>(last_) + 0.5,
           NiceStep(span, 8));
  SetTicks(linearAxis_, bottom, top, NiceStep(most, 5));
  // A hair beyond both powers of ten: the axis labels its powers from the
  // logarithm of its ends, which may round to just past the power.
  constexpr double kHair = 1e-6;
  logAxis_->setRange(bottom * (1 - kHair), top * (1 + kHair));
}

// A legend lays out its entries only when it is resized or its series
// change: an entry shown again would keep the place it had when hidden,
// over the entry before it.
void WaysChart::ShowInLegend(QAbstractSeries* series, bool shown) {
  QLegend* legend = chart()->legend();
  bool changed = false;
  for (QLegendMarker* marker : legend->markers(series)) {
    changed = changed || marker->isVisible() != shown;
    marker->setVisible(shown);
  }
  if (changed) legend->layout()->invalidate();
}

std::uint64_t WaysChart::WaysOf(std::int64_t target) const {
  if (!rows_) return 0;
  const auto it = std::lower_bound(rows_->begin(), rows_->end(), target,
                                   [](const TargetRow& r, std::int64_t t) { return r.target < t; });
  return it != rows_->end() && it->target == target ? it->count : 0;
}

QString WaysChart::Describe(std::int64_t target) const {
  const std::uint64_t ways = WaysOf(target);
  const QLocale locale;
  if (ways == 0) return QStringLiteral("Target %1: not reached").arg(locale.toString(target));
  return QStringLiteral("Target %1: %2 %3")
      .arg(locale.toString(target), locale.toString(static_cast<qulonglong>(ways)),
           ways == 1 ? QStringLiteral("way") : QStringLiteral("ways"));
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
  if (outOfDate_) return;
  if (const auto target = TargetAt(event->position().toPoint())) emit TargetClicked(*target);
}

void WaysChart::leaveEvent(QEvent* event) {
  QToolTip::hideText();
  QChartView::leaveEvent(event);
}

}  // namespace numerast
