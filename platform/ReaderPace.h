#pragma once
// A screen reader asks one thing at a time and waits for each answer before it asks the next:
// the item of a list that takes the focus costs Orca a hundred calls and more. During a run the
// program looks for those calls only between the run's own steps, so the pace it looks at is the
// pace the reader gets: at a wait's usual slices a list's item took seconds, and the run's
// progress reached the reader once the run was over. A wait that met a call looks again at once
// (every kReaderAskingSliceMs) for as long as calls keep coming, until none has come for
// kReaderQuietMs; with no reader on the bus it keeps its own pace and costs nothing more.
#include <chrono>

class QObject;

namespace cv {

// While no reader asks, a run of quick exchanges looks for posted calls at most this often (the
// cost of a look with nothing posted is a few microseconds).
inline constexpr int kAnswerReaderEveryMs = 10;
inline constexpr int kReaderAskingSliceMs = 1;
inline constexpr int kReaderQuietMs = 250;

class ReaderPace {
 public:
  // A posted call ran within kReaderQuietMs.
  bool Asking() const;
  // The slice a wait looks in: `usual` while no reader asks, kReaderAskingSliceMs while one does.
  int SliceMs(int usual) const;
  // A run of quick exchanges never waits long enough for its window to be served: between two of
  // its bytes, and in a wait's first slices, it calls this, which runs what was posted to the
  // program (the bus hands each of a reader's calls on as a posted call) under `filter` (the
  // run's rule for presses and input), and nothing else: at most every kAnswerReaderEveryMs
  // while no reader asks, at every look while one does. Returns whether any call ran.
  bool AnswerPostedCalls(QObject& filter);
  // A posted call ran now.
  void Called() { lastCall = std::chrono::steady_clock::now(); }

 private:
  std::chrono::steady_clock::time_point lastPass{};
  std::chrono::steady_clock::time_point lastCall{};
};

// For its life, every posted call the program runs (in any pass of its events) marks `pace`: a
// wait that serves its window whole learns from it that a reader asks.
class ReaderCallsCounted {
 public:
  explicit ReaderCallsCounted(ReaderPace& pace);
  ~ReaderCallsCounted();
  ReaderCallsCounted(const ReaderCallsCounted&) = delete;
  ReaderCallsCounted& operator=(const ReaderCallsCounted&) = delete;

 private:
  QObject* counter;
};

}  // namespace cv
