/*
 * Shows one list of attachment records and, for a bank document, a bar of how much space the
 * embedded files take. UpdateFrame picks the list by mode and attaches it to QXDataSeq1, whose
 * callbacks, set in the constructor, draw, create, edit and delete lines. SizeIndicatorOn is the
 * shared state: it selects the list name, shows the bottom panel and enables the size sum, so it
 * is set before anything else. The layout is computed by hand in resizeEvent, and an event filter
 * holds the list at the computed height.
 */
#include "MPrilohy.h"

#include "Attachments.h"
#include "BankControls.h"
#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXList.h"
#include "QXQt.h"
#include "RPForm.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTreeWidgetItem>

#include <algorithm>


namespace {

constexpr int kHeaderHeight = 24;
// The caption ends at 22 and the bar at 44 (see resizeEvent), so both fit into these 52 pixels.
constexpr int kBottomHeight = 52;

struct TAttachmentColumn {
    const char *Caption;
    int Width;
    bool AutoSize;
};
// The order counts: ShowLine addresses the columns by index when it sets icons and texts.
constexpr TAttachmentColumn kAttachmentColumns[] = {
    {"Číslo"_cz, 60, false},
    {"Název"_cz, 200, true},
    {"Počet stran"_cz, 120, false},
    {"Elektronická příloha"_cz, 120, false},
};

}  // namespace

// One hook serves all frames of the class; OnCreateInterface tests it with * before the call
// because it may be unset.
TQXSeam<std::function<void(QWidget *, TQXDataObject &)>> TFPrilohy::EditAttachment;

TFPrilohy::TFPrilohy(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FPrilohy"));
    resize(640, 400);
    Header = BankLabel(this, "Seznam podkladů / příloh"_cz, 8, 2, 400, true);
    QXDataSeq1 = new TQXDataSeq(this);
    QXDataSeq1->setObjectName(QStringLiteral("QXDataSeq1"));
    QXDataSeq1->LastLineText = "Vložte další objekt ..."_cz;
    // Needed for eventFilter to see the list's own resizing.
    QXDataSeq1->installEventFilter(this);
    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    SizeCaption = BankLabel(BottomPanel, "Ukazatel využítí maximální doporučené velikosti příloh"_cz, 8, 2, 500, true);
    SizeBar = new QProgressBar(BottomPanel);
    SizeBar->setObjectName(QStringLiteral("SizeBar"));
    SizeBar->setRange(0, static_cast<int>(kBQAttachmentSizeLimit));
    SizeBar->setValue(0);

    QXDataSeq1->OnSetColumns = [](TQXDataSeq *seq, void *) {
        for (const TAttachmentColumn &c : kAttachmentColumns)
            seq->AddColumn(TQXString(c.Caption), c.Width, c.AutoSize);
    };
    // Elements that are not a TQXDataObject get no line, and a null list leaves the view empty.
    // The size sum runs once after the loop, not per line.
    QXDataSeq1->OnFillItems = [this](TQXDataSeq *seq, TQXList *list, void *) {
        for (uint16_t i = 0; list && i < list->GetSize(); ++i)
            if (auto *record = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
                ShowLine(seq->AddElementRow(record), MakeBQAttachmentLine(*record));
        UpdateSizeIndicator();
    };
    QXDataSeq1->OnUpdateItem = [this](TQXDataSeq *seq, QTreeWidgetItem *row, void *) {
        if (auto *record = dynamic_cast<TQXDataObject *>(seq->RowElement(row)))
            ShowLine(row, RedrawBQAttachmentLine(*record));
        UpdateSizeIndicator();
    };
    // The new record takes its class from the list of the current mode, so a protocol and a bank
    // document each get their own kind of record. When a source is given its contents are copied
    // in. Without data, made stays untouched.
    QXDataSeq1->OnCreateItem = [this](TQXDataSeq *, TQXList *, TQXBasic *source, TQXBasic *&made) {
        TQXDataObject *d = GetData();
        if (d == nullptr)
            return;
        TQXDataObject *record = TQXDataClassObject::CreateDCO(d->GetListClass(ListName()));
        if (auto *from = dynamic_cast<TQXDataObject *>(source))
            record->Assign(from);
        made = record;
    };
    // Edits the record in place through the hook, then looks the line up by pointer identity,
    // since only the element is passed in and not its row.
    QXDataSeq1->OnCreateInterface = [this](TQXDataSeq *seq, TQXBasic *element) {
        auto *record = dynamic_cast<TQXDataObject *>(element);
        if (record == nullptr)
            return;
        if (*EditAttachment) {
            SetNextFormData(record, nullptr);
            EditAttachment(window(), *record);
        }
        // whatever the dialog ended with, the line shows the record as it is now
        for (int i = 0; i < seq->topLevelItemCount(); ++i)
            if (seq->RowElement(seq->topLevelItem(i)) == element)
                seq->UpdateLine(seq->topLevelItem(i));
    };
    QXDataSeq1->OnDeleteItem = [this](TQXDataSeq *, QTreeWidgetItem *) { UpdateSizeIndicator(); };
}

// Depends on SizeIndicatorOn, which starts false, so until the first UpdateFrame this names the
// protocol's list.
const char *TFPrilohy::ListName() const { return SizeIndicatorOn ? "Podklady" : "Prilohy.Podklady"; }

void TFPrilohy::UpdateFrame(int32_t mode, int32_t)
{
    // Must come first, as ListName and UpdateSizeIndicator below read it.
    SizeIndicatorOn = mode != kProtocolAttachments;
    BottomPanel->setVisible(SizeIndicatorOn);
    TQXDataObject *d = GetData();
    QXDataSeq1->AttachedData(d ? d->GetList(ListName()) : nullptr, d, nullptr);
    UpdateSizeIndicator();
    // Changing the panel's visibility does not resize the frame, so the layout is redone by hand;
    // the null event tells resizeEvent to skip the base class.
    resizeEvent(nullptr);
}

void TFPrilohy::UpdateSizeIndicator()
{
    TQXDataObject *d = GetData();
    // Leaves the bar as it was when it is switched off, when there is no data, or when the data
    // holds no list under this name.
    if (!SizeIndicatorOn || d == nullptr || d->TestData("Podklady") != QX_LIST)
        return;
    SizeBar->setRange(0, static_cast<int>(kBQAttachmentSizeLimit));
    const uint64_t size = SumBQAttachmentSizes(d->GetList("Podklady"));
    SizeBar->setValue(BQAttachmentBarPosition(size));
    SizeBar->setFormat(ToQString(BQAttachmentBarText(size)));
}

// Column 0 gets only an icon here: line.Columns[0] goes to tree column 1, Columns[1] to 2 and so
// on. An empty QIcon is set on purpose, so that a redraw removes an icon that no longer applies.
void TFPrilohy::ShowLine(QTreeWidgetItem *row, const TBQAttachmentLine &line)
{
    QStyle *style = QApplication::style();
    row->setIcon(0, line.SourceIcon ? style->standardIcon(QStyle::SP_FileIcon) : QIcon());
    row->setIcon(2, line.AttachmentIcon ? style->standardIcon(QStyle::SP_FileLinkIcon) : QIcon());
    for (std::size_t i = 0; i < line.Columns.size(); ++i)
        row->setText(static_cast<int>(i) + 1, ToQString(line.Columns[i]));
}

// At a height of 400 the list gets 400 - 24 - 52 - 4 = 320 with the bar and 372 without, but at
// least 60 in a small window. isHidden is used rather than isVisible because it reports only an
// explicit hide; a panel whose window is not shown yet still counts.
int TFPrilohy::ListHeight() const
{
    const int bottom = BottomPanel->isHidden() ? 0 : kBottomHeight;
    return std::max(60, height() - kHeaderHeight - bottom - 4);
}

// The list sizes itself to its lines as they change; on this page it fills the page.
bool TFPrilohy::eventFilter(QObject *watched, QEvent *event)
{
    // The height test also ends the recursion: the resize below raises another Resize event, which
    // then finds the heights equal.
    if (watched == QXDataSeq1 && event->type() == QEvent::Resize && QXDataSeq1->height() != ListHeight())
        QXDataSeq1->resize(QXDataSeq1->width(), ListHeight());
    return TQXFrame::eventFilter(watched, event);
}

void TFPrilohy::resizeEvent(QResizeEvent *event)
{
    if (event)
        TQXFrame::resizeEvent(event);
    const int bottom = BottomPanel->isHidden() ? 0 : kBottomHeight;
    Header->setGeometry(8, 4, width() - 16, 18);
    QXDataSeq1->setGeometry(4, kHeaderHeight, width() - 8, ListHeight());
    // At a height of 400 the list ends at 24 + 320 = 344 and the panel starts at 348; the gap is
    // the 4 pixels taken off in ListHeight.
    BottomPanel->setGeometry(0, height() - bottom, width(), bottom);
    SizeCaption->setGeometry(8, 4, width() - 16, 18);
    SizeBar->setGeometry(8, 24, width() - 16, 20);
}

TQXComponent *CreateBQPrilohyPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFPrilohy>(dynamic_cast<QWidget *>(owner));
    // In Qt a widget is hidden by setParent, so the page has to be shown afterwards. A parent that
    // is not a QWidget casts to null and leaves the page without one.
    page->setParent(dynamic_cast<QWidget *>(parent));
    return page;
}
