#pragma once
// Why a file could not be written or read, in the program's language: a failure box says the
// reason in the same language as its sentence. The common system reasons have texts of the
// message table; any other keeps the system's own text.
#include <string>

namespace cv {

// The reason for the system error number, as Windows-1252 bytes.
std::string SystemReason(int errnum);
// The same for a reason the lower layers hand on as the system's text (platform/AtomicFile's
// `error`, a print job's write error, a Qt device's error string): a text that is one of the
// listed errors' own becomes its translation; any other text is given back as it is.
std::string SystemReason(const std::string& systemText);

}  // namespace cv
