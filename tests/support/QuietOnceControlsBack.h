#pragma once
// A run gives its controls back only once nothing more goes to the meter: a click or a reader's
// press on a control that is back would otherwise act while the run still talks on the line (and
// the drain at the run's end would come before its last exchanges). The watch notes how much the
// simulated meter had received when each control of the tool's window last came on. The run's
// controls came back at the earliest such moment among the controls still on at the end that came
// on after the run's first line (one a run turns on as it starts is no control coming back); what
// the meter received after that moment went with its controls back.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Simulator.h"

namespace cvtest {

class TrafficAtControlsBack : public QObject {
 public:
  // Watches the controls of `window` from now on; the meter's traffic is counted from its last
  // ClearTraffic.
  TrafficAtControlsBack(cvsim::Simulator& sim, QWidget& window) : sim(sim), window(&window) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~TrafficAtControlsBack() override { QCoreApplication::instance()->removeEventFilter(this); }
  TrafficAtControlsBack(const TrafficAtControlsBack&) = delete;
  TrafficAtControlsBack& operator=(const TrafficAtControlsBack&) = delete;

  // Whether a control came back on, and stayed on, since the run began talking.
  bool Came() { return Back().has_value(); }
  // The lines the meter received after the run's controls came back (CR removed; the port's wake
  // lines too, which are traffic as well).
  std::vector<std::string> LinesAfter() {
    const std::string all = sim.Received();
    std::vector<std::string> lines;
    const std::optional<size_t> back = Back();
    if (!back) return lines;
    std::string line;
    for (size_t i = std::min(*back, all.size()); i < all.size(); ++i) {
      if (all[i] == '\r') {
        lines.push_back(line);
        line.clear();
      } else {
        line += all[i];
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (window && w != window && w->window() == window && w->isEnabled()) {
        const size_t received = sim.Received().size();
        auto it = std::find_if(cameOn.begin(), cameOn.end(), [w](const auto& c) { return c.first == w; });
        if (it == cameOn.end())
          cameOn.emplace_back(w, received);
        else
          it->second = received;
      }
    }
    return false;
  }

 private:
  // The meter's traffic when the run's controls came back: none while no control came on after
  // the run's first line and stayed on.
  std::optional<size_t> Back() const {
    std::optional<size_t> back;
    for (const auto& [w, received] : cameOn)
      if (w && w->isEnabled() && received > 0 && (!back || received < *back)) back = received;
    return back;
  }

  cvsim::Simulator& sim;
  QPointer<QWidget> window;
  std::vector<std::pair<QPointer<QWidget>, size_t>> cameOn;  // each control, when it last came on
};

}  // namespace cvtest
