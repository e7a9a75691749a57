/*
 * Checks TextMeasure::wrap at 6 points and width 44, as measured by TextMeasure::width. Every
 * returned line must fit the width, and joining the lines again must give back the text. The case
 * with several paragraphs is compared line for line. The single long word must be broken inside
 * the word and rejoin with no separator. The other cases rejoin with single spaces.
 */
#include "report/TextMeasure.h"

#include <QFont>

#include <gtest/gtest.h>

using report::TextMeasure;

namespace {

struct WrapCase {
    const char* name;
    QString text;
    // Only the "line breaks" case has more than one entry, which selects the exact comparison
    // below.
    QStringList joinedParagraphs;   // the lines of each paragraph joined again
};

TEST(TextMeasure, WrapKeepsEveryCharacterAndStaysWithinTheWidth)
{
    QFont font;
    font.setPointSizeF(6);
    const double width = 44;
    const QString longWord = QString("X").repeated(300);
    const QString words = QString("comentario ").repeated(60).trimmed();
    const WrapCase cases[] = {
        {"short", "OK", {"OK"}},
        {"empty", "", {""}},
        {"line breaks", "uno\r\ndos\ntres", {"uno", "dos", "tres"}},
        {"words", words, {words}},
        {"one long word", longWord, {longWord}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = TextMeasure::wrap(c.text, font, width);
        for (const QString& line : lines)
            EXPECT_LE(TextMeasure::width(font, line), width) << line.toStdString();
        if (c.joinedParagraphs.size() > 1) {
            EXPECT_EQ(lines, c.joinedParagraphs);
        } else if (c.text == longWord) {
            EXPECT_GT(lines.size(), 1);
            EXPECT_EQ(lines.join(""), longWord);
        } else {
            EXPECT_EQ(lines.join(" "), c.joinedParagraphs.front());
        }
    }
    // Sixty words must not fit in five lines at this width, so word wrapping really happens.
    EXPECT_GT(TextMeasure::wrap(words, font, width).size(), 5);
}

} // namespace
