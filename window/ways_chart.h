// The chart of a targets table: ways per target over the range, each reached
// target a mark on a stem that drops to the baseline, so that nothing is
// drawn between targets; the targets not reached are marked in a strip below
// the baseline. Hovering tells the target under the mouse and its ways, a
// click picks a target, dragging across zooms in.
#pragma once

#include <QChartView>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "search/target_table.h"

class QAreaSeries;
class QLineSeries;
class QLogValueAxis;
class QRubberBand;
class QScatterSeries;
class QValueAxis;

namespace numerast {

class WaysChart : public QChartView {
  Q_OBJECT

 public:
  explicit WaysChart(QWidget* parent = nullptr);

  // Shows the table of the targets from..to (rows ascending by target), the
  // whole range at first; nullptr shows nothing.
  void SetTable(std::shared_ptr<const std::vector<TargetRow>> rows, std::int32_t from,
                std::int32_t to);
  void SetLogScale(bool on);
  bool LogScale() const { return log_; }
  // While a new table is being computed the one shown is out of date: it
  // says so, and a click picks nothing.
  void SetOutOfDate(bool outOfDate);
  bool OutOfDate() const { return outOfDate_; }

  // The targets shown: the whole range, or the part zoomed in to.
  std::int64_t First() const { return first_; }
  std::int64_t Last() const { return last_; }
  void ShowTargets(std::int64_t first, std::int64_t last);
  void ShowWholeRange();
  // Shows the target in the middle: as many targets as now when zoomed in,
  // else kMarkedPoints of them (or the whole range when it is narrower).
  void CenterOn(std::int64_t target);
  bool Zoomed() const { return rows_ && (first_ != from_ || last_ != to_); }

  // The ways of a target: 0 when it is not reached.
  std::uint64_t WaysOf(std::int64_t target) const;
  // "Target 100: 11 ways", "Target 7: not reached".
  QString Describe(std::int64_t target) const;
  // The target under a point of the viewport, if the point is on the plot.
  std::optional<std::int32_t> TargetAt(QPoint point) const;
  // The point of the viewport halfway up the plot at a target.
  QPoint PointAt(std::int64_t target) const;

  // A mark per reached target (per column's fewest and most on wide ranges).
  QScatterSeries* WaysSeries() const { return ways_; }
  // The stems under the marks: from the strip below the baseline up to
  // every mark and down again, and within the strip between them, where the
  // strip covers them.
  QLineSeries* StemSeries() const { return stems_; }
  // The strip below the baseline, in the chart's background.
  QAreaSeries* StripSeries() const { return strip_; }
  // The baseline, across the plot in the axes' colour.
  QLineSeries* BaselineSeries() const { return baselineLine_; }
  QScatterSeries* UnreachedSeries() const { return unreached_; }
  // Where the stems stand, and where the marks of the targets not reached
  // are (below the baseline).
  double Baseline() const { return baseline_; }
  double UnreachedLevel() const { return unreachedLevel_; }

  // Columns of the chart: ranges up to this wide show every target.
  static constexpr std::int64_t kColumns = 2048;
  // Ranges up to this wide mark each target's point.
  static constexpr std::int64_t kMarkedPoints = 200;

 signals:
  void TargetClicked(std::int32_t target);
  void ZoomChanged(bool zoomed);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Rebuild();
  std::array<QAbstractSeries*, 5> Series() const;
  void UseYAxis(QAbstractAxis* axis);
  void ShowInLegend(QAbstractSeries* series, bool shown);
  QRectF PlotInViewport() const;

  QScatterSeries* ways_;
  QLineSeries* stems_;
  QLineSeries* baselineLine_;
  QAreaSeries* strip_;  // below the baseline, in the chart's background
  QScatterSeries* unreached_;
  QValueAxis* xAxis_;
  QValueAxis* linearAxis_;
  QLogValueAxis* logAxis_;
  QRubberBand* band_;

  std::shared_ptr<const std::vector<TargetRow>> rows_;
  std::int64_t from_ = 0, to_ = 0;     // the table's range
  std::int64_t first_ = 0, last_ = 0;  // the targets shown
  bool log_ = false;
  bool outOfDate_ = false;
  double baseline_ = 0, unreachedLevel_ = 0;
  std::optional<QPoint> pressedAt_;  // a left press not yet released
  bool dragging_ = false;
};

}  // namespace numerast
