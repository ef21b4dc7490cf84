#pragma once
// A memory's "*SR" record as the meter writes it, apart from its meaning: what a family's record
// differs in, and the one check of a reply's form that every reader of it runs (the memory
// editor, every family's data logger and the terminal's dump), so that no reader takes a record
// a byte longer, shorter or garbled. Plain C++ of the common code: the host's terminal reads the
// same replies as the plug-ins.
#include <cstddef>
#include <string>

#include "Pll.h"

namespace cv::mem {

// What a family's record differs in from the CORVANE-3's, on the wire and in its memory file
// row: where the fields stand, the ranges and the rules its decoder and row parser check. Every
// default is the CORVANE-3's.
struct RecordRules {
  const cv::FamilyRanges* ranges = &cv::kCorvane3Ranges;
  bool satelliteRefused = false;  // every satellite frequency fails its check
  double cnRefMaxMHz = 2150;
  double cnRefMinMHz = 5;  // where the C/N reference range starts
  // The measure family every field choice decides by; the measure itself is always kept,
  // sent and written as it is. None: the measure itself.
  char (*measureFamily)(char meas) = nullptr;
  // The family of a measure with neither sound nor demodulation settings ('8' DAB); 0: none.
  char dabFamily = 0;
  // A reply's measure must lie in '0'..'7'; a file's lies in '0'..`lastFileMeasure`, folded as
  // the CORVANE-3 folds it unless `measureFamily` is set.
  bool replyMeasureChecked = true;
  char lastFileMeasure = '7';
  int replyPlanMax = 31;
  int filePlanMax = 32;
  char guardIntMax = '3';
  // The reply's length; 0: 42 characters, or 38 for a BER COFDM reply, which lacks the
  // four-character field after the setting.
  size_t replyLength = 0;
  // How far the fields stand behind the CORVANE-3's: from the number on (a longer command echo),
  // and from the setting's field on (a two-character setting).
  size_t prefixShift = 0;
  size_t settingShift = 0;
  // The sound is two hexadecimal digits ('0'..'9' for 0..9, 'A' and on for 10 and on).
  bool twoDigitSound = false;
  // Every BER measure's spectral inversion is '1' NO or '2' YES, BER COFDM's included, which the
  // reply carries last in the four-character field and the file in its column.
  bool specInvNoYes = false;
  // A memory number outside 1..99 names memory 1 (otherwise no memory).
  bool badNumberIsMemoryOne = false;
  // The DiSEqC setting ends the reply and is the file's 25th column.
  bool diseqC = false;
  // The file row: a label shorter than four characters padded with blanks in front (otherwise
  // kept short), a DIGITAL memory's colour always '3', a sound letter in either case.
  bool labelPadded = true;
  bool digitalColourForced = true;
  bool soundEitherCase = false;

  char Family(char meas) const { return measureFamily ? measureFamily(meas) : meas; }
  bool Dab(char family) const { return dabFamily && family == dabFamily; }
};
// The form the meter writes a reply under `rules` in (cv::reply::FormFault's pattern), for the
// measure the reply carries; its length is the reply's length.
std::string MemoryReplyPattern(const std::string& reply, const RecordRules& rules);
// Why `reply` is out of that form, naming the field that is no number; empty when it is in form.
std::string MemoryReplyFault(const std::string& reply, const RecordRules& rules);

}  // namespace cv::mem
