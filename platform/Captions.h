#pragma once
// Captions as a screen reader reads them out.
#include <QString>

namespace cv {

// The access-key marks taken out, "&&" read as one '&'.
QString WithoutAccessKeys(const QString& caption);

// A caption two controls of one window share ("All", "Unselect All"), as a reader hears it: with
// the title of the group it belongs to ("All, Memories"), access keys and a closing colon taken
// out of both. The window still shows the caption alone.
QString InGroup(const QString& caption, const QString& group);

}  // namespace cv
