/*
 * Notes when posted calls (QEvent::MetaCall) run, so a wait knows a reader is asking. A
 * CallCounter filter on the application stamps ReaderPace::Called for each call and lets it
 * through. ReaderCallsCounted holds one for its life, and AnswerPostedCalls wraps one around a
 * pass that delivers only posted calls under the caller's filter.
 */
#include "ReaderPace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace cv {

namespace {

class CallCounter : public QObject {
 public:
  explicit CallCounter(ReaderPace& pace) : pace(pace) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MetaCall) pace.Called();
    // Never consumes the event: counting must not stop the call from reaching its receiver.
    return false;
  }

 private:
  ReaderPace& pace;
};

}  // namespace

bool ReaderPace::Asking() const {
  return std::chrono::steady_clock::now() - lastCall < std::chrono::milliseconds(kReaderQuietMs);
}

int ReaderPace::SliceMs(int usual) const { return Asking() ? kReaderAskingSliceMs : usual; }

bool ReaderPace::AnswerPostedCalls(QObject& filter) {
  QCoreApplication* app = QCoreApplication::instance();
  const auto now = std::chrono::steady_clock::now();
  // With no reader asking and a pass less than kAnswerReaderEveryMs ago (say 4 ms), there is no
  // look and the result is false.
  if (!app || (!Asking() && now - lastPass < std::chrono::milliseconds(kAnswerReaderEveryMs))) return false;
  lastPass = now;
  const auto before = lastCall;
  app->installEventFilter(&filter);
  {
    // Installed last, so asked first: it counts what the filter then decides.
    const ReaderCallsCounted counted(*this);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  }
  app->removeEventFilter(&filter);
  // Any counted call has moved lastCall past the value it had before the pass.
  return lastCall != before;
}

ReaderCallsCounted::ReaderCallsCounted(ReaderPace& pace) : counter(nullptr) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  counter = new CallCounter(pace);
  app->installEventFilter(counter);
}

ReaderCallsCounted::~ReaderCallsCounted() {
  if (!counter) return;
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(counter);
  delete counter;
}

}  // namespace cv
