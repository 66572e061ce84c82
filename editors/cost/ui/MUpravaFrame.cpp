// The outdoor-works frame.
#include "MUpravaFrame.h"

#include "CellTable.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MKPFrame.h"
#include "MKPamatkaFrame.h"
#include "MNedostavbaFrame.h"
#include "MOpotrebeniFrame.h"
#include "MRadonFrame.h"
#include "MVPodilFrame.h"
#include "OtherStructures.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXUpDown.h"
#include "RPForm.h"
#include "VenkovniUpravy.h"
#include "Vyhlaska.h"

#include <QLabel>

// Builds the outdoor-works page and switches it between two valuations: by quantity and unit price
// with the add-on sub-frames, or by a percentage of the buildings' price. The constructor prepares
// a block for each below the main panel, and the group and unit of the chosen type decide which
// one shows. A type change looks the type up for the current decree, sets captions, price and
// lifetime, and restacks. UpdateFrame refills the type list and then runs the same handler as a
// load.
TFUpravaFrame::TFUpravaFrame(QWidget *owner) : TFOtherFrame(owner, "Zatřídění:"_cz, "Popis:", 15)
{
    setObjectName(QStringLiteral("FUpravaFrame"));
    MainPanel = FramePanel(Content, "MainPanel", 0, 700, 0);
    Rows =
        BuildRows(MainPanel,
                  {
                      {TRowKind::Selection, "QXSelection1", "Druh", "Typ:", nullptr, 0, 160, 520},
                      {TRowKind::String, "QXStringEdit1", "Jednotka", "Jednotka:", nullptr, 0, 160, 120},
                      {TRowKind::Expression, "VymeraExpEdit", "Mnozstvi", "Výměra:"_cz, nullptr, 2, 160, 120},
                      {TRowKind::Double, "QXDoubleEdit1", "Jed cena", "Jednotková cena:"_cz, "Kč/m2"_cz, 2, 160, 120},
                      {TRowKind::Check, "QXCheckBox1", "Stavba movita", "Stavba bez základů"_cz},
                  },
                  700);
    QXSelection1 = static_cast<TQXSelection *>(Rows[0].Control);
    VymeraExpEdit = static_cast<TQXExpEdit *>(Rows[2].Control);
    VymeraLabel = Rows[2].Caption;
    VymeraLabel->setObjectName(QStringLiteral("VymeraLabel"));
    JCLabel = Rows[3].Unit;
    JCLabel->setObjectName(QStringLiteral("JCLabel"));

    QXPanel6 = FramePanel(Content, "QXPanel6", 0, 700, 0);
    auto *memo = new TQXMemo(QXPanel6);
    memo->setObjectName(QStringLiteral("QXMemo1"));
    int count = 0;
    // The call also sets count, which the heights below depend on.
    const char *const *lines = UpravaPercentageLines(count);
    std::vector<TQXString> texts(lines, lines + count);
    memo->SetLines(texts);
    memo->setGeometry(8, 4, 640, 16 * count + 8);
    // Starts 4 pixels under the memo: with 5 lines the memo runs from 4 to 92 and the rows begin
    // at 96.
    auto *rowsPanel = FramePanel(QXPanel6, "PercentRows", 16 * count + 16, 700, 0);
    std::vector<TBuiltRow> percent =
        BuildRows(rowsPanel,
                  {
                      {TRowKind::Double, "QXDoubleEdit2", "Procento", "Procento z ceny staveb:", "%", 2, 200, 80},
                      {TRowKind::None, "Caption", nullptr, "Ocenění nedokončené stavby"_cz},
                      {TRowKind::Double, "QXDoubleEdit3", "Rozestavenost", "Rozestavěnost:"_cz, "%", 2, 200, 80},
                  },
                  700);
    auto *procento = static_cast<TQXDoubleEdit *>(percent[0].Control);
    procento->MinValue = 2;
    procento->MaxValue = 5;
    auto *spin = new TQXUpDown(percent[0].Panel);
    spin->setObjectName(QStringLiteral("QXUpDown1"));
    // The edit ends at 200 + 80 = 280, so the spin button takes 282 to 298 and the unit label
    // moves to 304 to make room.
    spin->setGeometry(282, 2, 16, 20);
    spin->Step = 0.1;
    spin->SetAssociate(procento);
    percent[0].Unit->move(304, 5);
    QXPanel6->resize(700, rowsPanel->y() + rowsPanel->height() + 4);

    SubFramePanel = FramePanel(Content, "SubFramePanel", 0, 720, 0);
    // The slots have different frame types, hence the generic parameter. Moving each frame into
    // SubFramePanel lets one hide() cover them all, and Order needs only the enclosing panel.
    const auto sub = [this](auto *&slot) {
        Sub(slot);
        slot->setParent(SubFramePanel);
    };
    sub(Subs.Kp);
    sub(Subs.Unfinished);
    sub(Subs.Monument);
    LifetimeRow =
        BuildRows(SubFramePanel, {{TRowKind::None, "Lifetime", nullptr, "Předpokládaná životnost:"_cz}})[0].Panel;
    StariLabel = FrameLabel(LifetimeRow, "", 260, 5, 200);
    StariLabel->setObjectName(QStringLiteral("StariLabel"));
    sub(Subs.Wear);
    sub(Subs.Radon);
    sub(Subs.Share);
    Order = {MainPanel, QXPanel6, SubFramePanel};

    QXSelection1->OnSetParams = [this](TQXSelection *s) {
        // Kept in a member because the selection is given a pointer into the list; a local would
        // be gone while the selection still shows it.
        FTypes = GetOutdoorWorksSelItems(Decree());
        s->SetParams(FTypes ? FTypes->Data() : nullptr);
    };
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        QXSelection1ChangeData(value, fromLoad);
    };
}

// Without data, or with a negative value for no type, the page stays as it is.
void TFUpravaFrame::QXSelection1ChangeData(int64_t value, bool fromLoad)
{
    TQXDataObject *data = GetData();
    if (!data || value < 0)
        return;
    const uint8_t D = Decree();
    const auto code = static_cast<uint32_t>(value);
    const uint8_t group = GetOutdoorWorksGroup(D, code);
    // Done before the percentage branch returns, so it applies to both valuations.
    ApplyKpCall(Subs.Kp, UpravaKpCall(D, group));
    const TUpravaLayout l = UpravaTypeLayout(group, GetOutdoorWorksUnit(D, code));
    // The early return also skips the catalogue price, the lifetime and the inflation list, which
    // belong to the other valuation.
    if (l.Percentage) {
        Rows[1].Panel->hide();
        Rows[2].Panel->hide();
        SubFramePanel->hide();
        QXPanel6->show();
        StackAll();
        return;
    }
    Rows[2].Panel->show();
    SubFramePanel->show();
    QXPanel6->hide();
    // An unknown unit leaves the captions and the own-unit row unchanged.
    if (l.UnitKnown) {
        VymeraLabel->setText(ToQString(l.Caption));
        VymeraExpEdit->ResultText = TQXString(l.ResultText);
        JCLabel->setText(ToQString(l.PriceLabel));
        JCLabel->adjustSize();
        Rows[1].Panel->setVisible(l.OwnUnitRow);
    }
    // The rule sees whether this is a load and what price is stored, so a price already there need
    // not be overwritten. The edit is reloaded because the data changes behind it.
    if (UpravaTakesCatalogPrice(fromLoad, data->GetDouble("Jed cena"))) {
        data->SetDouble("Jed cena", GetOutdoorWorksUnitPrice(D, code));
        static_cast<TQXDoubleEdit *>(Rows[3].Control)->ReloadValue();
    }
    VymeraExpEdit->ReloadValue();
    uint8_t lo = 0, hi = 0;
    GetOutdoorWorksLifetime(D, code, lo, hi);
    StariLabel->setText(ToQString(UpravaLifetimeText(lo, hi)));
    Subs.Kp->RefreshInflationList(fromLoad);
    StackAll();
}

void TFUpravaFrame::StackAll()
{
    FitPanel(MainPanel, {Rows[0].Panel, Rows[1].Panel, Rows[2].Panel, Rows[3].Panel, Rows[4].Panel});
    // SubFramePanel must be fitted before Stack, since its height follows from the frames inside
    // it.
    FitPanel(SubFramePanel, {Subs.Kp, Subs.Unfinished, Subs.Monument, LifetimeRow, Subs.Wear, Subs.Radon, Subs.Share});
    Stack();
}

void TFUpravaFrame::UpdateFrame(int32_t, int32_t)
{
    const uint8_t D = Decree();
    ApplySubFrames(OtherSubFrameModes(TOtherKind::Uprava, D), D);
    // the type's coefficients and texts, now that the decree index is known
    QXSelection1->OnSetParams(QXSelection1);
    // Passed as a load, so the price rule does not take reopening the page for a new choice of
    // type.
    QXSelection1ChangeData(QXSelection1->Value(), true);
}

TQXComponent *CreateUpravaFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateOtherFrame<TFUpravaFrame>(method, owner);
}
