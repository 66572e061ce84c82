// The wear sub-frame.
#include "MOpotrebeniFrame.h"

#include "Cp1250.h"
#include "FrameKit.h"
#include "Opotrebeni.h"
#include "OpotrebeniLayout.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXFormat.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "FrameContext.h"

#include <QTimer>

// Shows and edits how the wear of a record is determined, using stacked panels whose visibility
// follows the chosen variant. UpdateFrame stores the mode and decree byte and replays the
// variant's event, which picks the panels and shows a percentage. A user's edit of age, lifetime
// or year goes through FieldChanged instead, which computes on the record and reloads the edits
// that depend on it. Both paths end in ShowPercent. After an edit, a deferred ShowComputedWear
// rereads the record, and FShowing keeps such replays from being stored as a user's choice.
TFOpotrebeniFrame::TFOpotrebeniFrame(QWidget *owner)
    : TQXFrame(owner), P1(FramePanel(this, "QXPanel1", 0, 600, 24)), P2(FramePanel(this, "QXPanel2", 24, 600, 24)),
      P3(FramePanel(this, "QXPanel3", 48, 600, 24)), P4(FramePanel(this, "QXPanel4", 72, 600, 24)), P5(FramePanel(this, "QXPanel5", 96, 600, 24)),
      P6(FramePanel(this, "QXPanel6", 120, 600, 24)), QXSelection1(new TQXSelection(P1, "Opotrebeni typ")),
      QXIntEdit1(new TQXIntEdit(P2, "Stari")), QXIntEdit2(new TQXIntEdit(P3, "Dalsi zivotnost")),
      QXIntEdit3(new TQXIntEdit(P3, "Celkova zivotnost")), QXIntEdit4(new TQXIntEdit(P5, "Celkova zivotnost")),
      QXStringEdit1(new TQXStringEdit(P2, "Rok")), QXDoubleEdit1(new TQXDoubleEdit(P4, "Opotrebeni")),
      QXDoubleEdit2(new TQXDoubleEdit(P5, "Konstr dlouhe ziv"))
{
    setObjectName(QStringLiteral("FOpotrebeniFrame1"));
    Hint = "Opotrebeni";
    resize(600, 144);
    FrameLabel(P1, "Opotřebení:"_cz, 8, 3, 0, true);
    VarLabel = FrameLabel(P1, "Varianta:", 110, 3);
    QXSelection1->setObjectName(QStringLiteral("QXSelection1"));
    QXSelection1->setGeometry(170, 2, 200, 20);
    FrameLabel(P2, "Stáří:"_cz, 8, 3);
    QXIntEdit1->setObjectName(QStringLiteral("QXIntEdit1"));
    QXIntEdit1->setGeometry(110, 2, 60, 20);
    FrameLabel(P2, "Rok výstavby:"_cz, 190, 3);
    QXStringEdit1->setObjectName(QStringLiteral("QXStringEdit1"));
    QXStringEdit1->setGeometry(290, 2, 80, 20);
    FrameLabel(P3, "Předpokládaná další životnost:"_cz, 8, 3);
    QXIntEdit2->setObjectName(QStringLiteral("QXIntEdit2"));
    QXIntEdit2->setGeometry(200, 2, 60, 20);
    FrameLabel(P3, "Celková životnost:"_cz, 280, 3);
    QXIntEdit3->setObjectName(QStringLiteral("QXIntEdit3"));
    QXIntEdit3->setGeometry(400, 2, 60, 20);
    FrameLabel(P4, "Odhadnuté opotřebení:"_cz, 8, 3);
    QXDoubleEdit1->setObjectName(QStringLiteral("QXDoubleEdit1"));
    QXDoubleEdit1->DecimalPlaces = 2;
    QXDoubleEdit1->setGeometry(200, 2, 70, 20);
    FrameLabel(P4, "%", 274, 3);
    FrameLabel(P5, "Základní životnost stavby:"_cz, 8, 3);
    QXIntEdit4->setObjectName(QStringLiteral("QXIntEdit4"));
    QXIntEdit4->setGeometry(200, 2, 60, 20);
    FrameLabel(P5, "Stav konstrukcí dlouhodobé životnosti:"_cz, 280, 3);
    QXDoubleEdit2->setObjectName(QStringLiteral("QXDoubleEdit2"));
    QXDoubleEdit2->DecimalPlaces = 2;
    QXDoubleEdit2->setGeometry(520, 2, 60, 20);
    FrameLabel(P6, "Opotřebení:"_cz, 8, 3);
    ResultLabel = FrameLabel(P6, "0.00 %", 110, 3, 120, true);
    ResultLabel->setObjectName(QStringLiteral("ResultLabel"));

    for (TQXIntEdit *e : {QXIntEdit1, QXIntEdit2, QXIntEdit3, QXIntEdit4}) {
        e->IntType = itWord;
        e->allowedNaN = true;  // an empty field is no value (0xFFFF)
    }
    QXDoubleEdit1->allowedNaN = true;
    // The limits fit together: the largest age plus the largest remaining lifetime, 10000 + 10000,
    // is just the largest total, 20000.
    QXIntEdit1->MaxValue = QXIntEdit2->MaxValue = 10000;
    QXIntEdit3->MaxValue = 20000;

    // The list is a member so that the pointer given to SetParams outlives this constructor.
    // Wherever FVariants is replaced, SetParams follows at once, because the old Data() pointer
    // may no longer be valid.
    FVariants = OpotrebeniVariantList(OfferMode);
    // Uses OfferMode as it stands when the selection asks, not the mode at construction.
    QXSelection1->OnSetParams = [this](TQXSelection *s) {
        FVariants = OpotrebeniVariantList(OfferMode);
        s->SetParams(FVariants.Data());
    };
    QXSelection1->SetParams(FVariants.Data());
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) { QXSelection1ChangeData(value, fromLoad); };
    // Makes a handler bound to one field number. Loaded values are dropped, so filling the edits
    // from a record starts no computation.
    const auto onUser = [this](uint8_t field) {
        return [this, field](TQXIntEdit *, int64_t, bool fromLoad) {
            if (!fromLoad)
                FieldChanged(field);
        };
    };
    QXIntEdit1->OnChangeData = onUser(0);
    QXIntEdit2->OnChangeData = onUser(1);
    QXIntEdit3->OnChangeData = onUser(2);
    // Clearing the year is ignored as well, so the age and lifetimes stay as they are until a year
    // is typed.
    QXStringEdit1->OnChangeData = [this](TQXStringEdit *, const TQXString &value, bool fromLoad) {
        if (!fromLoad && !value.IsEmpty())
            FieldChanged(6);
    };
}

// Both arguments are stored first because the variant's event reads them. Mode 0 and unknown modes
// return early and do not replay the event; modes 5 and 6 offer no choice of variant but still
// replay it.
void TFOpotrebeniFrame::UpdateFrame(int32_t mode, int32_t param)
{
    OfferMode = mode;
    DecreeByte = static_cast<uint8_t>(param);
    switch (mode) {
    case 0:
        hide();
        return;
    case 1:
    case 2:
    case 3:
    case 4:
        // The variants of the new mode must be in place before ReloadValue brings back the stored
        // choice.
        FVariants = OpotrebeniVariantList(mode);
        QXSelection1->SetParams(FVariants.Data());
        VarLabel->show();
        QXSelection1->show();
        QXSelection1->ReloadValue();
        break;
    case 5:
        VarLabel->hide();
        QXSelection1->hide();
        break;
    case 6:
        VarLabel->hide();
        QXSelection1->hide();
        // The event fired below can still rearrange these panels, unless the layout of its action
        // is Keep.
        P3->hide();
        P4->show();
        P5->hide();
        P6->hide();
        StackPanels({P1, P2, P3, P4, P5, P6}, 0);
        break;
    default:
        return;
    }
    // The flag covers just this call, so it works only while ChangeData runs the handler before
    // returning. A postponed handler would find the flag down and store the method.
    FShowing = true;
    QXSelection1->ChangeData(false);
    FShowing = false;
}

// P1 is not part of the mask and keeps its visibility. The height returned by StackPanels becomes
// the frame's height; the width is left alone.
void TFOpotrebeniFrame::ApplyPanels(uint8_t panels)
{
    ShowIf(P2, panels & OP_P2);
    ShowIf(P3, panels & OP_P3);
    ShowIf(P4, panels & OP_P4);
    ShowIf(P5, panels & OP_P5);
    ShowIf(P6, panels & OP_P6);
    resize(width(), StackPanels({P1, P2, P3, P4, P5, P6}, 0));
}

// A missing result is shown as zero, so the label reads the same for "not computed" and for a
// computed wear of 0.
void TFOpotrebeniFrame::ShowPercent(bool computed, double percent)
{
    ResultLabel->setText(ToQString(FormatFloat(computed ? percent : 0.0, 2, false) + " %"));
}

// Turns the selected value, together with mode and decree, into an action that names a layout, a
// method and whether to compute. Without a record not even the panels change.
void TFOpotrebeniFrame::QXSelection1ChangeData(int64_t value, bool fromLoad)
{
    TQXDataObject *record = GetData();
    if (!record)
        return;
    const TOpotrebeniAction a = OpotrebeniVariantAction(OfferMode, DecreeByte, static_cast<int>(value));
    if (a.Layout != TOpotrebeniLayout::Keep)
        ApplyPanels(OpotrebeniPanels(a.Layout));
    if (a.Layout == TOpotrebeniLayout::Estimate || a.Layout == TOpotrebeniLayout::ShortEstimate)
        QXDoubleEdit1->ReloadValue();
    // only the user's choice is stored; shown or loaded, the record stays as the computation
    // left it
    const bool chosen = !fromLoad && !FShowing;
    double percent = 0;
    bool computed = false;
    // The estimate takes precedence over Method, and this branch writes no method to the record. A
    // negative Method without the estimate falls through both branches and shows zero.
    if (a.Estimate8) {
        computed = OpotrebeniShownPercent(*record, OPOT_ESTIMATE, percent);
    } else if (a.Method >= 0) {
        const auto method = static_cast<uint8_t>(a.Method);
        if (chosen)
            record->SetByte("Opotrebeni met", method);
        // A fresh choice is computed with 255, which matches none of the field numbers 0, 1, 2 and
        // 6. A shown or loaded variant asks for the percentage to show instead.
        if (a.Compute)
            computed = chosen ? OpotrebeniPercent(*record, method, 255, percent, 0)
                              : OpotrebeniShownPercent(*record, method, percent);
    }
    ShowPercent(computed, percent);
}

// Finds the method that fits the edited field, computes with it and rereads the other edits.
// Example in mode 4: typing the total lifetime gives field 2, so FTypedLifetime becomes 2, the
// year passed is 0 and the last argument is false; then age and remaining lifetime are reloaded
// while the total is left alone.
void TFOpotrebeniFrame::FieldChanged(uint8_t field)
{
    TQXDataObject *record = GetData();
    if (!record)
        return;
    // Remembered before the method is looked up, so the choice counts even if this edit leads to
    // no computation.
    if (field == 1 || field == 2)
        FTypedLifetime = field;
    const int method = OpotrebeniFieldMethod(OfferMode, DecreeByte, *record, field);
    if (method < 0)
        return;
    // Just the age and year edits need the valuation year; the lifetime edits pass 0.
    const int32_t year = field == 0 || field == 6 ? FrameValuationYear(this) : 0;
    double percent = 0;
    const bool computed =
        OpotrebeniPercent(*record, static_cast<uint8_t>(method), field, percent, year, FTypedLifetime == 1);
    if (OfferMode == 5 || OfferMode == 6) {
        QXIntEdit1->ReloadValue();
    } else {
        // The edited field is skipped so that a reload does not replace what the user is typing. A
        // year edit is field 6 and therefore reloads all three.
        if (field != 0)
            QXIntEdit1->ReloadValue();
        if (field != 1)
            QXIntEdit2->ReloadValue();
        if (field != 2)
            QXIntEdit3->ReloadValue();
    }
    // This is an interim figure. The single shot below runs from the event loop with this frame as
    // its context, so Qt drops it if the frame is destroyed first.
    ShowPercent(computed, percent);
    // The document computes the wear after this edit, and may find what the frame cannot (the
    // completion year stands in for an age left empty): the frame then shows its figures.
    QTimer::singleShot(0, this, [this] { ShowComputedWear(); });
}

// Runs after control has returned to the event loop, so the record has to be checked again. An
// edit with the focus is not reloaded, which keeps half-typed input.
void TFOpotrebeniFrame::ShowComputedWear()
{
    if (!GetData())
        return;
    for (TQXIntEdit *e : {QXIntEdit1, QXIntEdit2, QXIntEdit3})
        if (!e->hasFocus())
            e->ReloadValue();
    // With the flag up the handler takes the path of a shown variant: it reads the percentage from
    // the record and does not store the method.
    FShowing = true;
    QXSelection1->ChangeData(false);
    FShowing = false;
}
