// "Dohlídka nemovitosti", one building of an inspection protocol (offscreen): estimated or
// computed completion, the element grid's cells, splitting and deleting rows, and closing,
// which sets the protocol's completion and refreshes its window only while that is open.
#include "BankWindowFixture.h"

#include "Cp1250.h"
#include "MBQProtokolySubItem.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXGrid.h"
#include "QXGroupBox.h"
#include "QXList.h"
#include "RPForm.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the window of one building of a protocol and checks the data behind it. The fixture
// builds a protocol with two buildings and gives the first three construction rows. Each test
// opens the window on that building through Open, works its grid, its mode group or its closing,
// and reads the outcome from the building, the rows, the cells or the protocol. Building and the
// rows are borrowed from Protocol, so Protocol must outlive the window.
class BankProtocolBuildingWindowTest : public banktest::BankWindowTest {
protected:
    BankProtocolBuildingWindowTest()
    {
        Protocol.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_YB_PROTOKOLY_ITEM")));
        // The two completions average (40 + 60) / 2 = 50, the value the closing test expects on
        // the protocol.
        for (double done : {40.0, 60.0}) {
            TQXDataObject *b = TQXDataClassObject::CreateDCO(Protocol->GetListClass("Stavby"));
            b->SetDouble("Rozestavěnost"_cz, done);
            Protocol->GetList("Stavby")->Insert(b);
        }
        Building = Stavba(0);
        TQXList *rows = Building->GetList("Konstrukce");
        // Cleared first, so that rows a new building might bring along cannot shift the indexes 0
        // to 2 used by the tests.
        rows->Clear();
        AddRow(0, "Základy"_cz, 50, 100);
        AddRow(1, "Stropy", 49.99, 100);
        AddRow(2, "Bleskosvod", 0, 100);
    }
    // The body runs before the members are destroyed, so the window goes while Protocol still
    // exists; a window already gone reads as null here, and deleting null does nothing.
    ~BankProtocolBuildingWindowTest() override { delete Window.data(); }

    TQXDataObject *Stavba(uint16_t i) { return dynamic_cast<TQXDataObject *>(Protocol->GetList("Stavby")->GetItem(i)); }
    // Looked up anew on each call: after a split or a delete it gives whatever row now stands at
    // that index.
    TQXDataObject *Row(uint16_t i) { return dynamic_cast<TQXDataObject *>(Building->GetList("Konstrukce")->GetItem(i)); }
    void AddRow(uint8_t element, const char *name, double share, double done)
    {
        TQXDataObject *r = TQXDataClassObject::CreateDCO(Building->GetListClass("Konstrukce"));
        r->SetByte("Konstrukce", element);
        r->SetString("Název"_cz, name);
        r->SetDouble("Podíl"_cz, share);
        // The share goes into both fields, so a row starts with the two equal.
        r->SetDouble("UP", share);
        r->SetDouble("Rozestavěnost"_cz, done);
        Building->GetList("Konstrukce")->Insert(r);
    }
    TFBQProtokolySubItem *Open(uint8_t type, TQXGrid *sheet = nullptr, TQXForm *protocolWindow = nullptr)
    {
        // The mode is written before the window is created, which takes its first state from the
        // building: 0 is computed, 1 estimated.
        Building->SetByte("Rozestavěnost typ"_cz, type);
        Window = OpenBQBuildingWindow(Building, sheet, Protocol.get(), protocolWindow);
        QCoreApplication::processEvents();
        return Window.data();
    }
    std::string Cell(int col, int row) const
    {
        // The table wants the row first, Cell the column first. A missing item reads as "", the
        // same as an empty cell.
        QTableWidgetItem *item = Window->VSGrid1->item(row, col);
        return item ? item->text().toStdString() : std::string();
    }

    std::unique_ptr<TQXDataObject> Protocol;
    TQXDataObject *Building = nullptr;
    QPointer<TFBQProtokolySubItem> Window;
};

TEST_F(BankProtocolBuildingWindowTest, EstimatedOrComputed)
{
    Building->SetDouble("Rozestavěnost"_cz, 40);
    TFBQProtokolySubItem *w = Open(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Dohlídka nemovitosti"));
    EXPECT_EQ(w->CompletionCaption->text(), QString::fromUtf8("Odhadnutá rozestavěnost:"));
    EXPECT_TRUE(w->QXDoubleEdit4->isEnabled());
    // Opening as estimated must not compute: the rows are all complete, yet the entered 40 stays.
    EXPECT_EQ(Building->GetDouble("Rozestavěnost"_cz), 40);
    banktest::Shot(w, "protocol-building");

    // computed: every element complete gives exactly 100 though the shares add up to 99.99
    w->QXGroupBox9->SelectChange(0);
    EXPECT_EQ(Building->GetByte("Rozestavěnost typ"_cz), 0);
    // The comparison is exact, so a plain sum of 50 + 49.99 would fail here.
    EXPECT_EQ(Building->GetDouble("Rozestavěnost"_cz), 100.0);
    EXPECT_EQ(w->QXDoubleEdit4->text(), QStringLiteral("100,00"));
    EXPECT_FALSE(w->QXDoubleEdit4->isEnabled());
    EXPECT_EQ(w->CompletionCaption->text(), QString::fromUtf8("Vypočtená rozestavěnost:"));

    // back to estimated: unlocked, the value stays
    w->QXGroupBox9->SelectChange(1);
    EXPECT_TRUE(w->QXDoubleEdit4->isEnabled());
    EXPECT_EQ(Building->GetDouble("Rozestavěnost"_cz), 100.0);
}

TEST_F(BankProtocolBuildingWindowTest, GridCellsAndACompletionTyped)
{
    TFBQProtokolySubItem *w = Open(0);
    ASSERT_TRUE(w);
    TQXGrid *grid = w->VSGrid1;
    ASSERT_EQ(grid->columnCount(), 12);
    ASSERT_GE(grid->rowCount(), 3);
    // Column 1 is the name, 2 the share, 5 the row's part of its element (Podil100), 9 the
    // completion. The part shows 100 although AddRow never sets it.
    EXPECT_EQ(Cell(1, 0), "Základy");
    EXPECT_EQ(Cell(2, 0), "50,00");
    EXPECT_EQ(Cell(3, 0), "%");
    EXPECT_EQ(Cell(5, 0), "100");
    EXPECT_EQ(Cell(9, 1), "100,00");
    // a row without a share: its name and the first two "%" only, the cursor passes over it
    EXPECT_EQ(Cell(1, 2), "Bleskosvod");
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_EQ(Cell(3, 2), "%");
    EXPECT_EQ(Cell(5, 2), "");
    EXPECT_EQ(Cell(6, 2), "%");
    EXPECT_EQ(Cell(8, 2), "");
    EXPECT_EQ(Cell(9, 2), "");
    EXPECT_EQ(grid->Model().AllowedCell(9, 2), ecDisabled);
    EXPECT_EQ(grid->Model().AllowedCell(9, 0), ecEnabled);
    EXPECT_EQ(grid->Model().AllowedCell(2, 0), ecDisabled);

    // a completion changed in the grid recomputes the building's
    Row(0)->SetDouble("Rozestavěnost"_cz, 50);
    grid->OnDataChanged(grid, 9, 0);
    // 50 × 50 % + 49.99 × 100 % = 74.99; the row without a share adds nothing.
    EXPECT_NEAR(Building->GetDouble("Rozestavěnost"_cz), 25 + 49.99, 1e-9);
    EXPECT_EQ(w->QXDoubleEdit4->text(), QStringLiteral("74,99"));
}

TEST_F(BankProtocolBuildingWindowTest, SplitAndDelete)
{
    TFBQProtokolySubItem *w = Open(0);
    ASSERT_TRUE(w);
    TQXGrid *grid = w->VSGrid1;
    TQXList *rows = Building->GetList("Konstrukce");
    // Column 11 holds the split button. The part of 100 becomes 50 and 50, and the new row stands
    // right below its source with the next Index.
    grid->OnButtonClicked(grid, 11, 0);
    ASSERT_EQ(rows->GetSize(), 4);
    EXPECT_EQ(Row(0)->GetByte("Podil100"), 50);
    EXPECT_EQ(Row(1)->GetByte("Podil100"), 50);
    EXPECT_EQ(Row(1)->GetByte("Index"), 1);
    EXPECT_EQ(Cell(5, 0), "50");
    EXPECT_EQ(Cell(5, 1), "50");
    EXPECT_EQ(Cell(1, 1), "Základy");

    // the only row of an element stays
    EXPECT_FALSE(grid->DeleteLine(2));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Chyba!!: Poslední položku dané konstrukce nelze odstranit.");
    EXPECT_EQ(rows->GetSize(), 4);

    // one of two: its part goes back to the other
    EXPECT_TRUE(grid->DeleteLine(0));
    ASSERT_EQ(rows->GetSize(), 3);
    EXPECT_EQ(Row(0)->GetByte("Podil100"), 100);
    EXPECT_EQ(Row(0)->GetByte("Index"), 0);
    EXPECT_EQ(Cell(5, 0), "100");
}

TEST_F(BankProtocolBuildingWindowTest, ClosingSetsTheAverageAndRefreshesTheProtocolWindow)
{
    SetNextFormData(Protocol.get(), nullptr);
    auto *protocolWindow = CreateForm<TQXForm>();
    auto *sheet = new TQXGrid(protocolWindow, "Stavby");
    auto *completion = new TQXDoubleEdit(protocolWindow, "Rozestavěnost"_cz);
    completion->DecimalPlaces = 2;
    // No average of the buildings can be -1, so 50 at the end proves that closing ran the handler.
    double changedTo = -1;
    completion->OnChangeData = [&changedTo](TQXDoubleEdit *, double value, bool) { changedTo = value; };
    completion->GetData();
    Stavba(0)->SetDouble("Rozestavěnost"_cz, 40);
    TFBQProtokolySubItem *w = Open(1, sheet, protocolWindow);
    ASSERT_TRUE(w);
    w->CloseWindow();
    QCoreApplication::processEvents();
    // Opened as estimated, the first building keeps its 40. Computed from its complete rows it
    // would be 100, and the average (100 + 60) / 2 = 80.
    EXPECT_EQ(Protocol->GetDouble("Rozestavěnost"_cz), 50);
    EXPECT_EQ(completion->text(), QStringLiteral("50,00"));
    EXPECT_EQ(changedTo, 50);

    // the window goes with its protocol window and touches neither it nor the protocol
    Protocol->SetDouble("Rozestavěnost"_cz, 7);
    w = Open(1, sheet, protocolWindow);
    delete protocolWindow;
    // Carries out pending deleteLater calls now, before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Window.isNull());
    EXPECT_EQ(Protocol->GetDouble("Rozestavěnost"_cz), 7);

    // without a protocol window the protocol's average is still set
    w = Open(1);
    w->CloseWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(Protocol->GetDouble("Rozestavěnost"_cz), 50);
}

}  // namespace
