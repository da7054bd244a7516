// Qt's own texts in Japanese whatever the locale.
#include "ui/frame/qt_japanese.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Sets an English default locale first, then installs the Japanese texts on the running
// application and expects Qt's own Cancel and Open captions to come out Japanese.
TEST(QtJapanese, QtsOwnButtonsSpeakJapaneseUnderAnEnglishLocale) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(wavecart::install_qt_japanese(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QString::fromUtf8("開く(&O)"));
}
