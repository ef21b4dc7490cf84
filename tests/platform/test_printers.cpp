// A failed comparison of texts shows the texts (tests/support/QtPrinters.h), alone and in lists.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

TEST(TestPrinters, AQStringPrintsAsItsText) {
  EXPECT_EQ(::testing::PrintToString(QString("Given up")), "\"Given up\"");
  EXPECT_EQ(::testing::PrintToString(QString::fromUtf8("Fr\xC3\xA9quence")), "\"Fr\xC3\xA9quence\"");
  EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
  EXPECT_EQ(::testing::PrintToString(QStringList{"Taking snap 1/1", "Snaps finished"}),
            "{ \"Taking snap 1/1\", \"Snaps finished\" }");
}
