/*
 * Strips access-key marks from captions and joins a caption with its group's title, as a screen
 * reader should hear them.
 */
#include "Captions.h"

namespace cv {

QString WithoutAccessKeys(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != u'&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
      out += u'&';
      ++i;
    }
  }
  return out;
}

QString InGroup(const QString& caption, const QString& group) {
  const auto bare = [](const QString& text) {
    QString out = WithoutAccessKeys(text).trimmed();
    if (out.endsWith(u':')) out.chop(1);
    return out.trimmed();
  };
  return bare(caption) + QStringLiteral(", ") + bare(group);
}

}  // namespace cv
