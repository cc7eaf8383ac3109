// Font files that are there but damaged: cut short, zeroed after their table list, or noise.
// A damaged face is left out with one message naming its file, and the family keeps the other
// face for both weights; both damaged, the family is left to fontconfig's substitute.
#include "vcl/qt/FontRegistry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

const QString WineFonts = QStringLiteral("/usr/share/wine/fonts/");

enum class Damage { None, Missing, Truncated, ZeroedAfterTables, OutlinesZeroed, Noise };

QByteArray Damaged(QByteArray font, Damage damage)
{
    switch (damage) {
    case Damage::None:
    case Damage::Missing:
        break;
    case Damage::Truncated:
        font.truncate(4096);
        break;
    case Damage::ZeroedAfterTables: {
        // The offset table: 12 bytes, the number of tables at 4 (big-endian), 16 bytes a table.
        const int tables = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
        const int kept = 12 + 16 * tables;
        font.replace(kept, font.size() - kept, QByteArray(font.size() - kept, '\0'));
        break;
    }
    case Damage::OutlinesZeroed: {
        // The font loads, but its 'glyf' table, found in the table list, holds no outline.
        const auto number = [&](int at, int bytes) {
            int value = 0;
            for (int i = 0; i < bytes; ++i)
                value = (value << 8) | static_cast<unsigned char>(font[at + i]);
            return value;
        };
        for (int table = 0, tables = number(4, 2); table < tables; ++table) {
            const int entry = 12 + 16 * table;
            if (font.mid(entry, 4) == "glyf")
                font.replace(number(entry + 8, 4), number(entry + 12, 4), QByteArray(number(entry + 12, 4), '\0'));
        }
        break;
    }
    case Damage::Noise: {
        std::mt19937 noise(7);
        for (char& byte : font)
            byte = static_cast<char>(noise() & 0xFF);
        break;
    }
    }
    return font;
}

struct DamageCase {
    const char* Name;
    Damage Regular, Bold;
    bool RegularRegistered, BoldRegistered, BoldSpacing, BoldAsRegular;
};

void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.Name;
}

std::vector<QString>* Warnings = nullptr;
void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (Warnings && type == QtWarningMsg)
        Warnings->push_back(message);
}

class DamagedFontFiles : public testing::TestWithParam<DamageCase> {
protected:
    // A copy of a file of Wine's Tahoma, damaged so, in the folder; empty when left missing.
    QString Copy(const char* name, Damage damage)
    {
        QFile original(WineFonts + QLatin1String(name));
        if (!original.open(QIODevice::ReadOnly))
            return {};
        const QString path = folder_.filePath(QLatin1String(name));
        if (damage != Damage::Missing) {
            QFile copy(path);
            EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write(Damaged(original.readAll(), damage));
        }
        return path;
    }

    QTemporaryDir folder_;
};

TEST_P(DamagedFontFiles, AreLeftOutWithTheOtherFaceKept)
{
    const DamageCase& damage = GetParam();
    // A family of each case's own, as each case registers Tahoma with Qt again.
    const FontFiles files{QStringLiteral("Tahoma ") + QLatin1String(damage.Name), Copy("tahoma.ttf", damage.Regular),
                          Copy("tahomabd.ttf", damage.Bold)};
    ASSERT_FALSE(files.Regular.isEmpty()) << "fonts-wine is not installed";

    std::vector<QString> warnings;
    Warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(&RecordWarning);
    const FontRegistration registration = RegisterFontFiles(files);
    qInstallMessageHandler(previous);
    Warnings = nullptr;

    EXPECT_EQ(registration.Regular, damage.RegularRegistered);
    EXPECT_EQ(registration.Bold, damage.BoldRegistered);
    EXPECT_EQ(registration.BoldSpacing, damage.BoldSpacing);
    EXPECT_EQ(registration.BoldAsRegular, damage.BoldAsRegular);
    QStringList damaged;
    for (const auto& [path, harm] : {std::pair{files.Regular, damage.Regular}, std::pair{files.Bold, damage.Bold}})
        if (harm != Damage::None && harm != Damage::Missing)
            damaged << path;
    EXPECT_EQ(registration.Damaged, damaged);
    ASSERT_EQ(warnings.size(), static_cast<std::size_t>(damaged.size())) << "one line for each damaged file";
    for (qsizetype i = 0; i < damaged.size(); ++i)
        EXPECT_TRUE(warnings[static_cast<std::size_t>(i)].contains(damaged[i])) << warnings[static_cast<std::size_t>(i)].toStdString();

    // The face that Qt draws the regular style with, whichever file serves, and its Windows
    // metrics as ttx shows both files: usWinAscent 2049, usWinDescent 423, 2048 units per em.
    const std::shared_ptr<const FreeTypeFace> regular = RegisteredFace(files.Family, QStringLiteral("Regular"));
    const std::optional<WindowsMetrics> expected =
        damage.RegularRegistered || damage.BoldAsRegular ? std::optional(WindowsMetrics{2049, 423, 2048}) : std::nullopt;
    EXPECT_EQ(regular ? regular->WinMetrics() : std::nullopt, expected);
}

INSTANTIATE_TEST_SUITE_P(
    WinesTahoma, DamagedFontFiles,
    testing::Values(
        DamageCase{"BothWhole", Damage::None, Damage::None, true, false, true, false},
        DamageCase{"BoldMissing", Damage::None, Damage::Missing, true, false, false, false},
        DamageCase{"RegularMissing", Damage::Missing, Damage::None, false, false, true, true},
        DamageCase{"RegularTruncated", Damage::Truncated, Damage::None, false, false, true, true},
        DamageCase{"RegularZeroedAfterTables", Damage::ZeroedAfterTables, Damage::None, false, false, true, true},
        DamageCase{"RegularNoise", Damage::Noise, Damage::None, false, false, true, true},
        DamageCase{"RegularOutlinesZeroed", Damage::OutlinesZeroed, Damage::None, false, false, true, true},
        DamageCase{"BoldOutlinesZeroed", Damage::None, Damage::OutlinesZeroed, true, false, false, false},
        DamageCase{"BoldZeroedAfterTables", Damage::None, Damage::ZeroedAfterTables, true, false, false, false},
        DamageCase{"BoldNoise", Damage::None, Damage::Noise, true, false, false, false},
        DamageCase{"BothZeroedAfterTables", Damage::ZeroedAfterTables, Damage::ZeroedAfterTables, false, false, false, false},
        DamageCase{"BothTruncated", Damage::Truncated, Damage::Truncated, false, false, false, false}),
    [](const testing::TestParamInfo<DamageCase>& param) { return std::string(param.param.Name); });

} // namespace
