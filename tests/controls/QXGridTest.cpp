// The string grid on a form: cells painted from the data, an editor made from the column's
// pattern on the selected cell, Tab storing and moving, typing on the new-line row appending.
#include "ControlsTestSupport.h"

#include "QXButton.h"
#include "QXButtonLook.h"
#include "QXCheckBox.h"
#include "QXControlsDrawing.h"
#include "QXComboBox.h"
#include "QXDataClass.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXExpression.h"
#include "QXGrid.h"
#include "QXGroupBox.h"
#include "QXImageList.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXStringEdit.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Runs the grid widget on forms over list data and checks the cells, the editors and what gets
// stored. A form holds hidden pattern controls, and the grid finds them by the object names in
// ColControls; when a cell is selected, an editor of that kind works on its item. A store is
// reported twice, to the grid's OnDataChanged and to the global hook, and the fixture records
// both. The grid's own methods and callbacks take column before row, while Qt's item and index
// take row before column.
DataItem gWearItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"ZP", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_WEAR("DC_T_WEAR", 1, gWearItems);
DataItem gWearListItems[] = {{"Opotrebeni", QX_LIST, &DC_T_WEAR, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_WEARS("DC_T_WEARS", 1, gWearListItems);

// The pattern controls are ordinary children of the form. They are hidden because they serve only
// as models for cells, and their object names must match the entries in ColControls.
class TGridForm : public TQXForm
{
  public:
    TGridForm()
    {
        resize(360, 200);
        auto *name = new TQXStringEdit(this, "Nazev");
        name->setObjectName(QStringLiteral("pNazev"));
        name->setGeometry(0, 0, 160, 22);
        name->hide();
        auto *share = new TQXDoubleEdit(this, "ZP");
        share->setObjectName(QStringLiteral("pZP"));
        // Two decimals apply to the painted cell as well as to the editor, so 25 appears as
        // "25,00".
        share->DecimalPlaces = 2;
        share->SetAlignment(almRight);
        share->setGeometry(0, 0, 80, 22);
        share->hide();
        Grid = new TQXGrid(this, "Opotrebeni");
        // This kind of grid adds the new-line row, so two lines of data give three rows.
        Grid->Model().ReferenceType = rtSeqEditor;
        // An entry with a star is a fixed text, here the heading of column 0; the others name
        // pattern controls.
        Grid->ColControls = {QStringLiteral("*Č."), QStringLiteral("pNazev"), QStringLiteral("pZP")};
        Grid->setGeometry(10, 10, 300, 100);
    }
    TQXGrid *Grid;
};

// A grid form over Data: stores reported by the grid in Changed, by the hook in gChanges.
template <class TForm>
class TGridFixture : public testing::Test
{
  protected:
    // Data must be filled before this call, because the new form takes it and the grid shows its
    // lines. OnDataChanged is set only afterwards, so Changed records nothing from the creation of
    // the form.
    void Open()
    {
        Globals->DataChangedHook = &CountChange;
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TForm>());
        Grid = Form->Grid;
        Grid->OnDataChanged = [this](TQXGrid *, int32_t col, int32_t row) { Changed.emplace_back(col, row); };
    }
    // The form goes first, while the data it points to and the hook still exist. The last line
    // then destroys whatever was left to deleteLater.
    void TearDown() override
    {
        Form.reset();
        Globals->DataChangedHook = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Handling one event can post another, for example to move the selection or to focus a new
    // editor, so several rounds are run before a test looks at the result.
    void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A cell that was never set has no item and reads as an empty string.
    QString Cell(int row, int col) { return Grid->item(row, col) ? Grid->item(row, col)->text() : QString(); }

    // Declared before Form so that, even without TearDown, the form would be destroyed before its
    // data.
    std::unique_ptr<TQXDataClassObject> Data;
    std::unique_ptr<TForm> Form;
    TQXGrid *Grid = nullptr;
    std::vector<std::pair<int, int>> Changed;
};

class QXGridTest : public TGridFixture<TGridForm>
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_WEAR);
        TQXDataClass::RegisterDataClass(&DC_T_WEARS);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_WEARS));
        const char *names[] = {"Základy", "Střecha"};
        for (int i = 0; i < 2; ++i) {
            auto *row = TQXDataClassObject::CreateDCO(&DC_T_WEAR);
            row->SetString("Nazev", FromQString(QString::fromUtf8(names[i])));
            // Gives 12.5 on the first line and 25 on the second.
            row->SetDouble("ZP", 12.5 * (i + 1));
            Data->GetList("Opotrebeni")->Insert(row);
        }
        Open();
        Grid->setColumnWidth(0, 30);
        ASSERT_TRUE(ShowActive(Form.get()));
        // Showing and activating the form calls the hook too, so counting starts only now.
        gChanges = 0;
    }
    TQXList &List() { return *Data->GetList("Opotrebeni"); }
};

// Follows one edit from the click to the data, then types on the new-line row. "Okna" is typed
// without selecting anything first and replaces "Základy", so the editor must open with its text
// selected.
TEST_F(QXGridTest, CellsEditingAndNewLineRow)
{
    ASSERT_EQ(Grid->rowCount(), 3);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Č."));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Střecha"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("25,00"));
    EXPECT_EQ(Cell(2, 1), QString());
    // Saves a picture for a person to look at only when the variable is set; no check depends on
    // it.
    if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
        Form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/grid.png"));

    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Grid->visualRect(Grid->model()->index(0, 1)).center());
    Settle();
    ASSERT_NE(Grid->Editor(), nullptr);
    EXPECT_STREQ(Grid->Editor()->Reference.ToCharPtr(), "Opotrebeni.#0.Nazev");
    QWidget *editor = Grid->Editor()->Widget();
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClicks(editor, QStringLiteral("Okna"));
    // Tab stores the text and moves on to column 2. The store is reported as the pair (1, 0),
    // column 1 of row 0.
    QTest::keyClick(editor, Qt::Key_Tab);
    Settle();
    EXPECT_STREQ(static_cast<TQXDataObject *>(List().GetItem(0))->GetString("Nazev").ToCharPtr(), "Okna");
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Okna"));
    ASSERT_EQ(Changed.size(), 1u);
    EXPECT_EQ(Changed[0], std::make_pair(1, 0));
    EXPECT_EQ(gChanges, 1);
    EXPECT_EQ(Grid->CurrentCol(), 2);

    // A character typed on the new-line row appends a line and lands in its editor.
    ASSERT_TRUE(Grid->NewSelection(1, 2));
    Settle();
    // The focus widget is asked for again, because the editor of the earlier cell no longer has to
    // be the current one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    Settle();
    ASSERT_EQ(List().GetSize(), 3);
    EXPECT_EQ(Grid->rowCount(), 4);
    EXPECT_EQ(Grid->CurrentRow(), 2);
    ASSERT_NE(Grid->Editor(), nullptr);
    // The key that caused the append must not get lost: it ends up as the first character of the
    // new line.
    EXPECT_EQ(qobject_cast<QLineEdit *>(Grid->Editor()->Widget())->text(), QStringLiteral("a"));
}

// A double click on the new-line row's editor appends a line, as typing there does.
TEST_F(QXGridTest, DoubleClickOnTheNewLineRowAppendsALine)
{
    ASSERT_TRUE(Grid->NewSelection(1, 2));
    Settle();
    // This is the editor on the new-line row; the double click goes to it and not to the grid.
    QWidget *pattern = QApplication::focusWidget();
    ASSERT_NE(pattern, nullptr);
    QTest::mouseDClick(pattern, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    Settle();
    EXPECT_EQ(List().GetSize(), 3);
    EXPECT_EQ(Grid->rowCount(), 4);
    EXPECT_EQ(Grid->CurrentRow(), 2);
}

DataItem gStateItems[] = {{"Stav", QX_BYTE, 0, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_STATE("DC_T_STATE", 1, gStateItems);
DataItem gStateListItems[] = {{"Stavy", QX_LIST, &DC_T_STATE, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_STATES("DC_T_STATES", 1, gStateListItems);

// The column names an image list instead of a control. Image 0 is red and image 1 green, so a
// pixel tells which one was drawn.
class TImageGridForm : public TQXForm
{
  public:
    TImageGridForm()
    {
        resize(200, 120);
        Images = new TQXImageList(this);
        Images->setObjectName(QStringLiteral("obrazky"));
        // This reference is the item that supplies the image number for each line.
        Images->SetReference("Stav");
        for (const QColor color : {QColor(Qt::red), QColor(Qt::green)}) {
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(color);
            Images->Add(image);
        }
        Grid = new TQXGrid(this, "Stavy");
        Grid->ColControls = {QStringLiteral("obrazky")};
        Grid->setGeometry(10, 10, 100, 90);
    }
    TQXImageList *Images;
    TQXGrid *Grid;
};

// A list "Stavy" of rows with these "Stav" bytes.
std::unique_ptr<TQXDataClassObject> StateRows(std::initializer_list<uint8_t> states)
{
    // The classes are registered here because the tests that use these rows have no fixture to do
    // it.
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_STATE);
    TQXDataClass::RegisterDataClass(&DC_T_STATES);
    std::unique_ptr<TQXDataClassObject> data(TQXDataClassObject::CreateDCO(&DC_T_STATES));
    for (uint8_t state : states) {
        auto *row = TQXDataClassObject::CreateDCO(&DC_T_STATE);
        row->SetByte("Stav", state);
        data->GetList("Stavy")->Insert(row);
    }
    return data;
}

// The bytes 1, 255 and 0 stand for green, no image and red. The list holds only two images, so 255
// has to leave the cell without either colour.
TEST(QXGridImageTest, ImageColumnsDrawTheImageOfTheCellsItem)
{
    const std::unique_ptr<TQXDataClassObject> data = StateRows({1, 255, 0});
    SetNextFormData(data.get(), nullptr);
    std::unique_ptr<TImageGridForm> form(CreateForm<TImageGridForm>());
    TQXGrid *grid = form->Grid;
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->ImageList(0), form->Images);
    EXPECT_EQ(grid->CellImage(0, 0), 1);
    EXPECT_EQ(grid->CellImage(0, 1), 255);
    EXPECT_EQ(grid->CellImage(0, 2), 0);
    // The list's own reference is back after each cell.
    EXPECT_STREQ(form->Images->Reference.ToCharPtr(), "Stav");

    // visualRect returns viewport coordinates, so the picture is taken of the viewport and not of
    // the whole grid.
    const QImage shot = grid->viewport()->grab().toImage();
    auto at = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        // Five pixels in from the corner lies inside a 16 by 16 image and clear of the cell's
        // edge.
        return shot.pixelColor(cell.left() + 5, cell.top() + 5);
    };
    EXPECT_EQ(at(0), QColor(Qt::green));
    EXPECT_NE(at(1), QColor(Qt::green));
    EXPECT_NE(at(1), QColor(Qt::red));
    EXPECT_EQ(at(2), QColor(Qt::red));
}

// A column of data buttons: each cell shows the picture its number names.
class TButtonGridForm : public TQXForm
{
  public:
    TButtonGridForm()
    {
        resize(200, 140);
        Button = new TQXButton(this);
        Button->setObjectName(QStringLiteral("pStav"));
        Button->Reference = "Stav";
        Button->DataButton = true;
        // Number 1 gives a green picture and every other number a red one, so a text that falls
        // back to 0 shows as red.
        Button->Images = [](uint16_t index) {
            QPixmap picture(16, 16);
            picture.fill(index == 1 ? QColor(Qt::green) : QColor(Qt::red));
            return QIcon(picture);
        };
        Button->setGeometry(0, 0, 60, 28);
        Button->hide();
        Grid = new TQXGrid(this, "Stavy");
        Grid->ColControls = {QStringLiteral("pStav")};
        Grid->setGeometry(10, 10, 100, 120);
        Grid->setColumnWidth(0, 60);
    }
    TQXButton *Button;
    TQXGrid *Grid;
};

// The data only provides three rows; the texts under test are set with SetCell. Row 2 gets the
// same "1" as row 0, so the two cells differ only in being disabled.
TEST(QXGridButtonTest, ButtonCellsShowThePictureOfTheirNumber)
{
    const std::unique_ptr<TQXDataClassObject> data = StateRows({0, 0, 0});
    SetNextFormData(data.get(), nullptr);
    std::unique_ptr<TButtonGridForm> form(CreateForm<TButtonGridForm>());
    TQXGrid *grid = form->Grid;
    grid->OnEnableCell = [](TQXGrid *, int32_t, int32_t row, eEnableCell &state) {
        // The other rows keep the state they were passed in with.
        if (row == 2)
            state = ecDisabled;
    };
    ASSERT_EQ(grid->rowCount(), 3);
    grid->SetCell(0, 0, QStringLiteral("1"));
    grid->SetCell(0, 1, QStringLiteral("x")); // no number: picture 0
    grid->SetCell(0, 2, QStringLiteral("1"));

    const QImage shot = grid->viewport()->grab().toImage();
    auto icon = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        // Asks the layout function where the picture goes instead of repeating its arithmetic.
        // Adding 8 to the corner of a 16 by 16 picture hits its middle.
        const TQXButtonCellPlace place = ButtonCellPlace(cell.width() - 1, cell.height() - 1, 0,
                                                         QFontMetrics(grid->font()).height(), 16, 16, true);
        return shot.pixelColor(cell.left() + place.IconX + 8, cell.top() + place.IconY + 8);
    };
    EXPECT_EQ(icon(0), QColor(Qt::green));
    EXPECT_EQ(icon(1), QColor(Qt::red));
    EXPECT_NE(icon(2), QColor(Qt::green)) << "a disabled cell shows the picture disabled";
}

// Paints straight into an image, with no grid or data, so single pixels can be compared. The white
// fill differs from the yellow face, so an area left unpainted would be noticed.
TEST(QXGridButtonTest, ButtonCellPushedAndFocused)
{
    TQXForm host;
    const QColor face(Qt::yellow);
    auto paint = [&](uint32_t flags) {
        QImage image(60, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        DrawButtonCell(p, flags, QString(), nullptr, true, face, image.rect(), host);
        return image;
    };
    const QImage plain = paint(0), pushed = paint(dbcPushed), focused = paint(dbcFocused);
    // raised: light at the top left, dark at the bottom right; pushed the other way round
    EXPECT_GT(plain.pixelColor(0, 0).lightness(), plain.pixelColor(59, 23).lightness());
    EXPECT_LT(pushed.pixelColor(0, 0).lightness(), pushed.pixelColor(59, 23).lightness());
    EXPECT_EQ(plain.pixelColor(30, 12), face);
    // the focus rectangle two pixels inside the face
    int marked = 0;
    // Counts the pixels in row 4 that differ from the face. One is enough, so the test does not
    // depend on the pattern of the focus line.
    for (int x = 4; x < 56; ++x)
        marked += focused.pixelColor(x, 4) != face;
    EXPECT_GT(marked, 0);
    // The same row without the focus flag must be plain face colour, otherwise the count above
    // would prove nothing.
    for (int x = 4; x < 56; ++x)
        ASSERT_EQ(plain.pixelColor(x, 4), face) << x;
}

DataItem gGridPartItems[] = {
    {"Plocha", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"Druh", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Material", QX_STRING, 0, 0, 0, true, nullptr},
    {"MaterialC", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Hotovo", QX_BOOL, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_GRIDPART("DC_T_GRIDPART", 1, gGridPartItems);
DataItem gPartListItems[] = {{"Dily", QX_LIST, &DC_T_GRIDPART, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_PARTS("DC_T_PARTS", 1, gPartListItems);

// Expression, two radios on one byte item and a combo box with a number item.
class TKindsGridForm : public TQXForm
{
  public:
    TKindsGridForm()
    {
        resize(470, 130);
        auto *area = new TQXExpEdit(this, "Plocha");
        area->setObjectName(QStringLiteral("pPlocha"));
        // The percent sign is replaced by the result, so the formula 2*3 is labelled "= 6 m2".
        area->ResultText = "= % m2";
        area->setGeometry(0, 0, 150, 22);
        area->SetEditWidth(70);
        area->hide();
        for (int i = 1; i <= 2; ++i) {
            auto *radio = new TQXRadioButtonG(this, "Druh");
            radio->setObjectName(QStringLiteral("pDruh%1").arg(i));
            // The index is the value stored in "Druh" when this radio is checked, 1 or 2. A 0 in
            // the item therefore checks neither.
            radio->Index = i;
            radio->setText(i == 1 ? QStringLiteral("nový") : QStringLiteral("starý"));
            radio->setGeometry(0, 0, 70, 22);
            radio->hide();
        }
        auto *material = new TQXComboBox(this, "Material");
        material->setObjectName(QStringLiteral("pMaterial"));
        // The combo box writes to two items: the chosen text goes to "Material" and the entry's
        // number to this one.
        material->ReferenceInt = "MaterialC";
        material->setGeometry(0, 0, 120, 22);
        material->hide();
        Grid = new TQXGrid(this, "Dily");
        Grid->ColControls = {QStringLiteral("pPlocha"), QStringLiteral("pDruh1"), QStringLiteral("pDruh2"),
                             QStringLiteral("pMaterial")};
        Grid->setGeometry(10, 10, 450, 100);
    }
    TQXGrid *Grid;
};

class QXGridKindsTest : public TGridFixture<TKindsGridForm>
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_GRIDPART);
        TQXDataClass::RegisterDataClass(&DC_T_PARTS);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_PARTS));
        for (int i = 0; i < 2; ++i) {
            auto *row = TQXDataClassObject::CreateDCO(&DC_T_GRIDPART);
            row->SetExpression("Plocha", TQXExpression(i ? "" : "2*3"));
            row->SetByte("Druh", static_cast<uint8_t>(i ? 0 : 1));
            row->SetString("Material", i ? "" : "Beton");
            Data->GetList("Dily")->Insert(row);
        }
        Open();
        // Entries are supplied only when an editor asks for them, and each request is recorded.
        // The counter numbers them from 0, so "Dřevo" gets 2.
        Grid->OnComboDropDown = [this](TQXGrid *, int32_t col, int32_t row, TQXWinControl *editor) {
            DropDowns.emplace_back(col, row);
            auto *combo = dynamic_cast<TQXComboBox *>(editor);
            ASSERT_NE(combo, nullptr);
            int number = 0;
            for (const char *name : {"Beton", "Cihla", "Dřevo"})
                combo->AddItem(FromQString(QString::fromUtf8(name)), static_cast<uint16_t>(number++), 0);
        };
        ASSERT_TRUE(ShowActive(Form.get()));
        gChanges = 0;
    }
    // Takes row before column, like Qt's index and unlike the pairs in Changed and DropDowns.
    void Click(int row, int col)
    {
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          Grid->visualRect(Grid->model()->index(row, col)).center());
        Settle();
    }
    TQXDataObject &Line(uint16_t i) { return *static_cast<TQXDataObject *>(Data->GetList("Dily")->GetItem(i)); }

    std::vector<std::pair<int, int>> DropDowns;
};

// An expression cell keeps formula and label in one text, split by a semicolon. A radio cell is
// "1" only where the item equals its index: 1 on the first line gives "1" and "0", and 0 on the
// second gives "0" twice.
TEST_F(QXGridKindsTest, CellTextsOfTheKinds)
{
    EXPECT_EQ(Cell(0, 0), QStringLiteral("2*3;= 6 m2"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("0"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("Beton")); // shown without any entries
    EXPECT_EQ(Cell(1, 1), QStringLiteral("0"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("0"));
    if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
        Form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/grid-kinds.png"));
}

TEST_F(QXGridKindsTest, ExpressionCellEditedInPlace)
{
    Click(0, 0);
    auto *editor = dynamic_cast<TQXExpEdit *>(Grid->Editor());
    ASSERT_NE(editor, nullptr);
    // The expression control consists of an edit and a result label, and the inner edit carries
    // the path of the cell.
    EXPECT_STREQ(editor->Edit()->Reference.ToCharPtr(), "Dily.#0.Plocha");
    ASSERT_EQ(QApplication::focusWidget(), editor->Edit());
    EXPECT_EQ(editor->Edit()->text(), QStringLiteral("2*3"));
    EXPECT_EQ(editor->ResultLabel()->text(), QStringLiteral("= 6 m2"));

    // A formula that does not evaluate is refused: nothing stored, the cell keeps the editor.
    std::vector<std::string> shown;
    {
        // Takes the message in place of a message box, which would wait for a user. The guard
        // lasts only for this block, so the valid entry below runs without it.
        TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
            shown.emplace_back(text.ToCharPtr());
            return IDOK;
        });
        editor->Edit()->selectAll();
        QTest::keyClicks(editor->Edit(), QStringLiteral("4*"));
        QTest::keyClick(editor->Edit(), Qt::Key_Tab);
        Settle();
    }
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_STREQ(Line(0).GetExpression("Plocha").ToCharPtr(), "2*3");
    // After the refusal the selection stays on the cell and Changed is empty, so the same editor
    // can be used for the next attempt.
    EXPECT_EQ(Grid->CurrentCol(), 0);
    EXPECT_TRUE(Changed.empty());

    editor->Edit()->selectAll();
    // 4*5 evaluates to 20, so this time Tab stores the formula, rewrites the label in the cell and
    // moves to column 1.
    QTest::keyClicks(editor->Edit(), QStringLiteral("4*5"));
    QTest::keyClick(editor->Edit(), Qt::Key_Tab);
    Settle();
    EXPECT_STREQ(Line(0).GetExpression("Plocha").ToCharPtr(), "4*5");
    EXPECT_EQ(Cell(0, 0), QStringLiteral("4*5;= 20 m2"));
    ASSERT_EQ(Changed.size(), 1u);
    EXPECT_EQ(Changed[0], std::make_pair(0, 0));
    EXPECT_GE(gChanges, 1);
    EXPECT_EQ(Grid->CurrentCol(), 1);
}

// Both radio columns show the same byte, so storing through one must also repaint the other.
// Storing 2 from column 2 turns that cell to "1" and its sibling in column 1 to "0".
TEST_F(QXGridKindsTest, RadioCellsStoreTheirIndexOnClickAndKey)
{
    // One click selects the cell and checks it; the other radio of the item follows.
    Click(0, 2);
    ASSERT_NE(dynamic_cast<TQXRadioButtonG *>(Grid->Editor()), nullptr);
    EXPECT_EQ(Line(0).GetByte("Druh"), 2);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("1"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("0"));
    ASSERT_EQ(Changed.size(), 1u);
    EXPECT_EQ(Changed[0], std::make_pair(2, 0));
    EXPECT_EQ(gChanges, 1);

    // Down moves without a store of its own; space checks the radio of the second line.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    Settle();
    ASSERT_EQ(Grid->CurrentRow(), 1);
    ASSERT_EQ(Grid->CurrentCol(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    Settle();
    ASSERT_EQ(Grid->CurrentCol(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(Line(1).GetByte("Druh"), 1);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(Line(0).GetByte("Druh"), 2);
    // Three keys were pressed but only the space stored something; moving with Down and Left added
    // no entry.
    EXPECT_EQ(Changed.size(), 2u);
}

// The same with a check box as the fifth column.
class TCheckGridForm : public TKindsGridForm
{
  public:
    // The base constructor has already created Grid with four columns, so the check box becomes
    // column 4.
    TCheckGridForm()
    {
        auto *done = new TQXCheckBox(this, "Hotovo");
        done->setObjectName(QStringLiteral("pHotovo"));
        done->setGeometry(0, 0, 22, 22);
        done->hide();
        Grid->ColControls.push_back(QStringLiteral("pHotovo"));
    }
};

class QXGridCheckTest : public TGridFixture<TCheckGridForm>
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_GRIDPART);
        TQXDataClass::RegisterDataClass(&DC_T_PARTS);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_PARTS));
        // A single new line is enough; its "Hotovo" is false until the click.
        Data->GetList("Dily")->Insert(TQXDataClassObject::CreateDCO(&DC_T_GRIDPART));
        Open();
        ASSERT_TRUE(ShowActive(Form.get()));
        gChanges = 0;
    }
    TQXDataObject &Line(uint16_t i) { return *static_cast<TQXDataObject *>(Data->GetList("Dily")->GetItem(i)); }
};

// The click selects the cell and toggles it at once, and the space toggles it back. Each counts as
// one store, both in Changed and through the hook.
TEST_F(QXGridCheckTest, CheckCellToggledByClickOrKeyTellsTheGrid)
{
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Grid->visualRect(Grid->model()->index(0, 4)).center());
    Settle();
    ASSERT_NE(dynamic_cast<TQXCheckBox *>(Grid->Editor()), nullptr);
    EXPECT_TRUE(Line(0).GetBool("Hotovo"));
    EXPECT_EQ(Cell(0, 4), QStringLiteral("1"));
    ASSERT_EQ(Changed.size(), 1u);
    EXPECT_EQ(Changed[0], std::make_pair(4, 0));
    EXPECT_EQ(gChanges, 1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    Settle();
    EXPECT_FALSE(Line(0).GetBool("Hotovo"));
    EXPECT_EQ(Cell(0, 4), QStringLiteral("0"));
    EXPECT_EQ(Changed.size(), 2u);
    EXPECT_EQ(gChanges, 2);
}

// Opening the editor requests the entries once, for column 3 of row 0. The key D picks the entry
// by its first letter, and both items are written before the cell is left.
TEST_F(QXGridKindsTest, ComboCellChosenByKeyStoresTextAndNumber)
{
    Click(0, 3);
    auto *combo = dynamic_cast<TQXComboBox *>(Grid->Editor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(DropDowns.size(), 1u);
    EXPECT_EQ(DropDowns[0], std::make_pair(3, 0));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Beton"));
    // Choosing an entry stores at once; a combo cell counts as changed on every store.
    QTest::keyClick(combo, Qt::Key_D);
    Settle();
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("Dřevo"));
    EXPECT_STREQ(Line(0).GetString("Material").ToCharPtr(), "Dřevo"_cz);
    EXPECT_EQ(Line(0).GetByte("MaterialC"), 2);
    EXPECT_EQ(Cell(0, 3), QString::fromUtf8("Dřevo"));
    ASSERT_EQ(Changed.size(), 1u);
    EXPECT_EQ(Changed[0], std::make_pair(3, 0));
    EXPECT_EQ(gChanges, 1);
    QTest::keyClick(combo, Qt::Key_Tab);
    Settle();
    // Tab stores the unchanged entry again, hence the second report. Column 3 is the last one, so
    // the selection goes on to row 1.
    EXPECT_EQ(Changed.size(), 2u);
    EXPECT_EQ(Grid->CurrentRow(), 1);

    // A line whose text is no entry: leaving stores nothing over its item.
    Line(1).SetString("Material", "Sklo");
    // The item was changed directly in the data, so the cell is refilled by hand to show it.
    Grid->FillCell(3, 1);
    ASSERT_TRUE(Grid->NewSelection(3, 1));
    Settle();
    EXPECT_EQ(Cell(1, 3), QStringLiteral("Sklo"));
    // The store succeeds although "Sklo" is not among the entries, and the old text must survive
    // it.
    ASSERT_TRUE(Grid->StoreCell());
    EXPECT_STREQ(Line(1).GetString("Material").ToCharPtr(), "Sklo");
}

} // namespace

// A refill sets again only what changed: the other cells keep their items and tell the view nothing.
TEST_F(QXGridTest, RefillTouchesOnlyTheChangedCell)
{
    // The pointer is remembered to show later that the very same item is still there, not a new
    // one with equal text.
    QTableWidgetItem *kept = Grid->item(0, 2);
    QSignalSpy changes(Grid->model(), &QAbstractItemModel::dataChanged);
    // Changes one value, from 25 to 1234.5, behind the grid's back; GetData then has to find the
    // difference itself.
    static_cast<TQXDataObject *>(List().GetItem(1))->SetDouble("ZP", 1234.5);
    Grid->GetData();
    EXPECT_EQ(Grid->item(0, 2), kept);
    ASSERT_EQ(changes.count(), 1);
    // The first argument of dataChanged is the top left cell of the changed area.
    const QModelIndex changed = changes.at(0).at(0).value<QModelIndex>();
    EXPECT_EQ(changed.row(), 1);
    EXPECT_EQ(changed.column(), 2);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("1 234,50"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("12,50"));
}

DataItem gGridTextItems[] = {
    {"Pocet", QX_WORD, 0, 0, 0, true, nullptr},   {"Kod", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Plocha", QX_DOUBLE, 0, 0, 0, true, nullptr}, {"Jmeno", QX_STRING, 0, 0, 0, true, nullptr},
    {"Hotovo", QX_BOOL, 0, 0, 0, true, nullptr},  {"Priznaky", QX_BYTE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_GRIDTEXTS("DC_T_GRIDTEXTS", 1, gGridTextItems);

// The order in which the controls are created matters, because the test compares them one after
// another with its list of expected texts.
class TTextsForm : public TQXForm
{
  public:
    TTextsForm()
    {
        auto *count = new TQXIntEdit(this, "Pocet");
        count->IntType = itWord;
        // Lets the control treat 65535, the highest word value, as no value and show an empty
        // text.
        count->allowedNaN = true;
        auto *code = new TQXIntEdit(this, "Kod");
        // Pads with zeros to three places, so 7 reads "007".
        code->FixedDigits = 3;
        auto *area = new TQXDoubleEdit(this, "Plocha");
        area->DecimalPlaces = 2;
        // A second control on the same item with another format: 1234567.25 reads "1 234 567,25"
        // above and "1234567,3" here. The text thus depends on the control and not only on the
        // data.
        auto *plain = new TQXDoubleEdit(this, "Plocha");
        plain->DecimalPlaces = 1;
        plain->UseNrSeparator = false;
        new TQXStringEdit(this, "Jmeno");
        new TQXCheckBox(this, "Hotovo");
        auto *bit = new TQXCheckBox(this, "Priznaky");
        bit->IntType = citByte;
        // Bits are counted from 0, so bit 2 has the value 4, which is exactly the byte the test
        // stores.
        bit->BitNr = 2;
    }
};

// The text a grid cell reads without the control's widget is the text the control shows.
TEST(QXGridCellTextTest, CellTextIsWhatTheControlShows)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_GRIDTEXTS);
    std::unique_ptr<TQXDataClassObject> data(TQXDataClassObject::CreateDCO(&DC_T_GRIDTEXTS));
    data->SetWord("Pocet", 65535); // no value
    data->SetByte("Kod", 7);
    data->SetDouble("Plocha", 1234567.25);
    data->SetString("Jmeno", FromQString(QStringLiteral("Příčka")));
    data->SetBool("Hotovo", true);
    data->SetByte("Priznaky", 4);
    SetNextFormData(data.get(), nullptr);
    std::unique_ptr<TTextsForm> form(CreateForm<TTextsForm>());
    const QStringList expected = {QString(),          QStringLiteral("007"), QStringLiteral("1 234 567,25"),
                                  QStringLiteral("1234567,3"), QStringLiteral("Příčka"), QStringLiteral("1"),
                                  QStringLiteral("1")};
    int k = 0;
    // Qt keeps children in the order they were created, which is what lines them up with the
    // expected texts.
    for (QObject *child : form->children()) {
        auto *control = dynamic_cast<TQXWinControl *>(child);
        if (!control)
            continue;
        SCOPED_TRACE(k);
        // Keeps the index within the list if a control is added to the form without an expected
        // text.
        ASSERT_LT(k, expected.size());
        QString text;
        // CellText works from the data and the path alone. ReloadValue then fills the widget from
        // the same data, and the two results must agree.
        ASSERT_TRUE(control->CellText(*data, control->Reference.ToCharPtr(), text));
        control->ReloadValue();
        const auto *box = qobject_cast<QAbstractButton *>(control->Widget());
        // A button shows no text of its own value, so its checked state is translated into the "1"
        // or "0" that a cell uses.
        const QString shown = box ? (box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
                                  : qobject_cast<QLineEdit *>(control->Widget())->text();
        EXPECT_EQ(text, shown);
        EXPECT_EQ(text, expected[k++]);
    }
    // Without this check the loop would also pass if the form had too few controls.
    EXPECT_EQ(k, expected.size());
    // There is no fixture here, so the test itself removes the form before its data and runs the
    // pending deletions.
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
