// Error and warning reports of XSD::TessalLog, compared byte for byte.
#include "Xsdtessallog.h"

#include <gtest/gtest.h>

using namespace XSD;

namespace {

// Compares whole reports of TessalLog, so order, indentation and blank lines all count. Entries
// are added under a key of label and optional section, split by a bar, with either a message or
// another log as the content. GenerateOutput then arranges them by section and by kind of content,
// not simply in the order they were added.
const AnsiString kMissing = " Chybí vyplněna povinná položka"_cz;

TEST(TessalLogTest, ErrorReportGroupsBySectionWithUnsectionedLinesFirst)
{
    TessalLog log;
    log.Add("Číslo LV|List Vlastnictví - LV"_cz, kMissing);
    log.Add("Bez sekce", "chyba");
    log.Add("Kód obce|List Vlastnictví - LV"_cz, kMissing);
    log.Add("Ulice|Adresa");
    // Adresa was added last yet precedes the other section. Ulice has no message and so gets no
    // dash, and the two blanks after a dash arise because kMissing itself starts with one.
    EXPECT_EQ(log.GenerateOutput(), AnsiString("  #Bez sekce - chyba\n"
                                               "***Adresa***\n"
                                               "  #Ulice\n"
                                               "***List Vlastnictví - LV***\n"
                                               "  #Číslo LV -  Chybí vyplněna povinná položka\n"
                                               "  #Kód obce -  Chybí vyplněna povinná položka\n"_cz));
    // Four entries are counted, not the two sections, and producing the report has not removed
    // them.
    EXPECT_EQ(log.StorageSize(), 4u);
    log.ClearLog();
    EXPECT_EQ(log.GenerateOutput(), "");
}

TEST(TessalLogTest, WarningReportHasBlocksEmptyElementsAndSingleItemsLast)
{
    TessalLog single;
    single.Add("Obec|Adresa", kMissing);
    TessalLog group;
    group.Add("Ulice", kMissing);
    group.Add("PSC|Adresa", "spatne");
    TessalLog empty;

    TessalLog log;
    // The key equals that of the only message inside, so no block is made, and although added
    // first it is written last. Vlastnik differs from its messages and gets a block, in which
    // lines without a section again come first.
    log.Add("Obec|Adresa", single);        // keyed like its only message: a grouped line at the end
    log.Add("Vlastnik|Osoby", group);      // a block
    log.Add("Foto", empty);                // no messages, no section
    log.Add("Parcela|Pozemky", empty);     // no messages, with a section
    EXPECT_EQ(log.GenerateOutput(), AnsiString("#Element Foto\n"
                                               "***Pozemky***\n"
                                               "  #Element Parcela\n"
                                               " \n----Element Vlastnik ------\n"
                                               "  #Ulice -  Chybí vyplněna povinná položka\n"
                                               "***Adresa***\n"
                                               "  #PSC - spatne\n"
                                               "----------------\n \n"
                                               "***Adresa***\n"
                                               "  #Obec -  Chybí vyplněna povinná položka\n"_cz));
}

}  // namespace
