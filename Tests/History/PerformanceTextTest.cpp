/*
 * Pins down the exact texts and tones that PerformanceText returns for fixed readings, so a
 * changed word, separator or rounding fails here.
 */
#include "Core/History/PerformanceText.h"

#include <gtest/gtest.h>

TEST(PerformanceText, SubtitlePillAndNoteFollowTheReadings) {
    EXPECT_EQ(PerformanceText::subtitle("", 8), "Unknown processor · 8 threads");
    EXPECT_EQ(PerformanceText::subtitle("AMD EPYC", 15), "AMD EPYC · 15 threads");
    struct Case {
        bool measured, known;
        int pressure;
        const char* pill;
        const char* tone;
        const char* noteStart;
    };
    // Levels 0 and 1 both read as Normal. An unknown pressure overrides even level 4 in the pill
    // and its tone, while an unmeasured one changes the note alone.
    const Case cases[] = {
        {true, true, 0, "Pressure: Normal", "good", "High “used” memory is normal"},
        {true, true, 1, "Pressure: Normal", "good", "High “used” memory is normal"},
        {true, true, 3, "Pressure: Warning", "warn", "Memory is tight."},
        {true, true, 4, "Pressure: Critical", "bad", "Your computer is out of memory"},
        {false, true, 4, "Pressure: Critical", "bad", "The system didn't report memory pressure"},
        {true, false, 4, "Pressure: not read", "secondary", "The system didn't report memory pressure"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PerformanceText::pressureText(c.known, c.pressure), c.pill) << c.pressure;
        EXPECT_EQ(PerformanceText::pressureTone(c.known, c.pressure), c.tone) << c.pressure;
        EXPECT_TRUE(PerformanceText::memoryNote(c.measured, c.known, c.pressure).startsWith(c.noteStart))
            << c.pressure;
    }
    // Each load is rounded to two decimals and padded, so 1.234 gives 1.23 and 12 gives 12.00,
    // with two spaces between them.
    EXPECT_EQ(PerformanceText::loadText({1.234, 0.5, 12}), "1.23  0.50  12.00");
}
