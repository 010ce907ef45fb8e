#include "Views/Style/Theme.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

// Figures that change in place keep their width through the face's own tabular digits, in the
// same proportional face as the text around them rather than a typewriter face.
TEST(Theme, DigitFaceHasDigitsOfOneWidth) {
    const QString family = Theme::shared().digitFamily();
    ASSERT_FALSE(family.isEmpty());
    EXPECT_TRUE(Theme::hasTabularDigits(family)) << family.toStdString();
    EXPECT_FALSE(QFontDatabase::isFixedPitch(family)) << family.toStdString() << " is a typewriter face";
}
