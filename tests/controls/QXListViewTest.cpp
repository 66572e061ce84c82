// The data-bound list view on a form: rows from the list with the new-line row, Insert
// copies the focused element below it, Delete removes it, Enter on the new-line row adds an
// element and opens it.
#include "ControlsTestSupport.h"

#include "QXDataClass.h"
#include "QXList.h"
#include "QXListView.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Shows a TQXListView bound to a list of three owners, works it with keys, and checks the list and
// the row numbers together. The tables below describe an owners object whose one item is a list of
// owner elements. SetUp registers both classes, fills the object and hands it over before the form
// is created, so the view finds its list by the item name. Each row's value is the index of its
// element, and the new-line row has -1. The colour test uses a view with no form or data.
DataItem gOwnerItems[] = {
    {"Jmeno", QX_STRING, 0, 0, 0, true, nullptr},
    {"Podil", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_OWNER("DC_T_OWNER", 1, gOwnerItems);
// The list item points to its element class, so DC_T_OWNER is defined first.
DataItem gOwnersItems[] = {{"Vlastnici", QX_LIST, &DC_T_OWNER, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_OWNERS("DC_T_OWNERS", 1, gOwnersItems);

class TListForm : public TQXForm
{
  public:
    TListForm()
    {
        resize(360, 200);
        View = new TQXListView(this, "Vlastnici");
        View->setGeometry(10, 10, 300, 120);
        View->setHeaderLabels({QStringLiteral("Vlastník"), QStringLiteral("Podíl")});
        View->setColumnWidth(0, 180);
        // Column i shows the item named at position i, so this order must match the header labels.
        View->ColumnReferences = {"Jmeno", "Podil"};
        // Adds the new-line row, which is why three elements give four rows.
        View->EnableAdding = true;
        View->LastLineText = "Nový vlastník..."_cz;
    }
    TQXListView *View;
};

class QXListViewTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_OWNER);
        TQXDataClass::RegisterDataClass(&DC_T_OWNERS);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_OWNERS));
        const char *names[] = {"Novák Jan", "Nováková Marie", "Černý Petr"};
        for (int i = 0; i < 3; ++i) {
            auto *owner = TQXDataClassObject::CreateDCO(&DC_T_OWNER);
            owner->SetString("Jmeno", FromQString(QString::fromUtf8(names[i])));
            owner->SetDouble("Podil", i == 2 ? 0.5 : 0.25);
            // Insert without an index appends, so the rows keep the order of names.
            Data->GetList("Vlastnici")->Insert(owner);
        }
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TListForm>());
        View = Form->View;
        ASSERT_TRUE(ShowActive(Form.get()));
    }
    void TearDown() override
    {
        Form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TQXList &List() { return *Data->GetList("Vlastnici"); }
    std::vector<int32_t> Values()
    {
        std::vector<int32_t> values;
        for (int i = 0; i < View->topLevelItemCount(); ++i)
            values.push_back(View->RowValue(i));
        return values;
    }

    // Declared before Form because members are destroyed in reverse order, so the data outlives
    // the view that shows it.
    std::unique_ptr<TQXDataClassObject> Data;
    std::unique_ptr<TListForm> Form;
    TQXListView *View = nullptr;
};

TEST_F(QXListViewTest, RowsInsertDeleteAndNewLine)
{
    ASSERT_EQ(View->topLevelItemCount(), 4);
    EXPECT_EQ(View->topLevelItem(2)->text(0), QStringLiteral("Černý Petr"));
    EXPECT_EQ(View->topLevelItem(2)->text(1), QStringLiteral("0,50"));
    EXPECT_EQ(Values(), (std::vector<int32_t>{0, 1, 2, -1}));
    if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
        Form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/listview.png"));

    View->setFocus();
    View->setCurrentItem(View->topLevelItem(0));
    QTest::keyClick(View, Qt::Key_Insert);
    ASSERT_EQ(List().GetSize(), 4);
    EXPECT_EQ(Values(), (std::vector<int32_t>{0, 1, 2, 3, -1}));
    EXPECT_EQ(View->topLevelItem(1)->text(0), QStringLiteral("Novák Jan"));

    // After the Insert key the list is Novák, Novák, Nováková, Černý. Deleting row 2 removes
    // Nováková, which brings Černý back to row 2 and renumbers the rows.
    View->setCurrentItem(View->topLevelItem(2));
    QTest::keyClick(View, Qt::Key_Delete);
    ASSERT_EQ(List().GetSize(), 3);
    EXPECT_EQ(Values(), (std::vector<int32_t>{0, 1, 2, -1}));
    EXPECT_EQ(View->topLevelItem(2)->text(0), QStringLiteral("Černý Petr"));

    std::vector<TQXDataObject *> opened;
    View->OnCreateInterface = [&](TQXListView *, TQXList *, TQXDataObject *element) { opened.push_back(element); };
    // With three elements again, row 3 is the new-line row. Enter there appends an element and
    // passes it to OnCreateInterface.
    View->setCurrentItem(View->topLevelItem(3));
    QTest::keyClick(View, Qt::Key_Return);
    ASSERT_EQ(List().GetSize(), 4);
    ASSERT_EQ(opened.size(), 1u);
    // The handler receives the very element stored in the list, not a copy.
    EXPECT_EQ(opened[0], List().GetItem(3));
    EXPECT_EQ(Values(), (std::vector<int32_t>{0, 1, 2, 3, -1}));
}

// The rows stand on the list colour of the configuration, as every list of the library does.
TEST(QXListViewColourTest, BackgroundIsTheConfiguredListColour)
{
    const TColor saved = Globals->ListColor;
    Globals->ListColor = 0x00D0F0FF; // a light yellow as 0x00BBGGRR
    TQXListView view(nullptr, "");
    view.resize(200, 120);
    const QImage shot = view.viewport()->grab().toImage();
    // The setting is shared by the whole program, so it is restored before the check and later
    // tests see the old colour.
    Globals->ListColor = saved;
    // The sample is taken 5 pixels above the bottom of a view without rows, so it shows bare
    // background. The value 0x00D0F0FF means red 0xFF, green 0xF0 and blue 0xD0.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 5), ToQColor(0x00D0F0FF));
}

} // namespace
