// The cell table: cells at design places in a parent, kept in the window's members; rows of cells
// where each cell lands where its row and kind put it, a row of its own is one widget or panel,
// each cell reports what it made, and a lookup of a name the table does not hold fails loudly.
#include "CellTable.h"

#include "Cp1250.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDefs.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXGroupBox.h"
#include "QXImage.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXStringEdit.h"

#include <QLabel>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using K = TCellKind;

// The label of the text under parent, null when there is none.
QLabel *LabelOf(QWidget *parent, const char *cp1250)
{
    for (QLabel *l : parent->findChildren<QLabel *>())
        if (l->text() == ToQString(cp1250))
            return l;
    return nullptr;
}

// A window whose members its cells fill.
struct TTitleWindow : QWidget {
    QLabel *Caption = nullptr;
    TQXStringEdit *Name = nullptr;
    TQXDoubleEdit *Price = nullptr;
    TQXCheckBox *Garage = nullptr;
    TQXButton *Take = nullptr;
    TQXImage *Photo = nullptr;
    TQXRichText *Note = nullptr;
    TQXGroupBox *Purpose = nullptr;
    TQXGroupBoxEx *Kind = nullptr;
};

const SelItem kAnswerKinds[] = {{1, "dům", nullptr, -1}, {2, "byt", nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};

}  // namespace

TEST(CellTableTest, CellsAtDesignPlacesLandThereAndFillTheWindowsMembers)
{
    using W = TTitleWindow;
    TTitleWindow window;
    QWidget group(&window);
    BuildCells(&window, &group,
               {CellLabel("Název:"_cz, 8, 10, 90, Keep<&W::Caption>),
                CellString("NameEdit", "Nazev", 100, 10, 200, Keep<&W::Name>),
                CellDouble("PriceEdit", "Cena", 100, 34, 120, 0, Keep<&W::Price>),
                CellBit("GarageBox", "Prislusenstvi", citWord, 3, "garáž"_cz, 8, 58, 100, Keep<&W::Garage>),
                CellButton("TakeButton", "Převzít"_cz, 300, 58, 80, 26, Keep<&W::Take>),
                CellImage("Photo1", "Foto 1", 8, 90, 300, 200, Keep<&W::Photo>),
                CellText("Popis", 320, 90, 200, 60, Keep<&W::Note>),
                {.Kind = TCellKind::Radios, .Name = "PurposeGroup", .Item = "Ucel", .X = 320, .Width = 220,
                 .Height = 24, .Y = 160, .Radios = {{"Buy", "koupě"_cz, 1, 4, 2, 100}, {nullptr, "jiné"_cz, 2, 110, 2}},
                 .Keep = Keep<&W::Purpose>},
                {.Kind = TCellKind::Answers, .Name = "KindGroup", .Item = "Druh", .Text = "Druh:", .X = 8, .Width = 150,
                 .Height = 100, .Y = 300, .Answers = kAnswerKinds, .Keep = Keep<&W::Kind>}});

    // every kept member is the cell made, in the group, at its design place; a caption 2 lower
    struct Case {
        const char *What;
        QWidget *Member;
        QRect Geometry;
    };
    const Case cases[] = {
        {"caption", window.Caption, {8, 12, 90, 18}},   {"string", window.Name, {100, 10, 200, 20}},
        {"double", window.Price, {100, 34, 120, 20}},   {"bit", window.Garage, {8, 58, 100, 20}},
        {"button", window.Take, {300, 58, 80, 26}},     {"image", window.Photo, {8, 90, 300, 200}},
        {"rich text", window.Note, {320, 90, 200, 60}}, {"radios", window.Purpose, {320, 160, 220, 24}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_NE(c.Member, nullptr);
        EXPECT_EQ(c.Member->parentWidget(), &group);
        EXPECT_EQ(c.Member->geometry(), c.Geometry);
    }

    // built in table order, which is the tab order
    const QList<QWidget *> order = group.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(order.size(), 9);
    EXPECT_EQ(order.front(), window.Caption);
    EXPECT_EQ(order.back(), window.Kind);
    EXPECT_EQ(order.indexOf(window.Name) + 1, order.indexOf(window.Price));

    EXPECT_EQ(window.Name->objectName(), QStringLiteral("NameEdit"));
    EXPECT_EQ(window.Note->objectName(), QString());  // a cell with no name keeps none
    EXPECT_EQ(window.Price->Reference, TQXString("Cena"));
    EXPECT_EQ(window.Price->DecimalPlaces, 0);
    EXPECT_EQ(window.Garage->IntType, citWord);
    EXPECT_EQ(window.Garage->BitNr, 3);
    EXPECT_EQ(window.Take->text(), ToQString("Převzít"_cz));
    EXPECT_EQ(window.Photo->Reference, TQXString("Foto 1"));

    // an untitled radio group is borderless and holds its buttons at their places
    EXPECT_TRUE(window.Purpose->HideBorder());
    const auto radios = window.Purpose->findChildren<TQXRadioButton *>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(radios[0]->objectName(), QStringLiteral("Buy"));
    EXPECT_EQ(radios[0]->Index, 1);
    EXPECT_EQ(radios[0]->geometry(), QRect(4, 2, 100, 20));
    EXPECT_EQ(radios[1]->text(), ToQString("jiné"_cz));
    EXPECT_EQ(radios[1]->geometry(), QRect(110, 2, 120, 20));
    // an answers group is titled and has a button per answer; its height follows them
    ASSERT_NE(window.Kind, nullptr);
    EXPECT_EQ(window.Kind->pos(), QPoint(8, 300));
    EXPECT_EQ(window.Kind->width(), 150);
    EXPECT_EQ(window.Kind->title(), QStringLiteral("Druh:"));
    EXPECT_EQ(window.Kind->findChildren<QRadioButton *>().size(), 2);
}

TEST(CellTableTest, CellsLandWhereTheirRowAndKindPutThem)
{
    QWidget parent;
    TQXPanel *panel = CellPanel(
        &parent, "Costs", 700,
        {{.Height = 24, .Cells = {{K::Heading, nullptr, nullptr, "Náklady:"_cz}}, .TextY = 6},
         {26,
          {{K::Double, "Share", "Udrzba P", "Údržba:"_cz, 340, 60, "%", 1},
           {K::Selection, "Basis", "Provoz D", nullptr, 406, 150},
           {K::Word, "Years", "Doba", nullptr, 562, 40, "let"}}},
         {.Height = 30,
          .Cells = {{K::Button, "Take", nullptr, "Převzít"_cz, 8, 200},
                    {K::Check, "Manual", "Is manual", "Ručně"_cz, 220, 100}},
          .ControlY = 4},
         {.Height = 24,
          .Cells = {{K::String, "Street", "Ulice", "Ulice:", 270, 130}},
          .TextY = 4,
          .Widget = TCellRowWidget::Plain,
          .CaptionWidth = 260},
         {.Height = 70,
          .Cells = {{.Kind = K::Rich, .Name = "Reason", .Item = "Popis", .Text = "Zdůvodnění:"_cz, .X = 180, .Width = 400,
                     .Height = 64}},
          .TextY = 4}});

    EXPECT_EQ(panel->objectName(), QStringLiteral("Costs"));
    EXPECT_EQ(panel->size(), QSize(700, 24 + 26 + 30 + 24 + 70));  // no height given: the rows' sum
    struct Case {
        const char *Name;
        QRect Geometry;  // in its parent
    };
    const Case cases[] = {
        {"Share", {340, 26, 60, 20}},    {"Basis", {406, 26, 150, 20}},  {"Years", {562, 26, 40, 20}},
        {"Take", {8, 54, 200, 24}},      {"Manual", {220, 54, 100, 20}}, {"Street", {270, 2, 130, 20}},
        {"Reason", {180, 106, 400, 64}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Cell<QWidget>(panel, c.Name)->geometry(), c.Geometry);
    }

    // texts at their row's text offset; a unit 6 right of its control; an edit's caption at the left
    struct TextCase {
        const char *Text;
        QPoint At;
    };
    const TextCase texts[] = {
        {"Náklady:"_cz, {8, 6}}, {"Údržba:"_cz, {8, 29}}, {"%", {406, 29}},
        {"let", {608, 29}},      {"Ulice:", {8, 4}},      {"Zdůvodnění:"_cz, {8, 108}},
    };
    for (const TextCase &t : texts) {
        SCOPED_TRACE(t.Text);
        QLabel *label = LabelOf(panel, t.Text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), t.At);
    }
    EXPECT_TRUE(LabelOf(panel, "Náklady:"_cz)->font().bold());
    EXPECT_EQ(LabelOf(panel, "Ulice:")->width(), 260);

    // the row of its own holds its caption and edit and is named after the edit
    QWidget *street = Cell<QWidget>(panel, "StreetRow");
    EXPECT_EQ(street->geometry(), QRect(0, 80, 700, 24));
    EXPECT_EQ(Cell<QWidget>(panel, "Street")->parentWidget(), street);
    EXPECT_EQ(LabelOf(panel, "Ulice:")->parentWidget(), street);

    // bound to their items, with the kind's settings
    EXPECT_EQ(Cell<TQXDoubleEdit>(panel, "Share")->Reference, TQXString("Udrzba P"));
    EXPECT_EQ(Cell<TQXDoubleEdit>(panel, "Share")->DecimalPlaces, 1);
    EXPECT_EQ(Cell<TQXIntEdit>(panel, "Years")->IntType, itWord);
    EXPECT_EQ(Cell<TQXCheckBox>(panel, "Manual")->text(), ToQString("Ručně"_cz));
    EXPECT_EQ(Cell<TQXButton>(panel, "Take")->text(), ToQString("Převzít"_cz));
    EXPECT_EQ(Cell<TQXRichText>(panel, "Reason")->Reference, TQXString("Popis"));
}

TEST(CellTableTest, RowsAddedLaterStackFromTheirTopAndAGivenHeightStays)
{
    QWidget parent;
    TQXPanel *panel =
        CellPanel(&parent, "Areas", 500, {{24, {{K::Double, "Area", "Plocha", "Plocha:", 270, 130}}}}, 124);
    EXPECT_EQ(AddCellRows(panel, 72, {{24, {{K::Double, "Volume", "OP", nullptr, 270, 130}}}, {24, {}}}), 120);
    EXPECT_EQ(panel->height(), 124);
    EXPECT_EQ(Cell<QWidget>(panel, "Volume")->geometry(), QRect(270, 74, 130, 20));
}

TEST(CellTableTest, MembersAreBoundByNameAndAnUnknownNameOrKindThrows)
{
    QWidget parent;
    TQXPanel *panel = CellPanel(
        &parent, "P", 300,
        {{24, {{K::Double, "Price1", "Cena", nullptr, 100, 80}, {K::Double, "Price2", "JCena", nullptr, 200, 80}}}});
    TQXDoubleEdit *price = nullptr, *first = nullptr, *second = nullptr;
    BindCells<TQXDoubleEdit>(panel, {{&price, "Price2"}});
    BindNumbered<TQXDoubleEdit>(panel, "Price", {&first, &second});
    EXPECT_EQ(first->Reference, TQXString("Cena"));
    EXPECT_EQ(second->Reference, TQXString("JCena"));
    EXPECT_EQ(price, second);

    EXPECT_THAT([&] { Cell<QWidget>(panel, "Prise1"); },
                testing::ThrowsMessage<std::logic_error>(testing::HasSubstr("Prise1")));
    EXPECT_THAT([&] { Cell<TQXSelection>(panel, "Price1"); },
                testing::ThrowsMessage<std::logic_error>(testing::HasSubstr("Price1")));
    TQXDoubleEdit *third = nullptr;
    EXPECT_THAT([&] { BindNumbered<TQXDoubleEdit>(panel, "Price", {&first, &second, &third}); },
                testing::ThrowsMessage<std::logic_error>(testing::HasSubstr("Price3")));
}

TEST(CellTableTest, EachCellReportsWhatItMadeOnItsRowsPanelOrTheParent)
{
    QWidget parent;
    const TCellRow rows[] = {
        {.Height = 20,
         .Cells = {{K::Heading, nullptr, nullptr, "Výměry"_cz}},
         .TextY = 2,
         .Widget = TCellRowWidget::ClearPanel,
         .HeadingY = 0,
         .PanelName = "HeadRow"},
        {.Height = 24,
         .Cells = {{.Kind = K::Expression, .Name = "Qty", .Item = "Mnozstvi", .Text = "Množství:"_cz, .X = 200,
                    .Width = 120, .Unit = "m3", .Decimals = 1, .CaptionX = 20, .CaptionWidth = 150}},
         .TextY = 2,
         .Widget = TCellRowWidget::Panel,
         .ControlY = 0,
         .UnitGap = 4,
         .UnitWidth = 24},
        {.Height = 28,
         .Cells = {{K::Int, "Count", "Pocet", "Počet:"_cz, 100, 50},
                   {.Kind = K::Text, .X = 160, .Width = 40, .Unit = "ks"}}},
    };
    const std::vector<TCellMade> made = PlaceCellRows(&parent, 10, 500, rows);
    ASSERT_EQ(made.size(), 4u);

    // a panel per row where asked, at the row's top, named as given; otherwise the parent
    auto *head = dynamic_cast<TQXPanel *>(made[0].Row);
    auto *qty = dynamic_cast<TQXPanel *>(made[1].Row);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(qty, nullptr);
    EXPECT_EQ(head->objectName(), QStringLiteral("HeadRow"));
    EXPECT_EQ(head->geometry(), QRect(0, 10, 500, 20));
    EXPECT_TRUE(head->Transparent());
    EXPECT_EQ(qty->geometry(), QRect(0, 30, 500, 24));
    EXPECT_FALSE(qty->Transparent());
    EXPECT_EQ(made[2].Row, nullptr);
    EXPECT_EQ(made[3].Row, nullptr);

    // a heading at the row's heading offset, bold, with no caption of its own
    ASSERT_NE(made[0].Made, nullptr);
    EXPECT_EQ(made[0].Made->parentWidget(), head);
    EXPECT_EQ(made[0].Made->pos(), QPoint(8, 0));
    EXPECT_TRUE(made[0].Made->font().bold());
    EXPECT_EQ(made[0].Caption, nullptr);

    // an expression: the edit as wide as the cell, its result beside it; caption and unit where
    // the cell and row put them
    auto *exp = dynamic_cast<TQXExpEdit *>(made[1].Made);
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(exp->objectName(), QStringLiteral("Qty"));
    EXPECT_EQ(exp->geometry(), QRect(200, 0, 380, 20));
    EXPECT_EQ(exp->EditWidth(), 120);
    EXPECT_EQ(exp->DecimalPlaces, 1);
    ASSERT_NE(made[1].Caption, nullptr);
    EXPECT_EQ(made[1].Caption->geometry(), QRect(20, 2, 150, 18));
    ASSERT_NE(made[1].Unit, nullptr);
    EXPECT_EQ(made[1].Unit->geometry(), QRect(324, 2, 24, 18));

    // straight on the parent at the row's top: an integer edit that is no word edit, and a unit
    // standing alone
    auto *count = dynamic_cast<TQXIntEdit *>(made[2].Made);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->parentWidget(), &parent);
    EXPECT_EQ(count->geometry(), QRect(100, 56, 50, 20));
    EXPECT_NE(count->IntType, itWord);
    ASSERT_NE(made[2].Caption, nullptr);
    EXPECT_EQ(made[2].Caption->pos(), QPoint(8, 59));
    EXPECT_EQ(made[3].Made, nullptr);
    ASSERT_NE(made[3].Unit, nullptr);
    EXPECT_EQ(made[3].Unit->pos(), QPoint(206, 59));
}

TEST(CellTableTest, RowsPlacedWithTheirWindowFillItsMembersAndRichTextsCarryTheirCategory)
{
    using W = TTitleWindow;
    TTitleWindow window;
    QWidget parent(&window);
    const TCellRow rows[] = {
        {.Height = 24,
         .Cells = {{.Kind = K::Text, .Text = "Vybavení:"_cz, .Width = 120, .Keep = Keep<&W::Caption>},
                   {.Kind = K::Check, .Item = "Vybaveni", .Text = "garáž"_cz, .X = 200, .Width = 100,
                    .BoxType = citDword, .Bit = 4, .Keep = Keep<&W::Garage>}},
         .TextY = 2,
         .ControlY = 0},
        {.Height = 112,
         .Cells = {{.Kind = K::Rich, .Name = "Popis 1", .Item = "Popis 1", .Text = "Popis:", .Width = 300,
                    .Height = 90, .Keep = Keep<&W::Note>, .CaptionWidth = 200, .Context = 401},
                   {.Kind = K::Rich, .Name = "Popis 2", .Item = "Popis 2", .X = 320, .Width = 100, .Height = 90}},
         .TextY = 2,
         .ControlY = 20},
    };
    PlaceCellRows(&parent, 0, 500, rows, &window);

    ASSERT_NE(window.Caption, nullptr);
    EXPECT_EQ(window.Caption->geometry(), QRect(8, 2, 120, 18));
    ASSERT_NE(window.Garage, nullptr);
    EXPECT_EQ(window.Garage->parentWidget(), &parent);
    EXPECT_EQ(window.Garage->geometry(), QRect(200, 0, 100, 20));
    EXPECT_EQ(window.Garage->IntType, citDword);
    EXPECT_EQ(window.Garage->BitNr, 4);

    // the store offers a rich text the texts of its category; one without a category is offered none
    ASSERT_NE(window.Note, nullptr);
    EXPECT_EQ(window.Note->geometry(), QRect(8, 44, 300, 90));
    EXPECT_EQ(window.Note->property("Context").toUInt(), 401u);
    EXPECT_FALSE(Cell<TQXRichText>(&parent, "Popis 2")->property("Context").isValid());
    ASSERT_NE(LabelOf(&parent, "Popis:"), nullptr);
    EXPECT_EQ(LabelOf(&parent, "Popis:")->geometry(), QRect(8, 26, 200, 18));
}
