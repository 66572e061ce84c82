// The owner-drawn list box: rows with their data values and user pointers, the selection
// keys and leaving, Enter and Escape in a dialog, drops of rows and the drawing of the three
// row kinds.
#include "ControlsTestSupport.h"

#include "QXImageList.h"
#include "QXListBox.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Drives a live TQXListBox on a shown form and checks its rows, selection, keys, drops and
// painting through its own calls. The box stands between two string edits set as its upper and
// lower neighbours, so the arrow tests can see the focus leave either way. The fixture builds a
// new form for each of its tests, AddRows fills the box, and the form is destroyed before the
// postponed deletes are flushed. The Escape test builds its own windows instead, because it needs
// a parent that is not a library form.
class TBoxForm : public TQXForm
{
  public:
    TBoxForm()
    {
        resize(300, 260);
        Above = new TQXStringEdit(this);
        Above->setGeometry(10, 5, 200, 22);
        Box = new TQXListBox(this);
        Box->setGeometry(10, 35, 200, 150);
        Below = new TQXStringEdit(this);
        Below->setGeometry(10, 220, 200, 22);
        Box->aaUp = Above;
        Box->aaDown = Below;
    }
    TQXListBox *Box;
    TQXStringEdit *Above, *Below; // library neighbours, as the navigation moves between
};

class QXListBoxTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Must come before CreateForm, which builds the form; there is no data object here, as the
        // rows are added by hand.
        SetNextFormData(nullptr, nullptr);
        Form.reset(CreateForm<TBoxForm>());
        Box = Form->Box;
        // The key and focus checks need an active window. A failed assertion in SetUp makes the
        // framework skip the test body.
        ASSERT_TRUE(ShowActive(Form.get()));
    }
    void TearDown() override
    {
        Form.reset();
        // No event loop runs between tests, so objects waiting in deleteLater would otherwise live
        // on into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void AddRows(int count)
    {
        // Each row's data equals its starting index, so after a swap or a copy GetItemData still
        // tells where the row came from.
        for (int i = 0; i < count; ++i)
            Box->AddItem(ToCp1250(QStringLiteral("Řádek %1").arg(i)), static_cast<uint16_t>(i), 0);
    }
    static TQXString ToCp1250(const QString &text) { return FromQString(text); }

    std::unique_ptr<TBoxForm> Form;
    TQXListBox *Box = nullptr;
};

TEST_F(QXListBoxTest, RowsDataAndPointersThroughTheWidget)
{
    EXPECT_EQ(Box->Tag, uint32_t(QXTAG_LISTBOX));
    // The second argument fills the low 16 bits and the third the high 16: 5 and 0x0203 give
    // 0x02030005. The return value is the index of the new row.
    EXPECT_EQ(Box->AddItem("obr", 5, 0x0203), 0);
    EXPECT_EQ(Box->GetItemData(0), 0x02030005);
    // The four-argument form takes the two high bytes separately: 3 goes to bits 16-23 and 0 to
    // the top byte, giving 0x00030001.
    EXPECT_EQ(Box->AddItem("b", 1, 3, 0), 1);
    EXPECT_EQ(Box->GetItemData(1), 0x00030001);
    EXPECT_EQ(Box->AddString("c"), 2);
    EXPECT_EQ(Box->GetItemData(2), 0);
    EXPECT_EQ(Box->model()->rowCount(), 3);
    // Row 3 is one past the end: reading gives -1 for the data and changing is refused, with no
    // row added.
    EXPECT_EQ(Box->GetItemData(3), -1);
    EXPECT_TRUE(Box->GetItemText(3).IsEmpty());
    EXPECT_FALSE(Box->ChangeItemData(3, 1));
    // Data of -1 means keep what is stored, so the text becomes "d" while the data stays 0.
    EXPECT_TRUE(Box->ChangeItem(2, "d", -1));
    EXPECT_STREQ(Box->GetItemText(2).ToCharPtr(), "d");
    EXPECT_EQ(Box->GetItemData(2), 0);

    EXPECT_EQ(Box->GetCurSel(), -1);
    EXPECT_FALSE(Box->SetCurSel(-1));
    EXPECT_TRUE(Box->SetCurSel(1));
    EXPECT_STREQ(Box->GetCurSelText().ToCharPtr(), "b");
    EXPECT_EQ(Box->GetCurSelData(), 0x00030001);

    int cleared = 0;
    Box->OnClear = [&](TQXListBox *) { ++cleared; };
    Box->SetUserData(0, &cleared);
    Box->Clear();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(Box->GetCount(), 0);
    EXPECT_EQ(Box->GetUserData(0), nullptr);
}

TEST_F(QXListBoxTest, SortedRowsFollowCzechOrder)
{
    // The texts arrive out of order, so plain appending would fail the check. So would comparing
    // bytes, which puts the capitals of Hala and Chlév before the small letters.
    Box->Sorted = true;
    for (const char *text : {"Chlév", "cihelna", "Hala", "Čerpadlo", "dům"})
        Box->AddString(FromQString(QString::fromUtf8(text)));
    std::vector<QString> texts;
    for (int i = 0; i < Box->GetCount(); ++i)
        texts.push_back(ToQString(Box->GetItemText(i)));
    // Czech: c < č < d < h < ch.
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("cihelna"), QStringLiteral("Čerpadlo"), QStringLiteral("dům"),
                                           QStringLiteral("Hala"), QStringLiteral("Chlév")}));
}

TEST_F(QXListBoxTest, ArrowsSelectAndLeave)
{
    AddRows(3);
    int selects = 0;
    Box->OnSelect = [&](TQXWinControl *) { ++selects; };
    Box->setFocus();
    ASSERT_TRUE(Box->hasFocus());
    // Coming from above with nothing selected: the first row.
    EXPECT_EQ(Box->GetCurSel(), 0);
    Box->SetCurSel(2);
    // Drops the calls made by the focus and by SetCurSel, so that only the Up key is counted
    // below.
    selects = 0;
    QTest::keyClick(Box, Qt::Key_Up);
    EXPECT_EQ(Box->GetCurSel(), 1);
    // A single step from row 2 to row 1 raises OnSelect twice, so a handler must bear repeated
    // calls.
    EXPECT_EQ(selects, 2);
    QTest::keyClick(Box, Qt::Key_Left);
    EXPECT_EQ(Box->GetCurSel(), 1);
    Box->SetCurSel(2);
    // Row 2 is the last of three, so Down clears the selection and passes the focus to aaDown.
    QTest::keyClick(Box, Qt::Key_Down);
    EXPECT_EQ(Box->GetCurSel(), -1);
    EXPECT_TRUE(Form->Below->hasFocus());

    // Back from below: the last row; then Up from row 0 leaves upward.
    Box->setFocus();
    EXPECT_EQ(Box->GetCurSel(), 2);
    Box->SetCurSel(0);
    QTest::keyClick(Box, Qt::Key_Up);
    EXPECT_EQ(Box->GetCurSel(), -1);
    EXPECT_TRUE(Form->Above->hasFocus());
}

TEST_F(QXListBoxTest, EnterHandlersAndDialogKeys)
{
    AddRows(2);
    Box->setFocus();
    Box->SetCurSel(1);
    std::vector<int32_t> selected;
    int enters = 0;
    Box->OnEnterDown = [&](TQXListBox *) { ++enters; };
    QTest::keyClick(Box, Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    // Once OnSelected is set it takes Enter over: the count of OnEnterDown stays at 1 and the row
    // number is reported instead.
    Box->OnSelected = [&](TQXListBox *, int32_t row) { selected.push_back(row); };
    QTest::keyClick(Box, Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(selected, (std::vector<int32_t>{1}));
    // visualRect answers in viewport coordinates, so the double click has to go to the viewport
    // and not to the box. It reports row 0 although row 1 was selected.
    QTest::mouseDClick(Box->viewport(), Qt::LeftButton, Qt::NoModifier, Box->visualRect(Box->model()->index(0, 0)).center());
    EXPECT_EQ(selected, (std::vector<int32_t>{1, 0}));

    // Ctrl+Enter closes the dialog with its sign of confirmation.
    bool closed = false;
    Form->OnClose = [&](TQXForm *, TCloseAction &) { closed = true; };
    QTest::keyClick(Box, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(closed);
    EXPECT_EQ(Form->property("Tag").toInt(), 1);
}

// Escape on a list box outside a library form: a plain dialog is cancelled with no row picked;
// elsewhere the key still picks the row, as Enter does.
TEST(QXListBoxEscapeTest, EscapeCancelsADialogAndPicksNothing)
{
    struct TCase {
        const char *Home;
        bool Dialog;
        std::vector<int32_t> Picked;
    };
    for (const TCase &c : {TCase{"plain dialog", true, {}}, TCase{"plain widget", false, {1}}}) {
        std::unique_ptr<QWidget> home(c.Dialog ? new QDialog : new QWidget);
        // The parent owns the box, so it is deleted together with home at the end of each pass.
        auto *box = new TQXListBox(home.get());
        box->AddItem(TQXString("a"), 0, 0);
        box->AddItem(TQXString("b"), 1, 0);
        std::vector<int32_t> picked;
        box->OnSelected = [&](TQXListBox *, int32_t row) { picked.push_back(row); };
        home->show();
        box->setFocus();
        box->SetCurSel(1);
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(picked, c.Picked) << c.Home;
        if (auto *dialog = qobject_cast<QDialog *>(home.get())) {
            // A new QDialog already has the result Rejected, so it is the hidden window that shows
            // Escape closed it.
            EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.Home;
            EXPECT_FALSE(dialog->isVisible()) << c.Home;
        }
    }
}

TEST_F(QXListBoxTest, DropsSwapOrCopyRowsAndPointersStay)
{
    AddRows(3);
    int p0 = 0, p2 = 0;
    Box->SetUserData(0, &p0);
    Box->SetUserData(2, &p2);
    Box->SetCurSel(0);
    // Without copying, the selected row 0 and row 2 trade text and data, so the data reads 2, 1,
    // 0. The selection follows the dragged row to 2, while the user pointers stay at their row
    // numbers.
    Box->DropRows(2, false);
    EXPECT_STREQ(Box->GetItemText(0).ToCharPtr(), FromQString(QStringLiteral("Řádek 2")).ToCharPtr());
    EXPECT_EQ(Box->GetItemData(2), 0);
    EXPECT_EQ(Box->GetItemData(0), 2);
    EXPECT_EQ(Box->GetUserData(0), &p0);
    EXPECT_EQ(Box->GetUserData(2), &p2);
    EXPECT_EQ(Box->GetCurSel(), 2);

    // With copying, the selected row 2 (data 0) is inserted at row 1 and the copy becomes
    // selected. The pointers do not shift with the insertion: &p2 remains at row 2.
    Box->DropRows(1, true);
    EXPECT_EQ(Box->GetCount(), 4);
    EXPECT_EQ(Box->GetItemData(1), 0);
    EXPECT_EQ(Box->GetCurSel(), 1);
    // Row 9 does not exist, so nothing is copied.
    Box->DropRows(9, true);
    EXPECT_EQ(Box->GetCount(), 4);

    // Deleting does shift the pointers, unlike copying: &p0 goes with row 0 and &p2 moves from row
    // 2 to row 1.
    Box->DeleteItem(0);
    EXPECT_EQ(Box->GetUserData(0), nullptr);
    EXPECT_EQ(Box->GetUserData(1), &p2);
}

TEST_F(QXListBoxTest, RowHeightsAutoHeightAndPositions)
{
    Box->AutoHeight = true;
    AddRows(4);
    EXPECT_EQ(Box->RowHeight(), 18);
    EXPECT_EQ(Box->viewport()->height(), 4 * 18);
    // Rows are 18 pixels high, so y = 17 is the last pixel of row 0 and y = 18 the first of row 1.
    EXPECT_EQ(Box->ItemAtPos(0, 17), 0);
    EXPECT_EQ(Box->ItemAtPos(0, 18), 1);
    // Below the rows the two lookups differ: ItemAtPos gives the row count, 4, while
    // ItemUnderPoint gives -1 for no row.
    EXPECT_EQ(Box->ItemAtPos(0, 500), 4);
    EXPECT_EQ(Box->ItemUnderPoint(5, 20), 1);
    EXPECT_EQ(Box->ItemUnderPoint(5, 500), -1);

    TQXImageList images(Form.get(), 20, 24);
    Box->SetImages(&images);
    Box->SetType(TQXListBox::tImageList);
    EXPECT_EQ(Box->RowHeight(), 24);
    Box->SetType(TQXListBox::tStrings);
    // Plain text rows follow the font, so the expected height is computed from the font in use.
    EXPECT_EQ(Box->RowHeight(), QFontMetrics(Box->font()).height() + 2);
}

TEST_F(QXListBoxTest, AddsIconsOfTheProgramResourcesByNumber)
{
    Box->resize(220, 120);
    // The uint16_t type picks the overload that takes a resource number, not the one that takes a
    // QIcon.
    EXPECT_EQ(Box->AddIcon("Sedmá"_cz, uint16_t(7)), 0);
    EXPECT_EQ(Box->AddIcon("Bez zdroje", uint16_t(8)), 1) << "a number without a resource adds the text";
    // RowIcon is asked with the data word of the row, not with its index.
    EXPECT_FALSE(Box->RowIcon(static_cast<uint32_t>(Box->GetItemData(0))).isNull());
    const QImage shot = Box->grab().toImage();
    // grab includes the frame of the box, so a viewport point must be mapped to box coordinates
    // before its pixel is read.
    EXPECT_EQ(shot.pixelColor(Box->viewport()->mapTo(Box, QPoint(8, 9))), QColor(Qt::green));
    EXPECT_NE(shot.pixelColor(Box->viewport()->mapTo(Box, QPoint(8, Box->RowHeight() + 9))), QColor(Qt::green));
    EXPECT_EQ(Box->GetItemText(1), TQXString("Bez zdroje"));
}

TEST_F(QXListBoxTest, DrawsIconsAndImagesOfTheRows)
{
    Box->resize(220, 120);
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(16, 16, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    Box->AddIcon("Ikona", QIcon(QPixmap::fromImage(red)));
    Box->AddString("Bez ikony");
    QImage shot = Box->grab().toImage();
    const QPoint first = Box->viewport()->mapTo(Box, QPoint(8, 9));
    EXPECT_EQ(shot.pixelColor(first), QColor(Qt::red));

    TQXImageList images(Form.get());
    images.Add(red);
    images.Add(blue);
    Box->SetImages(&images);
    Box->SetType(TQXListBox::tImageList);
    Box->Clear();
    // The image indexes run against the row order: row 0 uses image 1 (blue) and row 1 image 0
    // (red). Colours taken by row number would come out swapped.
    Box->AddItem("Modrá"_cz, 0, 1, 0);
    Box->AddItem("Červená, druhé písmo"_cz, 0, 0, 1);
    QFont bold = Box->font();
    bold.setBold(true);
    Box->SetFont2(bold);
    shot = Box->grab().toImage();
    EXPECT_EQ(shot.pixelColor(Box->viewport()->mapTo(Box, QPoint(8, 9))), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(Box->viewport()->mapTo(Box, QPoint(8, 16 + 9))), QColor(Qt::red));
    // The picture is written only when the variable is set, and a failed save does not fail the
    // test.
    if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
        Form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/listbox.png"));
}

} // namespace
