// The income-by-units frame on a unit overview: typed rents, type rents, "Ocenit vše" and the
// sheets that take no new rows.
#include "MVynosTrhFrame2.h"
#include "FrameContext.h"
#include "HookGuard.h"
#include "MarketUiTestSupport.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXSheet.h"
#include "RPForm.h"
#include "Rules.h"
#include "SheetColumns.h"
#include "SheetLineWays.h"
#include "UnitIncome.h"
#include "UnitOverview.h"
#include "VynosTrh.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using marketuitest::Settle;

class UnitHost : public TQXForm {
public:
    UnitHost() { resize(1100, 700); }
};

// The bank's income-by-units variant of the method, on the overview.
bool BindToOverview(TQXMethod &method, TQXDataClassObject &overview)
{
    RegisterRules();
    for (TQXMVariant *v : GetVynosTrhMethod()->Variants)
        if (v->Id == "VYNOSOVA_HODNOTA_BQ_VAR0")
            method.Variant = v;
    if (method.Variant == nullptr)
        return false;
    method.Data.SetDataClass(method.Variant->InputClass);
    method.Data.GetDataObject("Přehled jednotek"_cz) = &overview;
    return true;
}

TFVynosTrhFrame2 *OpenFrame(TQXMethod &method, std::unique_ptr<UnitHost> &form)
{
    SetNextFormData(&method.Data, nullptr);
    form.reset(CreateForm<UnitHost>());
    auto *frame = dynamic_cast<TFVynosTrhFrame2 *>(CreateVynosTrhFrame2(&method, form.get()));
    if (frame == nullptr)
        return nullptr;
    frame->resize(1100, 700);
    form->show();
    Settle();
    return frame;
}

TQXDataObject *Append(TQXDataObject &owner, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    return row;
}

// The method the frame's window shows.
TQXMethod *Shown = nullptr;

TEST(UnitFrameTest, UnitsAreValuedAsTheirRentsAndTypesChange)
{
    testsupport::HookGuard hooks;
    // the units are valued by the method's computation, which the frame runs on its window's method
    InstallUnitIncome();
    TQXMethod method;
    Shown = &method;
    FrameContext().Change([](TFrameContext &c) { c.HostMethod = [](QWidget *) { return Shown; }; });
    TQXDataClassObject overview(GetUnitOverviewClass());
    ASSERT_TRUE(BindToOverview(method, overview));
    TQXDataObject *type = Append(overview, "Typy garazi");
    type->SetWord("Id", 4);
    type->SetString("Nazev", "garáž"_cz);
    type->SetDouble("OC", 700);
    type->SetDouble("Procento pronajmuti", 100);
    type->SetDouble("Urok", 10);
    for (int i = 0; i < 2; ++i) {
        TQXDataObject *g = Append(overview, "Garaze");
        g->SetWord("Typ prostoru", 4);
        g->SetDouble("Plocha", 18);
        g->SetDouble("Upravena plocha", 20);
        g->SetBool("Present", i == 0);
    }

    std::unique_ptr<UnitHost> form;
    TFVynosTrhFrame2 *frame = OpenFrame(method, form);
    ASSERT_NE(frame, nullptr);
    frame->QXPageControl1->setCurrentIndex(2);
    Settle();
    TQXSheet *garages = frame->GarazeSheet;
    ASSERT_EQ(garages->DataLineCount(), 2);
    EXPECT_EQ(Column(garages, "KV"), nullptr);  // garages have no size coefficient

    // a monthly rent typed into the first garage's cell
    garages->FocusOnColRow(Column(garages, "MN")->Index(), 0);
    Settle();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
    TQXDataObject *first = dynamic_cast<TQXDataObject *>(overview.GetList("Garaze")->GetItem(0));
    TQXDataObject *second = dynamic_cast<TQXDataObject *>(overview.GetList("Garaze")->GetItem(1));
    EXPECT_DOUBLE_EQ(first->GetDouble("ON"), 600);
    EXPECT_DOUBLE_EQ(first->GetDouble("Najem"), 10800);
    EXPECT_DOUBLE_EQ(method.Data.GetDouble("CVG"), 108000);
    EXPECT_TRUE(std::isnan(second->GetDouble("CV")));

    // "Ocenit vše" ticks; "Přepočíst tabulku" takes the type's rent and values both. Neither
    // change comes through a control, so each reports itself (else the document closes unsaved).
    marketuitest::ReportedChanges reported;
    frame->QXButton2->click();
    EXPECT_TRUE(second->GetBool("Present"));
    EXPECT_DOUBLE_EQ(method.Data.GetDouble("CVG"), 108000);
    EXPECT_EQ(reported.By(frame), 1);
    frame->QXButton5->click();
    EXPECT_DOUBLE_EQ(first->GetDouble("ON"), 700);
    EXPECT_DOUBLE_EQ(method.Data.GetDouble("CVG"), 252000);
    EXPECT_EQ(reported.By(frame), 2);

    // the unit sheets take no new rows
    bool can = true;
    garages->Events().OnCanInsertLine(garages, 2, can);
    EXPECT_FALSE(can);
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        frame->grab().save(QString::fromUtf8(folder) + QStringLiteral("/income-units.png"));
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The six unit and type sheets show the unit overview's own lists: no key or menu takes a line
// away or adds one here (a type gone from here would leave its units valued at 0). The menu
// opened afterwards finds the heap whole.
TEST(UnitFrameTest, UnitAndTypeSheetsKeepTheOverviewsLines)
{
    TQXMethod method;
    TQXDataClassObject overview(GetUnitOverviewClass());
    ASSERT_TRUE(BindToOverview(method, overview));
    const char *lists[] = {"Typy bytu", "Byty", "Typy nebytu", "Nebyty", "Typy garazi", "Garaze"};
    for (const char *list : lists)
        for (int i = 0; i < 2; ++i) {
            TQXDataObject *row = Append(overview, list);
            row->SetWord(list[0] == 'T' ? "Id" : "Typ prostoru", 1);
        }

    std::unique_ptr<UnitHost> form;
    TFVynosTrhFrame2 *frame = OpenFrame(method, form);
    ASSERT_NE(frame, nullptr);
    const struct {
        TQXSheet *Sheet;
        int Page;
    } sheets[] = {{frame->QXSheet2, 0},        {frame->BytySheet, 0},       {frame->TypyNebytuSheet, 1},
                  {frame->NebytySheet, 1},     {frame->TypyGaraziSheet, 2}, {frame->GarazeSheet, 2}};
    for (const auto &sheet : sheets) {
        frame->QXPageControl1->setCurrentIndex(sheet.Page);
        Settle();
        for (const TSheetLineWay &way : SheetLineWays()) {
            SCOPED_TRACE(sheet.Sheet->objectName().toStdString() + " " + way.Name);
            sheet.Sheet->FocusOnColRow(0, 1);
            Settle();
            ASSERT_TRUE(sheet.Sheet->CurrentControl());
            way.Run(sheet.Sheet);
            Settle();
            EXPECT_EQ(sheet.Sheet->DataLineCount(), 2);
            for (const char *list : lists)
                EXPECT_EQ(overview.GetList(list)->GetSize(), 2) << list;
        }
    }
    QMenu menu;
    menu.addAction(QStringLiteral("Úpravy"));
    menu.popup(QPoint(10, 10));
    Settle();
    menu.close();
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
