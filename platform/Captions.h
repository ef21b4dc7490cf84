#pragma once
// Captions as a screen reader reads them out.
#include <QString>

namespace cv {

// The access-key marks taken out, "&&" read as one '&'.
QString WithoutAccessKeys(const QString& caption);

}  // namespace cv
