// The other buildings of a valued building.
#include "MOstatniStavbyFrame.h"

#include "Cp1250.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "KindFrameLayout.h"
#include "KVAElements.h"
#include "MObjekt4Multi.h"
#include "Posudek.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXQt.h"

#include <QHeaderView>

// Builds a two-column list of whole valued objects and a frame that shows one such list for a
// building. Adding a line creates the object inside the new element, and opening a line hands that
// object to its own window. Both callbacks capture the frame pointer and ask it for its context
// when they run, so the frame must live as long as the view.
TQXListView *MultiObjectListView(QWidget *parent, QWidget *frame, const char *reference, const char *addLine,
                                 uint8_t kind, int list)
{
    auto *view = new TQXListView(parent, reference);
    view->ColumnReferences = {TQXString("Name"), TQXString("Cena")};
    view->EnableAdding = true;
    view->AutoHeight = false;
    view->LastLineText = TQXString(addLine);
    view->Icon1Reference = TQXString("Status");
    view->setHeaderLabels({ToQString("Název"_cz), QStringLiteral("Cena")});
    view->setColumnWidth(0, 500);
    view->setColumnWidth(1, 150);
    view->headerItem()->setTextAlignment(1, Qt::AlignRight);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The decree is read at insertion, so a new object follows the frame's decree at that moment.
    view->OnInsertItem = [frame, kind, list](TQXListView *, TQXList *, TQXDataObject *element) {
        if (element)
            NewListObject(*element, FrameOwnerReview(frame), AccessoryDescriptor(kind, FrameDecree(frame), list));
    };
    view->OnCreateInterface = [frame](TQXListView *v, TQXList *list, TQXDataObject *element) {
        auto *object = element ? dynamic_cast<TQXObject *>(element->GetBasic("Object")) : nullptr;
        if (!object)
            return;
        // the element's place in the list: a row added through the add line is not the
        // view's current row (that stays on the add line)
        int32_t row = -1;
        // Compares pointers, so the third element gives row 2. Without a list, or if the element
        // is not in it, row stays -1; the loop ends at the first match.
        for (uint16_t i = 0; list && i < list->GetSize() && row < 0; ++i)
            if (dynamic_cast<TQXDataObject *>(list->GetItem(i)) == element)
                row = i;
        OpenMultiItemWindow(object, v, row, frame);
    };
    return view;
}

// The panel is the view's parent, while the frame itself is passed separately as the source of
// review and decree.
TFOstatniStavbyFrame::TFOstatniStavbyFrame(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FOstatniStavbyFrame1"));
    resize(700, 260);
    auto *panel = FramePanel(this, "QXPanel1", 0, 700, 260);
    FrameLabel(panel, "Ocenění ostatních staveb:"_cz, 8, 4, 0, true);
    QXListView1 = MultiObjectListView(panel, this, "Prislusenstvi objekty", "Přidat objekt"_cz, KIND_BUDOVA, 0);
    QXListView1->setObjectName(QStringLiteral("QXListView1"));
    QXListView1->setGeometry(8, 24, 680, 230);
}
