// Base and row builder of the frames of the other structures.
#include "MOtherFrame.h"

#include "CostUi.h"
#include "FrameContext.h"
#include "KVAElements.h"
#include "MKPFrame.h"
#include "MKPamatkaFrame.h"
#include "MNedostavbaFrame.h"
#include "MOpotrebeniFrame.h"
#include "MRadonFrame.h"
#include "MVPodilFrame.h"
#include "MVynosAdminFrame.h"
#include "OtherStructures.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXGrid.h"
#include "QXGroupBox.h"
#include "QXList.h"
#include "QXQt.h"
#include "Vyhlaska.h"

#include <QEvent>
#include <QFontMetrics>

#include <QLabel>
#include <algorithm>

// Provides the common two-tab page for structures that are not buildings, together with grid and
// sub-frame helpers. Panels and sub-frames sit on Content inside a scroll box; the event filter
// notices when one changes size or visibility and calls Restack, which places those in Order below
// each other. A derived constructor must fill Order last, since an empty Order keeps the filter
// quiet. ApplySubFrames passes the decree-dependent modes to whichever sub-frames exist.
TFOtherFrame::TFOtherFrame(QWidget *owner, const char *classificationCaption, const char *descriptionCaption,
                           uint16_t descriptionCategory)
    : TQXMainFrame(owner)
{
    resize(760, 560);
    QXPageControl1 = new TQXPageControl(this);
    QXPageControl1->setObjectName(QStringLiteral("QXPageControl1"));
    QXPageControl1->setGeometry(0, 0, 760, 560);
    ScrollBox1 = new TQXScrollBox(QXPageControl1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    Content = new QWidget;
    Content->resize(720, 400);
    ScrollBox1->setWidget(Content);
    QXPageControl1->addTab(ScrollBox1, ToQString(classificationCaption));
    QXPageControl1->addTab(DescriptionPage(this, &DescriptionText, descriptionCategory), ToQString(descriptionCaption));
}

// Hidden panels take no space and keep their old position. isHidden() is used because it is false
// for a panel whose parent is merely not shown yet, so stacking also works before the page
// appears.
void TFOtherFrame::Stack()
{
    int top = 4, right = 720;
    for (QWidget *w : Order)
        if (w && !w->isHidden()) {
            w->move(w->x(), top);
            top += w->height();
            // Content grows beyond 720 when a panel's children need it: a panel at x 4 with
            // children reaching 739 gives 4 + 739 + 8 = 751.
            right = std::max(right, w->x() + w->childrenRect().right() + 8);
        }
    Content->resize(right, top + 8);
}

void TFOtherFrame::Watch(QWidget *panel)
{
    panel->installEventFilter(this);
}

// Stacking moves the panels, and move events are not handled here, so Stack does not trigger
// itself. The ToParent events also arrive while the page itself is invisible. Events are passed on
// to the base in either case.
bool TFOtherFrame::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // Order is set last in a constructor: before, the panels are not all there
    if (!Order.empty() && (t == QEvent::Resize || t == QEvent::ShowToParent || t == QEvent::HideToParent))
        Restack();
    return TQXMainFrame::eventFilter(watched, event);
}

uint8_t TFOtherFrame::Decree()
{
    return FrameDecree(this);
}

// Null covers a grid without a record, a missing list, and a row outside the list, such as the
// adding line.
TQXDataObject *GridLine(TQXGrid *grid, int row)
{
    TQXDataObject *data = grid->DataObject();
    TQXList *list = data ? data->GetList(grid->Reference.ToCharPtr()) : nullptr;
    return list && row >= 0 && row < list->GetSize() ? ListElement(list, static_cast<uint16_t>(row)) : nullptr;
}

// The line may be null here, so cellText has to cope with that for the adding line.
void RefreshGridRow(TQXGrid *grid, int row, const TCellText &cellText)
{
    TQXDataObject *line = GridLine(grid, row);
    for (int col = 0; col < grid->columnCount(); ++col)
        grid->SetCell(col, row, ToQString(cellText(col, line)));
}

// The grid gets no scroll bars; instead it is sized to its rows and columns each time it is
// filled. The extra 4 in width and height is added to the sum of the columns and rows.
TQXGrid *CostGrid(QWidget *parent, const char *name, const char *list, const QStringList &columns,
                  std::initializer_list<int> widths, TCellText cellText, bool (*labelColumn)(int))
{
    auto *grid = new TQXGrid(parent, list);
    grid->setObjectName(QString::fromLatin1(name));
    grid->ColControls = columns;
    grid->Model().ReferenceType = rtSeqEditor;
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    std::vector<int> w(widths);
    int total = 4;
    for (int x : w)
        total += x;
    grid->setGeometry(8, 22, total, 110);
    // The widths are captured by value because the initializer list is gone when the grid is
    // filled. Cells are written before the columns are measured, as the measuring reads their
    // text.
    grid->OnGetData = [cellText, w, labelColumn](TQXGrid *g, bool &custom) {
        custom = true;
        for (int row = 0; row < g->rowCount(); ++row) {
            g->setRowHeight(row, g->DefaultRowHeight);
            RefreshGridRow(g, row, cellText);
        }
        // the designed widths, widened where a label of this font needs more
        int total = 4;
        const QFontMetrics fm(g->font());
        for (int col = 0; col < g->columnCount() && col < static_cast<int>(w.size()); ++col) {
            int width = w[static_cast<std::size_t>(col)];
            // Label columns alone can widen: a designed width of 100 with a label 120 pixels wide
            // becomes 128.
            if (labelColumn(col))
                for (int row = 0; row < g->rowCount(); ++row)
                    if (g->item(row, col))
                        width = std::max(width, fm.horizontalAdvance(g->item(row, col)->text()) + 8);
            g->setColumnWidth(col, width);
            total += width;
        }
        g->resize(total, g->rowCount() * g->DefaultRowHeight + 4);
        // The panel can grow wider but is not narrowed, while its height follows the rows both
        // ways. Its resize is what lets a watching frame restack.
        if (QWidget *panel = g->parentWidget())
            panel->resize(std::max(panel->width(), g->x() + g->width() + 4), g->y() + g->height() + 4);
    };
    grid->OnEnableCell = [labelColumn](TQXGrid *, int32_t col, int32_t, eEnableCell &state) {
        if (labelColumn(col))
            state = ecDisabled;
    };
    return grid;
}

void ApplyKpCall(TFKPFrame *kp, const TKPCall &call)
{
    if (kp && call.Call)
        kp->SetupLayout(call.Mode, call.Level, call.Inflation);
}

// Without Known the five sub-frames in this block keep their layout, but the price coefficient and
// the wear are still handled below. The wear frame receives the decree index as its parameter; the
// others get -1.
void TFOtherFrame::ApplySubFrames(const TOtherSubFrames &m, uint8_t D)
{
    if (m.Known) {
        if (Subs.Monument)
            Subs.Monument->UpdateFrame(m.Monument, -1);
        if (Subs.Radon)
            Subs.Radon->UpdateFrame(m.Radon, -1);
        if (Subs.Income)
            Subs.Income->UpdateFrame(m.IncomeAddOn, -1);
        if (Subs.Unfinished)
            Subs.Unfinished->UpdateFrame(1, -1);
        if (Subs.Share)
            Subs.Share->UpdateFrame(-1, -1);
    }
    ApplyKpCall(Subs.Kp, m.Kp);
    if (Subs.Wear)
        Subs.Wear->UpdateFrame(m.WearMode, D);
}

void SetOwnerDecree(QWidget *form, TQXMethod *method)
{
    SetOwnerVyhlaska(form, GetVyhlaskaOfMethod(method));
}

void RadioButtonsBelowTitle(TQXGroupBoxEx *group)
{
    // The buttons move down by 8 and the box grows by the same 8, so the last button keeps its
    // distance from the bottom edge. Calling this twice would shift them twice.
    for (QWidget *button : group->findChildren<TQXRadioButton *>())
        button->move(button->x(), button->y() + 8);
    group->resize(group->width(), group->height() + 8);
}
