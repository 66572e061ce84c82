// A farmland appraisal as the user walks it (offscreen): the side bar's "Ocenění" lists the
// farmland and forest sections, a new line of each opens its object window, every method and
// variant of the object shows its frame, and each method prints its section of the report
// under its heading.
#include "BankWindowFixture.h"

#include "IdentificationImport.h"
#include "LVItemEditors.h"
#include "Lexikon.h"
#include "MAGLes.h"
#include "MObjekt.h"
#include "OutputCheck.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXConsistList.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QuickValues.h"
#include "ScriptedDialogs.h"
#include "SheetColumns.h"
#include "SheetTyping.h"
#include "MOceneniFrames.h"
#include "MarketUi.h"
#include "QXDataSeq.h"
#include "QXReporter.h"
#include "ReportCompose.h"
#include "ReportFunctions.h"
#include "WPDocument.h"
#include "WPRtfWriter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class FarmlandPagesTest : public banktest::BankWindowTest {
protected:
    FarmlandPagesTest() { RegisterMarketFrames(); }
};

TFObjekt *ObjectWindowOf(TQXObject *object)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = dynamic_cast<TFObjekt *>(w); window && window->Object() == object)
            return window;
    return nullptr;
}

TEST_F(FarmlandPagesTest, EveryMethodFrameFromTheSideBarPrintsItsSection)
{
    OpenWindow(99, 0);
    auto *overview = dynamic_cast<TFBQOceneniZemFrame *>(ShowPage("Ocenění"));
    ASSERT_TRUE(overview) << ::testing::PrintToString(SideBar());
    ASSERT_EQ(overview->ListCount(), 7);
    TQXReporter reporter;
    reporter.InitProfiles(true, false);
    RegisterTemplateFunctions(&reporter);
    std::set<std::string> reached;
    for (int i = 0; i < overview->ListCount(); ++i) {
        SCOPED_TRACE(i);
        TQXDataSeq *list = overview->List(i);
        const uint16_t before = Review->GetObjectCount();
        ASSERT_GT(list->topLevelItemCount(), 0);
        Q_EMIT list->itemDoubleClicked(list->topLevelItem(list->topLevelItemCount() - 1), 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(Review->GetObjectCount(), before + 1);
        TQXObject *object = Review->GetObject(before);
        QPointer<TFObjekt> window = ObjectWindowOf(object);
        ASSERT_TRUE(window);
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
            window->MethodChanged(m, false);
            for (size_t v = 0; v < window->VariantList().size(); ++v) {
                window->VariantChanged(static_cast<int64_t>(v), false);
                QCoreApplication::processEvents();
                TQXMethod *method = window->GetMethod();
                ASSERT_TRUE(method && method->Variant);
                const std::string id = QXToUtf8(method->Variant->Id);
                SCOPED_TRACE(id);
                EXPECT_TRUE(window->MainFrame()) << "no frame";
                reached.insert(id);
                TWPDocument printed;
                ASSERT_TRUE(ComposeObjectReport(reporter, *method, method->Result, printed))
                    << QXToUtf8(reporter.LastError());
                const std::string text = QXToUtf8(TQXString(DocumentToText(printed).c_str()));
                // under the heading of its method, once
                const std::string heading = QXToUtf8(method->Variant->Approach);
                ASSERT_FALSE(heading.empty());
                const size_t at = text.find(heading);
                EXPECT_NE(at, std::string::npos) << text;
                EXPECT_EQ(text.find(heading, at + 1), std::string::npos) << text;
                EXPECT_LT(at, text.find("Výměra celkem")) << text;
                EXPECT_NE(text.find("Výměra celkem"), std::string::npos) << text;
                EXPECT_NE(text.find("Cena pozemků"), std::string::npos) << text;
            }
        }
        delete window.data();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(reached, (std::set<std::string>{"AG bpejporov", "AG jtcporov", "AG hrre", "AG trava hrre",
                                              "AG vinice vynos", "AG chmelnice", "AG sad", "AG les", "AG ostatni"}));
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
}

// An arable parcel valued in its object window as the appraiser does it, with the shipped
// register of places: its sheet chosen in "LV", its number typed, its area entered through
// "Detail", its BPEJ typed.
class FarmlandValuationTest : public FarmlandPagesTest {
protected:
    FarmlandValuationTest()
    {
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<Lexikon>(std::string(VALMERO_TEST_DATA_DIR))); });
    }
    // the object window goes before the document it shows
    ~FarmlandValuationTest() override { delete ObjectWindow.data(); }

    void ImportSheet()
    {
        TBQIdentification identification;
        const std::string file =
            "<IdentifikaceNemovitosti><ListyVlastnictvi><ListVlastnictvi><CisloLV>12</CisloLV><KodKU>600016</KodKU>"
            "<Pozemky><Pozemek><PCKmen>845</PCKmen><CislovaniCode>2</CislovaniCode><Vymera>12000</Vymera></Pozemek>"
            "</Pozemky></ListVlastnictvi></ListyVlastnictvi></IdentifikaceNemovitosti>";
        ASSERT_TRUE(ReadBQIdentification(file, identification).IsEmpty());
        ImportBQIdentification(*Review, identification);
    }

    // A new object of "Ocenění orné půdy" in its window, its first method's frame shown.
    TAGLandMainFrame *OpenArableLand()
    {
        auto *overview = dynamic_cast<TFBQOceneniZemFrame *>(ShowPage("Ocenění"));
        if (!overview)
            return nullptr;
        TQXDataSeq *list = overview->List(0);
        Q_EMIT list->itemDoubleClicked(list->topLevelItem(list->topLevelItemCount() - 1), 1);
        banktest::Settle();
        Object = Review->GetObject(Review->GetObjectCount() - 1);
        ObjectWindow = ObjectWindowOf(Object);
        if (!ObjectWindow)
            return nullptr;
        ObjectWindow->resize(1450, 900);
        // keys go to the window the user works in
        ObjectWindow->activateWindow();
        banktest::Settle();
        return dynamic_cast<TAGLandMainFrame *>(ObjectWindow->MainFrame());
    }

    static int32_t Col(TLandColumn role) { return LandColumnIndex(TLandMethod::Bpej, role); }

    // The text a click on the cell showed; "" when none.
    static std::string ClickTip(TQXSheet *sheet, TLandColumn role, int32_t line)
    {
        const TGridColumn *col = sheet->Columns().GetItem(Col(role));
        const int x = col->Offset() + col->Width() / 2;
        QPoint at;
        for (int y = 0; y < sheet->height() && at.isNull(); ++y) {
            int32_t c = -1, l = -1;
            sheet->xyToColRow(x, y, c, l);
            if (l == line)
                at = QPoint(x, y + 4);
        }
        const QString mark = QStringLiteral("-");
        QToolTip::showText(sheet->mapToGlobal(QPoint(1, 1)), mark, sheet);
        QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, at);
        banktest::Settle();
        return QToolTip::text() == mark ? std::string() : QXToUtf8(FromQString(QToolTip::text()));
    }

    std::vector<std::string> ZeroPriceErrors()
    {
        TQXConsistList list;
        CheckBQReview(Review.get(), list);
        std::vector<std::string> zero;
        for (unsigned i = 0; i < list.Count(); ++i)
            if (std::string text = QXToUtf8(list.GetItem(i).Text); text.find("nulovou cenu") != std::string::npos)
                zero.push_back(text);
        return zero;
    }

    TQXObject *Object = nullptr;
    QPointer<TFObjekt> ObjectWindow;
};

TEST_F(FarmlandValuationTest, ParcelValuedFromTheWindowsAlone)
{
    OpenWindow(99, 0);
    TAGLandMainFrame *frame = OpenArableLand();
    ASSERT_TRUE(frame);
    TQXSheet *sheet = frame->QXSheet3;
    banktest::AddLine(sheet);
    ASSERT_EQ(sheet->DataLineCount(), 1);
    // without an ownership sheet the "LV" cell says where the sheets come from
    EXPECT_NE(ClickTip(sheet, TLandColumn::Lv, 0).find("Identifikace nemovitosti"), std::string::npos);
    // a BPEJ not typed yet shows nothing, in the line's editor too
    sheet->FocusOnColRow(Col(TLandColumn::Bpej), 0);
    banktest::Settle();
    auto *bpej = dynamic_cast<QLineEdit *>(sheet->GetEditControl(Col(TLandColumn::Bpej))->Widget());
    ASSERT_TRUE(bpej);
    EXPECT_EQ(bpej->text(), QString());
    // a parcel worth nothing is refused by the output check, naming its method
    EXPECT_EQ(ZeroPriceErrors(),
              (std::vector<std::string>{"Objekt  má nulovou cenu (Porovnávací metoda): zkontrolujte jeho pozemky, "
                                        "jejich výměry a ceny.",
                                        "Objekt  má nulovou cenu (Výnosová metoda): zkontrolujte jeho pozemky, "
                                        "jejich výměry a ceny."}));

    ImportSheet();
    // the sheets imported meanwhile are offered at once
    sheet->FocusOnColRow(Col(TLandColumn::Lv), 0);
    banktest::Settle();
    auto *lv = dynamic_cast<TQXSelection *>(sheet->GetEditControl(Col(TLandColumn::Lv)));
    ASSERT_TRUE(lv);
    QStringList offered;
    QTimer::singleShot(0, [&] {
        QMenu *menu = lv->LastMenu();
        ASSERT_TRUE(menu);
        for (QAction *a : menu->actions())
            if (!a->text().isEmpty())
                offered << a->text();
        if (!menu->actions().isEmpty())
            menu->actions().front()->trigger();
        menu->close();
    });
    QTest::mouseClick(lv, Qt::LeftButton, Qt::NoModifier, QPoint(5, lv->height() / 2));
    // the closed menu leaves the offscreen platform's activation with itself
    ObjectWindow->activateWindow();
    banktest::Settle();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered.front().startsWith(QStringLiteral("LV: 12"))) << offered.front().toStdString();
    TQXDataObject *row = sheet->GetRowDataObject(0);
    ASSERT_TRUE(row);
    auto *imported = dynamic_cast<TQXDataObject *>(Review->Data.GetList("Listy vlastnictvi")->GetItem(0));
    ASSERT_TRUE(imported);
    EXPECT_EQ(row->GetDword("IdxLV"), imported->GetDword("Id"));
    banktest::TypeCell(sheet, 0, "1", "845");
    EXPECT_EQ(QXToUtf8(row->GetString("PCKmen")), "845");

    // the area of a whole parcel: its cell says where it comes from, "Detail" takes it
    EXPECT_NE(ClickTip(sheet, TLandColumn::Area, 0).find("„Detail“"), std::string::npos);
    testsupport::ScriptedDialogs dialogs{testsupport::DialogKind::Form};
    dialogs.Form<TFLVPozemek>([](TFLVPozemek &editor) {
        editor.show();
        editor.activateWindow();
        banktest::Settle();
        QTest::mouseClick(editor.Buttons.Manual, Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, editor.Buttons.Manual->height() / 2));
        banktest::Settle();
        TypeAndLeave(editor.AreaEdit, "12000", editor.Buttons.Ok);
        editor.Buttons.Ok->click();

    });
    sheet->FocusOnColRow(Col(TLandColumn::Detail), 0);
    banktest::Settle();
    auto *detail = dynamic_cast<QAbstractButton *>(sheet->GetEditControl(Col(TLandColumn::Detail))->Widget());
    ASSERT_TRUE(detail);
    detail->click();
    ObjectWindow->activateWindow();
    banktest::Settle();
    EXPECT_EQ(dialogs.Asked(testsupport::DialogKind::Form).size(), 1u);
    EXPECT_EQ(row->GetDword("Vymera"), 12000u);

    // A code the shipped table has no price for is said so as it is typed. The cell shows a
    // code: five digits, no separator.
    const TGridColumn *code = sheet->Columns().GetItem(Col(TLandColumn::Bpej));
    for (const auto &[value, shown] : {std::pair{30100u, "30100"}, std::pair{100u, "00100"}})
        EXPECT_EQ(QXToUtf8(SheetFormatInt(value, QX_DWORD, code->AllowedNaN, code->IntFixedDigits, code->UseNrSeparator)),
                  shown);
    banktest::TypeCell(sheet, 0, "10", "30100");
    EXPECT_EQ(row->GetDword("BPEJ"), 30100u);
    EXPECT_DOUBLE_EQ(row->GetDouble("JC"), 0);
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Upozornění: Kód BPEJ 30100 nemá v tabulce základních cen cenu, "
                                               "jednotková cena pozemku je proto 0 Kč/m2."}));
    Boxes.clear();
    TQXMethod *method = Object->GetMethod(0);
    TQXReporter reporter;
    reporter.InitProfiles(true, false);
    RegisterTemplateFunctions(&reporter);
    const auto printed = [&] {
        TWPDocument doc;
        EXPECT_TRUE(ComposeObjectReport(reporter, *method, method->Result, doc)) << QXToUtf8(reporter.LastError());
        return QXToUtf8(TQXString(DocumentToText(doc).c_str()));
    };
    EXPECT_NE(printed().find("30100\r\nkód BPEJ bez ceny"), std::string::npos) << printed();

    banktest::TypeCell(sheet, 0, "10", "100");
    EXPECT_EQ(row->GetDword("BPEJ"), 100u);
    EXPECT_DOUBLE_EQ(row->GetDouble("JC"), 14.62);
    TQuickValues values;
    EXPECT_GT(method->Calc(values), 0);
    // the method's section: the code as a code, the parcel's unit price, the coefficients and
    // the unit price the method gives the land
    const std::string text = printed();
    for (const char *shown : {"00100\r\n14,62", "Koeficienty", "Index (součin koeficientů)",
                              "Jednotková cena oceňovaných pozemků"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(text.find("\r\n100\r\n"), std::string::npos) << text;
    // the first method priced, the second still empty
    EXPECT_EQ(ZeroPriceErrors(),
              (std::vector<std::string>{"Objekt  má nulovou cenu (Výnosová metoda): zkontrolujte jeho pozemky, "
                                        "jejich výměry a ceny."}));
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
}

// The object window gives its frame all the height below the header; closing it with both
// methods empty asks once and says which method lacks what.
TEST_F(FarmlandValuationTest, ObjectWindowFillsItsAreaAndNamesTheMethodOfEachError)
{
    OpenWindow(99, 0);
    TAGLandMainFrame *frame = OpenArableLand();
    ASSERT_TRUE(frame);
    QWidget *panel = frame->parentWidget();
    EXPECT_GE(frame->geometry().bottom(), panel->height() - 2) << frame->height() << " of " << panel->height();
    Answers = {IDNO};
    ObjectWindow->TryClose();
    banktest::Settle();
    EXPECT_EQ(Boxes, (std::vector<std::string>{
                         "Chyba: Chyba: Porovnávací metoda: Musí být zadán alespoň jeden pozemek.\n"
                         "Chyba: Výnosová metoda: Musí být zadán alespoň jeden pozemek.\r\nChcete chybu hned napravit?"}));
}

}  // namespace
