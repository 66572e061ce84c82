#include "QXQt.h"

#include <gtest/gtest.h>

namespace {

TEST(QXQtTest, CzechTextBothWays)
{
    const TQXString text("Příliš žluťoučký kůň úpěl ďábelské ódy"_cz);
    const QString q = ToQString(text);
    EXPECT_EQ(q, QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy"));
    EXPECT_EQ(FromQString(q), text);
    EXPECT_TRUE(ToQString(static_cast<const char *>(nullptr)).isNull());
}

// Every byte but NUL comes back unchanged, the five the code page leaves undefined included.
TEST(QXQtTest, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const QString q = ToQString(TQXString(all));
    ASSERT_EQ(q.size(), 255);
    EXPECT_EQ(q.at(0x80 - 1), QChar(0x20AC));  // the euro sign
    EXPECT_EQ(q.at(0x8A - 1), QChar(0x0160));  // Š
    EXPECT_EQ(FromQString(q).ToAnsiString(), all);
}

TEST(QXQtTest, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(FromQString(QString::fromUtf8("a€ß→ø")), "a\x80\xDF??");
    EXPECT_EQ(FromQString(QString::fromUtf8("a😀b")), "a?b");  // one character, one mark
}

}  // namespace
