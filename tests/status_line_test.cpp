// The explorer's status line: what it says the drawing is doing, in Swedish
// words and numbers.

#include "status_line.h"

#include <gtest/gtest.h>

using namespace kvirla;

// Each row pairs a set of facts with the whole expected line, so separators, decimal commas and
// no-break spaces must match exactly. 1234567 points over 1000 pixels is 1234.567, shown as 1
// 234,6; zero pixels must give 0,0.
TEST(StatusLine, SaysWhatTheDrawingIsDoing) {
    struct Case {
        // Filled by position: swapping two of the four leading bools in StatusFacts would still
        // compile but change what the rows mean. In the last row the fourth flag overrides the
        // first and drops the counts.
        StatusFacts facts;
        const char* line;
    } cases[] = {
        {{true, false, false, false, 0, 4, 1234567, 2.5e6, 1000},
         "ritar  ·  1\u00a0234\u00a0567 punkter  ·  2,5 miljoner punkter/s  ·  1\u00a0234,6 "
         "punkter per bildpunkt  ·  4 trådar"},
        {{false, true, false, false, 0, 1, 10, 0, 4},
         "klar  ·  10 punkter  ·  0,0 miljoner punkter/s  ·  2,5 punkter per bildpunkt  ·  1 tråd"},
        {{false, false, false, false, 0, 2, 0, 0, 0},
         "stoppad  ·  0 punkter  ·  0,0 miljoner punkter/s  ·  0,0 punkter per bildpunkt  ·  2 "
         "trådar"},
        {{false, true, true, false, 0, 2, 0, 0, 1},
         "stoppad  ·  0 punkter  ·  0,0 miljoner punkter/s  ·  0,0 punkter per bildpunkt  ·  2 "
         "trådar"},
        {{false, true, false, false, 1, 2, 5, 0, 1},
         "klar – banan har fastnat i 1 bildpunkt  ·  5 punkter  ·  0,0 miljoner punkter/s  ·  5,0 "
         "punkter per bildpunkt  ·  2 trådar"},
        {{false, true, false, false, 7, 2, 5, 0, 1},
         "klar – banan har fastnat i 7 bildpunkter  ·  5 punkter  ·  0,0 miljoner punkter/s  ·  "
         "5,0 punkter per bildpunkt  ·  2 trådar"},
        {{true, false, false, true, 3, 3, 99, 1e6, 1},
         "stannade  ·  ingen bild av dessa värden  ·  3 trådar"},
    };
    for (const Case& c : cases) {
        // toStdString yields UTF-8, so the literals must be compiled as UTF-8 too.
        EXPECT_EQ(statusLine(c.facts).toStdString(), c.line);
    }
}
