// The file dialogs' filters in both forms the program writes them.
#include "QXDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(QXDialogsTest, FiltersOfBothFormsBecomeQtNameFilters)
{
    const struct {
        const char *Filter;
        QStringList Expected;
    } cases[] = {
        // the library's form: a text without its patterns gets them, ";" as blanks
        {"Dokument ve formátu RTF|*.rtf", {QString::fromUtf8("Dokument ve formátu RTF (*.rtf)")}},
        {"Soubory|PorovDB.dat;PM_data.dat|Všechny soubory|*.*",
         {QStringLiteral("Soubory (PorovDB.dat PM_data.dat)"), QString::fromUtf8("Všechny soubory (*.*)")}},
        // a text that names its patterns keeps them once
        {"Text (*.txt)|*.txt", {QStringLiteral("Text (*.txt)")}},
        // a pattern missing at the end drops its text
        {"Obrázky|*.bmp|Zbytek", {QString::fromUtf8("Obrázky (*.bmp)")}},
        // Qt's form (no "|") as it stands, split at ";;"
        {"XML soubory (*.XML *.xml);;Všechny soubory (*)",
         {QStringLiteral("XML soubory (*.XML *.xml)"), QString::fromUtf8("Všechny soubory (*)")}},
        {"*.jpg *.png", {QStringLiteral("*.jpg *.png")}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtFileFilters(QString::fromUtf8(c.Filter)), c.Expected) << c.Filter;
}

}  // namespace
