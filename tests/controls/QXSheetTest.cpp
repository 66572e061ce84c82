// The sheet on a form, offscreen: editing a cell in place through keys stores the value and
// raises the data-changed events; Tab and the arrows move between cells and out of the sheet;
// the add line, deletion and the line clipboard through the keyboard.
#include "ControlsTestSupport.h"

#include "QXClipboard.h"
#include "QXDataClass.h"
#include "QXIntEdit.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXMultiLineEdit.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "QXTextContexts.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{

DataItem gRowItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Pocet", QX_BYTE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_ROW("DC_T_ROW", 1, gRowItems);

DataItem gSheetHolderItems[] = {
    {"Radky", QX_LIST, &DC_T_ROW, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_HOLDER("DC_T_HOLDER", 1, gSheetHolderItems);

class TSheetForm : public TQXForm
{
  public:
    TSheetForm()
    {
        resize(400, 300);
        Above = new TTestEdit(this);
        Above->setGeometry(10, 5, 100, 20);
        Sheet = new TQXSheet(this, "Radky");
        Sheet->move(10, 30);
        TGridColumn &name = Sheet->Columns().Add();
        name.Reference = "Nazev";
        name.Caption = "Název"_cz;
        name.SetWidth(120);
        TGridColumn &count = Sheet->Columns().Add();
        count.Reference = "Pocet";
        count.Caption = "Počet"_cz;
        count.ContentAlignment = almRight;
        count.SetWidth(60);
        Sheet->aaUp = Above;
    }
    TTestEdit *Above;
    TQXSheet *Sheet;
};

// A form of the given kind on data made by the test, shown and active; the sheet's
// data-changed events are recorded.
template <class TForm> class TSheetFixture : public testing::Test
{
  protected:
    // Opens the form on a new object of the owner class whose list holds count new lines, each
    // filled before it is inserted.
    void OpenWithLines(TQXDataClass &owner, TQXDataClass &line, const char *list, int count,
                       const std::function<void(TQXDataObject &, int)> &fill)
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&line);
        TQXDataClass::RegisterDataClass(&owner);
        auto *data = TQXDataClassObject::CreateDCO(&owner);
        for (int i = 0; i < count; ++i) {
            auto *row = TQXDataClassObject::CreateDCO(&line);
            fill(*row, i);
            data->GetList(list)->Insert(row);
        }
        Open(data);
    }
    void Open(TQXDataClassObject *data)
    {
        Data.reset(data);
        Globals->DataChangedHook = &CountChange;
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TForm>());
        Sheet = Form->Sheet;
        Sheet->Events().OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &reference) {
            DataChanges.push_back(std::to_string(row) + ":" + std::to_string(col) + ":" + reference.ToCharPtr());
        };
        ASSERT_TRUE(ShowActive(Form.get()));
        gChanges = 0;
    }
    void TearDown() override
    {
        Form.reset();
        Globals->DataChangedHook = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QWidget *Focused() { return QApplication::focusWidget(); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(Focused(), static_cast<Qt::Key>(key), mods);
        Settle();
    }

    std::unique_ptr<TQXDataClassObject> Data;
    std::unique_ptr<TForm> Form;
    TQXSheet *Sheet = nullptr;
    std::vector<std::string> DataChanges;
};

class QXSheetTest : public TSheetFixture<TSheetForm>
{
  protected:
    void SetUp() override
    {
        OpenWithLines(DC_T_HOLDER, DC_T_ROW, "Radky", 2, [](TQXDataObject &row, int i) {
            row.SetString("Nazev", i == 0 ? "okna" : "dvere");
            row.SetByte("Pocet", 2);
        });
    }
    TQXDataObject *Row(uint16_t i) { return static_cast<TQXDataObject *>(Data->GetList("Radky")->GetItem(i)); }
};

TEST_F(QXSheetTest, TypingInCellStoresAndRaisesDataChanged)
{
    EXPECT_EQ(Sheet->GetLineCnt(), 3);
    // A click on the first cell puts line 0 into editing and focuses the cell's editor.
    QTest::mouseClick(Sheet, Qt::LeftButton, Qt::NoModifier, QPoint(30, Sheet->Model().GetLine(0)->Top + 5));
    Settle();
    ASSERT_EQ(Sheet->ActiveLineIndex(), 0);
    ASSERT_EQ(Focused(), Sheet->GetEditControl(0)->Widget());
    EXPECT_EQ(qobject_cast<QLineEdit *>(Focused())->text(), QStringLiteral("okna"));

    QTest::keyClicks(Focused(), QStringLiteral("balkon"));
    Key(Qt::Key_Tab);
    EXPECT_STREQ(Row(0)->GetString("Nazev").ToCharPtr(), "balkon");
    EXPECT_EQ(gChanges, 1);
    ASSERT_EQ(DataChanges.size(), 1u);
    EXPECT_EQ(DataChanges[0], "0:0:Radky.#0.Nazev");
    // Tab went to the next cell of the line.
    EXPECT_EQ(Focused(), Sheet->GetEditControl(1)->Widget());

    QTest::keyClicks(Focused(), QStringLiteral("5"));
    Key(Qt::Key_Down);
    EXPECT_EQ(Row(0)->GetByte("Pocet"), 5);
    EXPECT_EQ(DataChanges.back(), "0:1:Radky.#0.Pocet");
    // Down kept the column and moved the edit line.
    EXPECT_EQ(Sheet->ActiveLineIndex(), 1);
    EXPECT_EQ(Focused(), Sheet->GetEditControl(1)->Widget());
    EXPECT_EQ(qobject_cast<QLineEdit *>(Focused())->text(), QStringLiteral("2"));
    EXPECT_STREQ(static_cast<TQXWinControl *>(Sheet->GetEditControl(1))->Reference.ToCharPtr(), "Radky.#1.Pocet");
}

TEST_F(QXSheetTest, ArrowsMoveBetweenCellsAndLeaveTheSheet)
{
    Sheet->FocusOnColRow(1, 0);
    Settle();
    ASSERT_EQ(Focused(), Sheet->GetEditControl(1)->Widget());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), Sheet->GetEditControl(0)->Widget());
    // Up on the first line leaves the sheet towards its upper neighbour.
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), Form->Above);
    EXPECT_FALSE(Sheet->InternalFocused());
    EXPECT_EQ(Sheet->ActiveLine(), nullptr);
}

TEST_F(QXSheetTest, DownIntoAddLineAndInsertAddsLine)
{
    Sheet->FocusOnColRow(0, 1);
    Settle();
    Key(Qt::Key_Down);
    // The add line holds the focus on the sheet's own window.
    EXPECT_EQ(Sheet->ActiveLineIndex(), 2);
    EXPECT_EQ(Focused(), Sheet);
    Key(Qt::Key_Insert);
    EXPECT_EQ(Data->GetList("Radky")->GetSize(), 3);
    EXPECT_EQ(Sheet->GetLineCnt(), 4);
    EXPECT_EQ(Sheet->ActiveLineIndex(), 2);
    EXPECT_EQ(Focused(), Sheet->GetEditControl(0)->Widget());
}

TEST_F(QXSheetTest, CtrlDeleteRemovesLineAndCopyPasteDuplicates)
{
    Sheet->FocusOnColRow(0, 1);
    Settle();
    Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Data->GetList("Radky")->GetSize(), 1);
    // The last data line went: the line above is edited next.
    EXPECT_EQ(Sheet->ActiveLineIndex(), 0);
    EXPECT_EQ(Focused(), Sheet->GetEditControl(0)->Widget());
    // a line the user deleted is a change of the data, as a typed cell is (else the document
    // closes unsaved)
    EXPECT_EQ(gChanges, 1);

    Sheet->CopyLine();
    ASSERT_TRUE(ClipboardHasFormat(MimeKorvelDObject()));
    Sheet->PasteLine();
    Settle();
    ASSERT_EQ(Data->GetList("Radky")->GetSize(), 2);
    EXPECT_STREQ(Row(0)->GetString("Nazev").ToCharPtr(), "okna");
    EXPECT_STREQ(Row(1)->GetString("Nazev").ToCharPtr(), "okna");
    EXPECT_EQ(Sheet->GetLineCnt(), 3);

    // a line that may not go changes nothing
    Sheet->Events().OnCanDeleteLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    const int changes = gChanges;
    Sheet->FocusOnColRow(0, 0);
    Settle();
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Data->GetList("Radky")->GetSize(), 2);
    EXPECT_EQ(gChanges, changes);
}

TEST_F(QXSheetTest, FocusEntersOnAddLineAndClickThereAddsLine)
{
    Sheet->setFocus();
    Settle();
    // Without an active line the sheet starts on its last line, the add line.
    EXPECT_EQ(Sheet->ActiveLineIndex(), 2);
    EXPECT_EQ(Focused(), Sheet);
    const TGridLine *add = Sheet->Model().GetLine(2);
    QTest::mouseClick(Sheet, Qt::LeftButton, Qt::NoModifier, QPoint(20, add->Top + 5));
    Settle();
    EXPECT_EQ(Data->GetList("Radky")->GetSize(), 3);
}

// The painted sheet: header, two lines and the add line, as the user sees them. With
// VALMERO_SCREENSHOT_DIR set the picture is kept there for a look.
TEST_F(QXSheetTest, PaintedSheetHasHeaderLinesAndAddLine)
{
    Sheet->FocusOnColRow(0, 0);
    Settle();
    // Three lines of 20 under the header, as the automatic height makes it.
    EXPECT_EQ(Sheet->height(), Sheet->HeaderHeight() + 3 * 21 + 4);
    EXPECT_EQ(Sheet->width(), 3 + 121 + 61);
    const QImage shot = Form->grab().toImage();
    if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/sheet.png"));
    // The add line's text is drawn in blue.
    const TGridLine *add = Sheet->Model().GetLine(2);
    bool blue = false;
    for (int x = 15; x < 180 && !blue; ++x)
        for (int y = add->Top; y < add->Top + add->Height && !blue; ++y) {
            const QColor c = shot.pixelColor(Sheet->x() + x, Sheet->y() + y);
            blue = c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    EXPECT_TRUE(blue);
}

struct TColumnRow {
    const char *Reference;
    TGridColumnType Type;
    int32_t Width;
    const char *Template;
};

void AddColumns(TQXSheet *sheet, std::initializer_list<TColumnRow> rows)
{
    for (const TColumnRow &c : rows) {
        TGridColumn &column = sheet->Columns().Add();
        column.Reference = c.Reference;
        column.ColumnType = c.Type;
        column.StaticText = c.Template;
        column.SetWidth(c.Width);
    }
}

// Floors with a typed area: the formula column edits in place, the result column shows
// its value.
DataItem gFloorItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Plocha", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"Poznamka", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_FLOOR("DC_T_FLOOR", 1, gFloorItems);

DataItem gBuildingItems[] = {
    {"Podlazi", QX_LIST, &DC_T_FLOOR, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_BUILDING("DC_T_BUILDING", 1, gBuildingItems);

class TFloorForm : public TQXForm
{
  public:
    TFloorForm()
    {
        resize(600, 300);
        Sheet = new TQXSheet(this, "Podlazi");
        Sheet->move(10, 10);
        AddColumns(Sheet, {{"Nazev", gctEdit, 100, ""},
                           {"Plocha", gctExpression, 120, ""},
                           {"Plocha", gctExprResult, 90, "= % m2"},
                           {"Poznamka", gctMemo, 120, ""}});
    }
    TQXSheet *Sheet;
};

class QXSheetExpressionTest : public TSheetFixture<TFloorForm>
{
  protected:
    void SetUp() override
    {
        OpenWithLines(DC_T_BUILDING, DC_T_FLOOR, "Podlazi", 2, [](TQXDataObject &line, int i) {
            line.SetString("Nazev", i == 0 ? "1.NP" : "2.NP");
            line.SetExpression("Plocha", TQXExpression("80"));
        });
    }
    TQXDataObject *Floor(uint16_t i) { return static_cast<TQXDataObject *>(Data->GetList("Podlazi")->GetItem(i)); }
    // The area cell of a line, focused for typing.
    TQXMultiLineEdit *AreaEditor(int32_t line)
    {
        Sheet->FocusOnColRow(1, line);
        Settle();
        return dynamic_cast<TQXMultiLineEdit *>(Focused());
    }
    TQXString CellText(int32_t line, int32_t column)
    {
        Sheet->Model().ComputeCellText(line, column, glmView);
        return Sheet->Model().GetLine(line)->Cell(column, Sheet->GetColCnt())->Text;
    }
};

TEST_F(QXSheetExpressionTest, TypedAreaIsStoredAsTypedAndShownEvaluated)
{
    TQXMultiLineEdit *area = AreaEditor(0);
    ASSERT_TRUE(area);
    EXPECT_EQ(area, Sheet->GetEditControl(1)->Widget());
    EXPECT_STREQ(static_cast<TQXWinControl *>(area)->Reference.ToCharPtr(), "Podlazi.#0.Plocha");
    EXPECT_EQ(area->toPlainText(), QStringLiteral("80"));
    // a note column gets the multi-line edit too, as a note
    auto *note = dynamic_cast<TQXMultiLineEdit *>(Sheet->GetEditControl(3));
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->ExprAutoDivide());

    QTest::keyClicks(area, QStringLiteral("12*10"));
    QTest::keyClick(area, Qt::Key_Tab);
    Settle();
    EXPECT_STREQ(Floor(0)->GetExpression("Plocha").ToCharPtr(), "12*10");
    EXPECT_DOUBLE_EQ(Floor(0)->GetExpression("Plocha").Evaluate(), 120);
    EXPECT_EQ(gChanges, 1);
    EXPECT_EQ(DataChanges, std::vector<std::string>{"0:1:Podlazi.#0.Plocha"});
    EXPECT_NE(QApplication::focusWidget(), area);
    EXPECT_STREQ(CellText(0, 2).ToCharPtr(), "= 120,00 m2");
}

TEST_F(QXSheetExpressionTest, FormulaThatDoesNotEvaluateKeepsTheFocusAndTheItem)
{
    std::vector<std::string> shown;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        shown.emplace_back(text.ToCharPtr());
        return IDOK;
    });
    TQXMultiLineEdit *area = AreaEditor(1);
    ASSERT_TRUE(area);
    QTest::keyClicks(area, QStringLiteral("12*"));
    QTest::keyClick(area, Qt::Key_Up);
    Settle();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), area);
    EXPECT_EQ(Sheet->ActiveLineIndex(), 1) << "a refused value blocks the move";
    EXPECT_STREQ(Floor(1)->GetExpression("Plocha").ToCharPtr(), "80");
    EXPECT_EQ(gChanges, 0);
    EXPECT_TRUE(DataChanges.empty());
}

// A long formula wraps after its operators: the editor grows, its line with it, the lines
// below move down; left, the painted cell shows the editor's lines.
TEST_F(QXSheetExpressionTest, LongFormulaGrowsItsLine)
{
    TQXMultiLineEdit *area = AreaEditor(0);
    ASSERT_TRUE(area);
    const int32_t oneLine = Sheet->Model().GetLine(0)->Height;
    const int32_t sheetHeight = Sheet->height();
    QTest::keyClicks(area, QStringLiteral("1000+2000+3000+4000+5000+6000+7000"));
    Settle();
    ASSERT_GT(area->Lines().size(), 1u);
    const TGridLine *first = Sheet->Model().GetLine(0);
    const TGridLine *second = Sheet->Model().GetLine(1);
    EXPECT_EQ(first->Height, area->height() + 2);
    EXPECT_GT(first->Height, oneLine);
    EXPECT_EQ(second->Top, first->Top + first->Height + 1);
    // the whole add line stays inside the sheet
    const TGridLine *add = Sheet->Model().GetLine(2);
    EXPECT_EQ(Sheet->height(), add->Top + add->Height + 1);
    EXPECT_EQ(Sheet->height(), sheetHeight + first->Height - oneLine);
    EXPECT_EQ(area->geometry().bottom(), first->Top + first->Height - 2);

    const std::vector<std::u16string> edited = area->Lines();
    QTest::keyClick(area, Qt::Key_Down);
    Settle();
    EXPECT_DOUBLE_EQ(Floor(0)->GetExpression("Plocha").Evaluate(), 28000);
    const QString painted = ToQString(CellText(0, 1));
    EXPECT_EQ(painted.split(QStringLiteral("\r\n")).size(), static_cast<qsizetype>(edited.size()));
    EXPECT_TRUE(painted.contains(QStringLiteral("+\r\n+"))) << "the repeated operator is painted too";
    // painted, the formula's lines keep their room: the sheet holds the add line whole
    Sheet->repaint();
    Settle();
    const TGridLine *last = Sheet->Model().GetLine(Sheet->GetLineCnt() - 1);
    EXPECT_EQ(Sheet->height(), last->Top + last->Height + 1);
    if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
        Form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/sheet_expression.png"));
}

// Values written behind the sheet's back: RefreshCells repaints the changed cells in sight
// alone, nothing when nothing changed, and lays the sheet out again when a text needs another
// line height.
class TValuesForm : public TQXForm
{
  public:
    TValuesForm()
    {
        resize(300, 200);
        Sheet = new TQXSheet(this, "Radky");
        Sheet->move(0, 0);
        // a note wraps; a static name would stay on one line
        for (const auto &[reference, type, width] :
             {std::tuple{"Nazev", gctMemo, 120}, std::tuple{"Pocet", gctStatic, 60}}) {
            TGridColumn &column = Sheet->Columns().Add();
            column.Reference = reference;
            column.ColumnType = type;
            column.SetWidth(width);
        }
    }
    TQXSheet *Sheet;
};

class TPaintRecorder : public QObject
{
  public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Regions.push_back(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
    std::vector<QRegion> Regions;
};

class QXSheetRefreshTest : public TSheetFixture<TValuesForm>
{
  protected:
    void SetUp() override
    {
        OpenWithLines(DC_T_HOLDER, DC_T_ROW, "Radky", 30, [](TQXDataObject &row, int) {
            row.SetString("Nazev", "okno");
            row.SetByte("Pocet", 2);
        });
        Settle();
        Sheet->installEventFilter(&Paints);
    }
    TQXDataObject *Row(uint16_t i) { return static_cast<TQXDataObject *>(Data->GetList("Radky")->GetItem(i)); }
    // The painted cell (one line of the image, where the text stands) of a line and column.
    QImage CellImage(int32_t line, int32_t column)
    {
        const TGridLine &l = *Sheet->Model().GetLine(line);
        const int32_t x = column == 0 ? 3 : 3 + 121;
        return Sheet->grab(QRect(x, l.Top + 1, Sheet->Columns()[column]->Width() - 2, l.Height - 2)).toImage();
    }
    TPaintRecorder Paints;
};

TEST_F(QXSheetRefreshTest, OnlyChangedCellsInSightAreRepainted)
{
    ASSERT_GT(Sheet->height(), Form->height()) << "lines out of sight";
    const QImage two = CellImage(0, 1);
    Settle();
    Paints.Regions.clear();
    // nothing changed: nothing painted
    Sheet->RefreshCells();
    Settle();
    EXPECT_TRUE(Paints.Regions.empty());

    // one value in sight and one out of it
    Row(1)->SetByte("Pocet", 7);
    Row(29)->SetByte("Pocet", 9);
    Sheet->RefreshCells();
    Settle();
    ASSERT_EQ(Paints.Regions.size(), 1u);
    const TGridLine &line1 = *Sheet->Model().GetLine(1);
    const QRect painted = Paints.Regions[0].boundingRect();
    EXPECT_GE(painted.left(), 121) << "the name cell is not drawn again";
    EXPECT_GE(painted.top(), line1.Top);
    EXPECT_LE(painted.bottom(), line1.Top + line1.Height);
    EXPECT_NE(CellImage(1, 1), two) << "the new value is painted";
    EXPECT_EQ(CellImage(2, 1), two);

    // a name that wraps: the line grows and the lines below move
    Paints.Regions.clear();
    const int32_t below = Sheet->Model().GetLine(3)->Top;
    Row(2)->SetString("Nazev", "okno s dvojitým zasklením a parapetem"_cz);
    Sheet->RefreshCells();
    Settle();
    ASSERT_FALSE(Paints.Regions.empty());
    EXPECT_GT(Sheet->Model().GetLine(2)->Height, line1.Height);
    EXPECT_GT(Sheet->Model().GetLine(3)->Top, below);
    EXPECT_TRUE(Paints.Regions.back().boundingRect().contains(QRect(0, below, 180, 40)))
        << "the lines that moved are drawn again";
}

} // namespace

namespace
{

DataItem gRoomItems[] = {
    {"Pocet", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Podil", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_ROOM("DC_T_ROOM", 1, gRoomItems);

DataItem gFlatItems[] = {
    {"Mistnosti", QX_LIST, &DC_T_ROOM, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_FLAT("DC_T_FLAT", 1, gFlatItems);

// A count limited to 1..10 and a share to 0..100 %.
class TRoomsForm : public TQXForm
{
  public:
    TRoomsForm()
    {
        resize(400, 300);
        Sheet = new TQXSheet(this, "Mistnosti");
        Sheet->move(10, 30);
        TGridColumn &count = Sheet->Columns().Add();
        count.Reference = "Pocet";
        count.MinValue = 1;
        count.MaxValue = 10;
        count.SetWidth(60);
        TGridColumn &share = Sheet->Columns().Add();
        share.Reference = "Podil";
        share.MinValue = 0;
        share.MaxValue = 100;
        share.DblDecimalPlaces = 2;
        share.SetWidth(80);
    }
    TQXSheet *Sheet;
};

class QXSheetLimitsTest : public TSheetFixture<TRoomsForm>
{
  protected:
    void SetUp() override
    {
        OpenWithLines(DC_T_FLAT, DC_T_ROOM, "Mistnosti", 1, [](TQXDataObject &room, int) {
            room.SetByte("Pocet", 2);
            room.SetDouble("Podil", 50);
        });
    }
    TQXDataObject *Room() { return static_cast<TQXDataObject *>(Data->GetList("Mistnosti")->GetItem(0)); }
};

// The sheet hands its cell editors a validator of its own, so that the editors skip their range
// check: the column's bounds must hold all the same, with the editors' own messages.
TEST_F(QXSheetLimitsTest, ACellRefusesAValueBeyondTheColumnsBounds)
{
    struct Case {
        int32_t Column;
        const char *Typed;
        const char *Message;  // empty: stored
        double Stored;
    };
    const Case cases[] = {
        {0, "11", "Zadaná hodnota je mimo povolené meze!\nSprávná hodnota musí být v rozsahu od 1 do 10.\n", 2},
        {0, "0", "Zadaná hodnota je mimo povolené meze!\nSprávná hodnota musí být v rozsahu od 1 do 10.\n", 2},
        {0, "10", "", 10},
        {1, "150", "Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n0,00 - 100,00", 50},
        {1, "-1", "Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n0,00 - 100,00", 50},
        {1, "99,5", "", 99.5},
    };
    std::vector<int32_t> fieldChecks;
    Sheet->OnValidateField = [&](TQXWinControl *, int32_t col, int32_t, const void *, const TQXString &, TQXString &,
                                 bool &) { fieldChecks.push_back(col); };
    for (const Case &c : cases) {
        std::vector<std::string> shown;
        TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
            shown.emplace_back(QXToUtf8(text));
            return IDOK;
        });
        fieldChecks.clear();
        Sheet->FocusOnColRow(c.Column, 0);
        Settle();
        auto *edit = qobject_cast<QLineEdit *>(Focused());
        ASSERT_NE(edit, nullptr) << c.Typed;
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.Typed));
        Key(Qt::Key_Tab);
        const double stored = c.Column == 0 ? Room()->GetByte("Pocet") : Room()->GetDouble("Podil");
        EXPECT_DOUBLE_EQ(stored, c.Stored) << c.Typed;
        if (*c.Message) {
            EXPECT_EQ(shown, std::vector<std::string>{c.Message}) << c.Typed;
            EXPECT_TRUE(fieldChecks.empty()) << c.Typed;
        } else {
            EXPECT_TRUE(shown.empty()) << c.Typed;
            EXPECT_EQ(fieldChecks, std::vector<int32_t>{c.Column}) << c.Typed;
        }
        // a refused value leaves the editor where it is; back to the view for the next case
        Form->setFocus();
        Settle();
    }
}

DataItem gSoilItems[] = {
    {"BPEJ", QX_DWORD, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_SOIL("DC_T_SOIL", 1, gSoilItems);

DataItem gFieldItems[] = {
    {"Pozemky", QX_LIST, &DC_T_SOIL, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_FIELD("DC_T_FIELD", 1, gFieldItems);

// A column of five-digit codes without separators (soil units).
class TSoilForm : public TQXForm
{
  public:
    TSoilForm()
    {
        resize(300, 200);
        Sheet = new TQXSheet(this, "Pozemky");
        Sheet->move(10, 10);
        TGridColumn &code = Sheet->Columns().Add();
        code.Reference = "BPEJ";
        code.IntFixedDigits = 5;
        code.UseNrSeparator = false;
        code.SetWidth(80);
    }
    TQXSheet *Sheet;
};

class QXSheetCodeColumnTest : public TSheetFixture<TSoilForm>
{
};

// The line being edited shows a code as its cell does: five digits, no thousands separator.
TEST_F(QXSheetCodeColumnTest, TheEditorShowsACodeAsItsCellDoes)
{
    const uint32_t codes[] = {30100, 100};
    OpenWithLines(DC_T_FIELD, DC_T_SOIL, "Pozemky", 2,
                  [&](TQXDataObject &parcel, int i) { parcel.SetDword("BPEJ", codes[i]); });
    for (const auto &[line, shown] : {std::pair{0, "30100"}, std::pair{1, "00100"}}) {
        Sheet->FocusOnColRow(0, line);
        Settle();
        auto *edit = qobject_cast<QLineEdit *>(Focused());
        ASSERT_NE(edit, nullptr) << shown;
        EXPECT_EQ(edit->text().toStdString(), shown);
    }
}

DataItem gSpaceItems[] = {
    {"Typ", QX_DWORD, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_SPACE("DC_T_SPACE", 1, gSpaceItems);

DataItem gSpacesItems[] = {
    {"Prostory", QX_LIST, &DC_T_SPACE, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_SPACES("DC_T_SPACES", 1, gSpacesItems);

const SelItem kSpaceKinds[] = {{0, "obytné", nullptr, -1}, {1, "kancelářské", nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};

// A column whose cells are chosen from a list (the kind of a let space).
class TSpacesForm : public TQXForm
{
  public:
    TSpacesForm()
    {
        resize(300, 200);
        Sheet = new TQXSheet(this, "Prostory");
        Sheet->move(10, 10);
        TGridColumn &kind = Sheet->Columns().Add();
        kind.Reference = "Typ";
        kind.ColumnType = gctSelection;
        kind.SetWidth(140);
        Sheet->Events().OnSelectionSetParams = [](TQXSheet *, int32_t, int32_t, const TQXString &,
                                                  const SelItem *&table) { table = kSpaceKinds; };
    }
    TQXSheet *Sheet;
};

class QXSheetSelectionTest : public TSheetFixture<TSpacesForm>
{
};

// A value chosen in a cell tells the sheet's owner, as a typed one does, so that the line's
// other cells can follow it; choosing the value the cell holds tells nothing.
TEST_F(QXSheetSelectionTest, AChosenValueRaisesDataChanged)
{
    OpenWithLines(DC_T_SPACES, DC_T_SPACE, "Prostory", 1, [](TQXDataObject &space, int) { space.SetDword("Typ", 0); });
    Sheet->FocusOnColRow(0, 0);
    Settle();
    auto *cell = dynamic_cast<TQXSelection *>(Sheet->GetEditControl(0));
    ASSERT_NE(cell, nullptr);
    cell->Choose(1);
    Settle();
    EXPECT_EQ(Data->GetDword("Prostory.#0.Typ"), 1u);
    EXPECT_EQ(DataChanges, std::vector<std::string>{"0:0:Prostory.#0.Typ"});
    cell->Choose(1);
    Settle();
    EXPECT_EQ(DataChanges.size(), 1u);
}

// Floors whose first column is a button (the kind of floor), then the name and a count that
// the sheet may close.
class TButtonFirstForm : public TQXForm
{
  public:
    TButtonFirstForm()
    {
        resize(400, 300);
        Sheet = new TQXSheet(this, "Radky");
        Sheet->move(10, 10);
        AddColumns(Sheet, {{"", gctButton, 30, ""}, {"Nazev", gctEdit, 120, ""}, {"Pocet", gctEdit, 60, ""}});
    }
    TQXSheet *Sheet;
};

class QXSheetAddLineTest : public TSheetFixture<TButtonFirstForm>
{
  protected:
    void SetUp() override
    {
        OpenWithLines(DC_T_HOLDER, DC_T_ROW, "Radky", 1, [](TQXDataObject &row, int) { row.SetString("Nazev", "1.NP"); });
    }
    TQXList *Rows() { return Data->GetList("Radky"); }
    // The middle of a column's cell on the line.
    QPoint CellPoint(int32_t column, int32_t line)
    {
        int32_t first = -1, last = -1;
        for (int32_t x = 0; x < Sheet->width(); ++x)
            if (Sheet->Model().ColumnAt(x) == column) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return QPoint((first + last) / 2, Sheet->Model().GetLine(line)->Top + 5);
    }
};

// A click into a cell of the add line drawn as empty cells makes the new line, and the typing
// goes to the cell clicked when it takes typing; else the new line starts at its first column,
// as after Insert. The add line drawn as its text names no cell: the new line starts in its first
// cell that takes typing, wherever the text was clicked.
TEST_F(QXSheetAddLineTest, AClickOnTheAddLineTypesIntoTheCellClicked)
{
    bool countClosed = false;
    Sheet->Events().OnEditControlEnable = [&](TQXSheet *, int32_t, eEnableCell &state, const TQXString &, int32_t col) {
        if (col == 2 && countClosed)
            state = ecDisabled;
    };
    const struct {
        const char *What;
        TSheetExtraLineStyle Style;
        int32_t Column;
        bool CountClosed;
        int32_t Focused; // the column whose editor has the focus after the click
    } cases[] = {
        {"the name", elsGrid, 1, false, 1},
        {"the count", elsGrid, 2, false, 2},
        {"the button", elsGrid, 0, false, 0},
        {"a closed count", elsGrid, 2, true, 0},
        {"the text over the count", elsTable, 2, false, 1},
        {"the text over the button", elsTable, 0, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Sheet->SetExtraLineStyle(c.Style);
        countClosed = c.CountClosed;
        const int32_t lines = Rows()->GetSize();
        Sheet->setFocus();
        Settle();
        QTest::mouseClick(Sheet, Qt::LeftButton, Qt::NoModifier, CellPoint(c.Column, Sheet->GetLineCnt() - 1));
        Settle();
        ASSERT_EQ(Rows()->GetSize(), lines + 1);
        EXPECT_EQ(Focused(), Sheet->GetEditControl(c.Focused)->Widget());
        EXPECT_EQ(Sheet->ActiveLineIndex(), lines);
    }

    // clicked into the name of the add line, typed, Tab: the new line has the name
    Sheet->setFocus();
    Settle();
    QTest::mouseClick(Sheet, Qt::LeftButton, Qt::NoModifier, CellPoint(1, Sheet->GetLineCnt() - 1));
    Settle();
    QTest::keyClicks(Focused(), QStringLiteral("Hlavni"));
    Key(Qt::Key_Tab);
    auto *added = static_cast<TQXDataObject *>(Rows()->GetItem(static_cast<uint16_t>(Rows()->GetSize() - 1)));
    EXPECT_STREQ(added->GetString("Nazev").ToCharPtr(), "Hlavni");
}

// A line the button column has nothing to do for (its caption handler leaves no caption)
// shows no button, neither painted nor as the edited line's control.
class QXSheetButtonCaptionTest : public QXSheetAddLineTest
{
  protected:
    void SetUp() override
    {
        OpenWithLines(DC_T_HOLDER, DC_T_ROW, "Radky", 2, [](TQXDataObject &row, int i) {
            row.SetString("Nazev", i == 0 ? "ručně"_cz : "z katastru");
        });
        Sheet->Events().OnButtonTextChanged = [](TQXSheet *, int32_t, int32_t row, TQXString &text) {
            text = row == 0 ? TQXString() : TQXString("Ověřit"_cz);
        };
        Sheet->update();
        Settle();
    }
    // Whether the button cell of the line is drawn in one colour (nothing on it).
    bool PlainCell(int32_t line)
    {
        const QImage shot = Sheet->grab().toImage();
        const QPoint centre = CellPoint(0, line);
        const TGridLine *l = Sheet->Model().GetLine(line);
        const QRect cell(centre.x() - 10, l->Top + 2, 20, l->Height - 4);
        const QRgb first = shot.pixel(cell.topLeft());
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (shot.pixel(x, y) != first)
                    return false;
        return true;
    }
};

TEST_F(QXSheetButtonCaptionTest, ALineWithoutACaptionShowsNoButton)
{
    EXPECT_TRUE(PlainCell(0));
    EXPECT_FALSE(PlainCell(1));
    for (int32_t line : {0, 1}) {
        QTest::mouseClick(Sheet, Qt::LeftButton, Qt::NoModifier, CellPoint(1, line));
        Settle();
        ASSERT_EQ(Sheet->ActiveLineIndex(), line);
        EXPECT_EQ(Sheet->GetEditControl(0)->Widget()->isVisible(), line == 1) << line;
    }
}

// A picture column: a line is as tall as its picture, whether the owner's handler gives one or
// the column's image stands in for it.
class TPictureForm : public TQXForm
{
  public:
    TPictureForm()
    {
        resize(400, 300);
        Sheet = new TQXSheet(this, "Radky");
        TGridColumn &name = Sheet->Columns().Add();
        name.Reference = "Nazev";
        name.SetWidth(100);
        TGridColumn &picture = Sheet->Columns().Add();
        picture.ColumnType = gctImage;
        picture.ImageIndex = 0;
        picture.SetWidth(60);
        Sheet->Images = &Pictures;
    }
    std::vector<QPixmap> Pictures{QPixmap(30, 40)};
    TQXSheet *Sheet;
};

class QXSheetPictureTest : public TSheetFixture<TPictureForm>
{
};

TEST_F(QXSheetPictureTest, ALineIsAsTallAsItsPicture)
{
    OpenWithLines(DC_T_HOLDER, DC_T_ROW, "Radky", 2, [](TQXDataObject &row, int) { row.SetString("Nazev", "x"); });
    // line 1 has a photograph of its own; line 0 shows the column's image
    Sheet->OnCellSetImage = [](TQXSheet *, int32_t line, int32_t, QPixmap &image) {
        if (line == 1)
            image = QPixmap(30, 50);
    };
    Sheet->update();
    Settle();
    Sheet->grab();
    EXPECT_EQ(Sheet->Model().GetLine(0)->Height, 40 + 4);
    EXPECT_EQ(Sheet->Model().GetLine(1)->Height, 50 + 4);
}

} // namespace

// Every way a line can go or come, refused by the owner and allowed: each asks the same
// refusal and raises the same clean-up, whichever key or menu starts it. The first line is
// edited; the clipboard holds the second line's record.
TEST_F(QXSheetTest, EveryWayALineGoesOrComesAsksTheOwnerAndRaisesTheCleanUp)
{
    using Way = std::function<void()>;
    auto editor = [this] { return Sheet->GetEditControl(0); };
    const struct {
        const char *Name;
        const char *Asked;
        // what the owner hears when allowed, and the lines then
        const char *CleanUp;
        int Lines;
        bool Cuts;
        // a key or menu of the user: the document learns of the change (a call of the
        // program's own reports as its caller sees fit)
        bool ByUser;
        Way Run;
    } ways[] = {
        {"Ctrl+Delete", "delete 0", "deleted 0 okna, 1 left", 1, false, true,
         [this] { Key(Qt::Key_Delete, Qt::ControlModifier); }},
        {"Odstranit objekt", "delete 0", "deleted 0 okna, 1 left", 1, false, true,
         [&] { editor()->OnObjClear(); }},
        {"Vyjmout objekt", "delete 0", "deleted 0 okna, 1 left", 1, true, true,
         [&] { editor()->OnObjCut(); }},
        {"DeleteLine", "delete 0", "deleted 0 okna, 1 left", 1, false, false,
         [this] { Sheet->DeleteLine(Sheet->ActiveLineIndex()); }},
        {"CutLine", "delete 0", "deleted 0 okna, 1 left", 1, true, false, [this] { Sheet->CutLine(); }},
        // Insert copies the edited line below it; a paste puts the record above it
        {"Insert", "insert 1", "inserted 1 okna 2", 3, false, true, [this] { Key(Qt::Key_Insert); }},
        {"Vložit objekt", "insert 0", "inserted 0 dvere 9", 3, false, true,
         [&] { editor()->OnObjPaste(); }},
        {"PasteLine", "insert 0", "inserted 0 dvere 9", 3, false, false, [this] { Sheet->PasteLine(); }},
    };
    auto clipboardName = [] {
        const QByteArray clip = ClipboardBytes(MimeKorvelDObject());
        return ReadSheetLineRecord(std::string(clip.constData(), static_cast<std::size_t>(clip.size())), &DC_T_ROW)
            ->GetString("Nazev");
    };
    for (const auto &way : ways) {
        for (const bool allow : {false, true}) {
            SCOPED_TRACE(std::string(way.Name) + (allow ? " allowed" : " refused"));
            TearDown();
            SetUp();
            Row(1)->SetByte("Pocet", 9);
            Sheet->FocusOnColRow(0, 1);
            Settle();
            Sheet->CopyLine();
            std::vector<std::string> asked, heard;
            TQXSheetEvents &e = Sheet->Events();
            e.OnCanDeleteLine = [&](TQXSheet *, int32_t index, bool &can) {
                asked.push_back("delete " + std::to_string(index));
                can = allow;
            };
            e.OnCanInsertLine = [&](TQXSheet *, int32_t index, bool &can) {
                asked.push_back("insert " + std::to_string(index));
                can = allow;
            };
            e.OnLineDeleted = [&](TQXSheet *, int32_t row, TQXDataObject *item) {
                // the element has left the list and is still whole
                heard.push_back("deleted " + std::to_string(row) + " " + item->GetString("Nazev").ToCharPtr() + ", " +
                                std::to_string(Data->GetList("Radky")->GetSize()) + " left");
            };
            e.OnLineInserted = [&](TQXSheet *, TQXDataObject *line, TQXDataObject *, int32_t pos) {
                // the new element holds what it came with when the owner hears of it
                heard.push_back("inserted " + std::to_string(pos) + " " + line->GetString("Nazev").ToCharPtr() + " " +
                                std::to_string(line->GetByte("Pocet")));
            };
            Sheet->FocusOnColRow(0, 0);
            Settle();
            gChanges = 0;
            way.Run();
            Settle();

            EXPECT_EQ(asked, std::vector<std::string>{way.Asked});
            const int size = Data->GetList("Radky")->GetSize();
            if (!allow) {
                EXPECT_EQ(size, 2);
                EXPECT_TRUE(heard.empty());
                EXPECT_EQ(gChanges, 0);
                EXPECT_STREQ(clipboardName().ToCharPtr(), "dvere");
                continue;
            }
            EXPECT_EQ(size, way.Lines);
            EXPECT_EQ(Sheet->GetLineCnt(), way.Lines + 1);
            EXPECT_EQ(heard, std::vector<std::string>{way.CleanUp});
            EXPECT_EQ(gChanges, way.ByUser ? 1 : 0);
            EXPECT_STREQ(clipboardName().ToCharPtr(), way.Cuts ? "okna" : "dvere");
        }
    }
}

// The object commands of a cell editor's menu are offered only where they can act: a sheet
// whose lines are fixed lets no line go and none come in.
TEST_F(QXSheetTest, ObjectCommandsAreOfferedOnlyWhereTheyCanAct)
{
    TQXTextContexts contexts = TQXTextContexts::Parse("[Nazvy]\r\n0=okna\r\n");
    TQXStringEdit::Kontexty = &contexts;
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed lines" : "free lines");
        TearDown();
        SetUp();
        if (fixed)
            Sheet->SetFixedLines();
        Sheet->FocusOnColRow(0, 0);
        Settle();
        Sheet->CopyLine();
        auto *editor = dynamic_cast<TQXStringEdit *>(Sheet->GetEditControl(0));
        ASSERT_TRUE(editor);
        editor->ContextName = "Nazvy";
        std::unique_ptr<QMenu> menu(editor->BuildContextMenu());
        ASSERT_TRUE(menu);
        std::map<std::string, bool> offered;
        for (QAction *a : menu->actions())
            offered[a->text().toStdString()] = a->isEnabled();
        EXPECT_EQ(offered["Vyjmout objekt"], !fixed);
        EXPECT_EQ(offered["Odstranit objekt"], !fixed);
        EXPECT_EQ(offered["Vložit objekt"], !fixed);
        EXPECT_TRUE(offered["Kopírovat objekt"]) << "a copy takes nothing away";
    }
    TQXStringEdit::Kontexty = nullptr;
}
