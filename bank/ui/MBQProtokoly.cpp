/*
 * Shows the document's "Protokoly" list and keeps one window per protocol opened from it. The
 * list's callbacks build the columns and rows, make new protocols and pass opening and removal on
 * to the page, which finds windows through FWindows, keyed by the protocol object. Opening first
 * refreshes the protocol's price and its row, then brings the registered window forward or has a
 * new one made. Removing a protocol closes its window.
 */
#include "MBQProtokoly.h"

#include "BankControls.h"
#include "Cp1250.h"
#include "Posudek.h"
#include "Protocols.h"
#include "QXAppStatus.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXList.h"
#include "QXQt.h"
#include "RPForm.h"
#include "FrameContext.h"

#include <QLabel>
#include <QTreeWidgetItem>

#include <algorithm>
#include <map>

namespace {

struct TProtocolColumn {
    const char *Caption;
    int Width;
    bool AutoSize;
};
constexpr TProtocolColumn kProtocolColumns[] = {
    {"č."_cz, 30, false},
    {"datum", 120, false},
    {"obvyklá cena"_cz, 250, false},
    {"poznámka"_cz, 120, true},
};

// Used both for filling and for refreshing a row. The row's zero-based position plus one is passed
// as the number, so the first row counts as 1. A row without a data object stays as it is.
void ShowProtocolLine(TQXDataSeq *seq, QTreeWidgetItem *row)
{
    auto *protocol = dynamic_cast<TQXDataObject *>(seq->RowElement(row));
    if (protocol == nullptr)
        return;
    const TBQProtocolLine line = MakeBQProtocolLine(*protocol, seq->indexOfTopLevelItem(row) + 1);
    row->setText(0, ToQString(line.Number));
    row->setText(1, ToQString(line.Date));
    row->setText(2, ToQString(line.Price));
    row->setText(3, ToQString(line.Note));
}

}  // namespace

TQXSeam<TFBQProtokoly::TProtocolWindowProc> TFBQProtokoly::CreateProtocolWindow;

TFBQProtokoly::TFBQProtokoly(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBQProtokoly"));
    resize(640, 400);
    Header = BankLabel(this, "Seznam protokolů o stavu stavby:"_cz, 8, 4, 400, true);
    QXDataSeq1 = new TQXDataSeq(this);
    QXDataSeq1->setObjectName(QStringLiteral("QXDataSeq1"));
    QXDataSeq1->LastLineText = "Vložte další protokol ..."_cz;

    QXDataSeq1->OnSetColumns = [this](TQXDataSeq *seq, void *) {
        for (const TProtocolColumn &c : kProtocolColumns)
            seq->AddColumn(TQXString(c.Caption), c.Width, c.AutoSize);
        resizeEvent(nullptr);
        update();
    };
    QXDataSeq1->OnFillItems = [](TQXDataSeq *seq, TQXList *list, void *) {
        // A null list, which UpdateFrame attaches when the page has no data, adds no rows.
        for (uint16_t i = 0; list && i < list->GetSize(); ++i)
            ShowProtocolLine(seq, seq->AddElementRow(list->GetItem(i)));
    };
    QXDataSeq1->OnUpdateItem = [](TQXDataSeq *seq, QTreeWidgetItem *row, void *) { ShowProtocolLine(seq, row); };
    // With a source the new protocol is a copy of it; without one it is filled from the appraisal.
    // When the page has no data, made is left untouched.
    QXDataSeq1->OnCreateItem = [this](TQXDataSeq *, TQXList *, TQXBasic *source, TQXBasic *&made) {
        TQXDataObject *d = GetData();
        if (d == nullptr)
            return;
        TQXDataObject *protocol = TQXDataClassObject::CreateDCO(d->GetListClass("Protokoly"));
        if (auto *from = dynamic_cast<TQXDataObject *>(source))
            protocol->Assign(from);
        else
            FillNewBQProtocol(FrameOwnerReview(this), *protocol);
        made = protocol;
    };
    QXDataSeq1->OnCreateInterface = [this](TQXDataSeq *seq, TQXBasic *element) { OpenProtocol(seq, element); };
    QXDataSeq1->OnRemovingItem = [this](TQXDataSeq *, TQXBasic *element) { CloseProtocolWindow(element); };
}

void TFBQProtokoly::UpdateFrame(int32_t, int32_t)
{
    TQXDataObject *d = GetData();
    QXDataSeq1->AttachedData(d ? d->GetList("Protokoly") : nullptr, d, nullptr);
    resizeEvent(nullptr);
}

TQXForm *TFBQProtokoly::ProtocolWindow(const TQXBasic *protocol) const
{
    auto it = FWindows.find(protocol);
    return it == FWindows.end() ? nullptr : it->second.data();
}

void TFBQProtokoly::OpenProtocol(TQXDataSeq *seq, TQXBasic *element)
{
    auto *protocol = dynamic_cast<TQXDataObject *>(element);
    if (protocol == nullptr)
        return;
    TQXReview *review = FrameOwnerReview(this);
    RefreshBQProtocolPrice(review, *protocol);
    QTreeWidgetItem *line = nullptr;
    // The callback brings just the element, so its row is searched for. The row is refreshed now
    // and handed to the new window; it stays null if no row holds the element.
    for (int i = 0; i < seq->topLevelItemCount() && line == nullptr; ++i)
        if (seq->RowElement(seq->topLevelItem(i)) == element)
            line = seq->topLevelItem(i);
    if (line)
        seq->UpdateLine(line);
    // one window per protocol: opening it again brings it forward
    if (TQXForm *open = ProtocolWindow(protocol)) {
        if (QXCLBasedApplication)
            QXCLBasedApplication->ChangeActiveWnd(open);
        open->ShowWindow();
        return;
    }
    if (!*CreateProtocolWindow)
        return;
    // A QPointer turns null when its window is destroyed, but the map entry remains. Such entries
    // are dropped here before a new one is added.
    std::erase_if(FWindows, [](const auto &entry) { return entry.second.isNull(); });
    const uint8_t methodology = review ? static_cast<uint8_t>(review->Data.GetDword("Metodika")) : 0;
    const uint8_t type = review ? static_cast<uint8_t>(review->Data.GetWord("Typ nemovitosti")) : 0;
    // Has to come before the creating call, because the window takes the protocol as its data
    // while it is being made.
    SetNextFormData(protocol, nullptr);
    TQXForm *window = CreateProtocolWindow(seq, line, methodology, type);
    if (window == nullptr)
        return;
    FWindows[protocol] = window;
    if (QXCLBasedApplication) {
        QXCLBasedApplication->InsertChildWnd(window, GetOwnerForm(this));
        QXCLBasedApplication->ChangeActiveWnd(window);
    }
    window->ShowWindow();
}

void TFBQProtokoly::CloseProtocolWindow(const TQXBasic *protocol)
{
    auto it = FWindows.find(protocol);
    if (it == FWindows.end())
        return;
    // Copied out first, since erasing the entry destroys the pointer stored in it.
    QPointer<TQXForm> window = it->second;
    FWindows.erase(it);
    if (window)
        window->CloseWindow();
}

void TFBQProtokoly::resizeEvent(QResizeEvent *event)
{
    // The page calls this with null just to lay out its controls; the base class gets real events.
    // The list is at least 60 high: a page height of 400 gives 372, a height of 70 gives 60
    // instead of 42.
    if (event)
        TQXFrame::resizeEvent(event);
    Header->setGeometry(8, 4, width() - 16, 18);
    QXDataSeq1->setGeometry(4, 24, width() - 8, std::max(60, height() - 28));
}

TQXComponent *CreateBQProtokolyPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFBQProtokoly>(dynamic_cast<QWidget *>(owner));
    page->setParent(dynamic_cast<QWidget *>(parent));
    return page;
}
