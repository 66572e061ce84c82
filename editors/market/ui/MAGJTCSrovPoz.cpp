/*
 * Edits one parcel in a window of its own and decides, on closing, whether the parcel is kept,
 * dropped or restored. The opener binds the parcel, then calls Setup, which fixes add or edit mode
 * and takes the backup. The buttons set FCancel and start the close; FormCloseQuery may refuse it
 * or turn it into a cancel, and FormClose carries out the outcome. Abandon skips both decisions
 * when the list or the owner goes away.
 */
#include "MAGJTCSrovPoz.h"

#include "ComparableParcel.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MAGIndexFrame.h"
#include "MarketSheets.h"
#include "QXButton.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

TFAGJTCSrovPoz::TFAGJTCSrovPoz(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FAGJTCSrovPoz"));
    setWindowTitle(ToQString("Zadání srovnatelného pozemku"_cz));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    auto *content = new QWidget;
    scroll->setWidget(content);
    scroll->setWidgetResizable(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    FrameLabel(content, "Název:"_cz, 8, 10);
    QXStringEdit1 = new TQXStringEdit(content, "Nazev");
    QXStringEdit1->setObjectName(QStringLiteral("QXStringEdit1"));
    QXStringEdit1->setGeometry(70, 8, 320, 20);
    FrameLabel(content, "Kód k. ú.:"_cz, 400, 10);
    QXIntEdit1 = new TQXIntEdit(content, "KKU");
    QXIntEdit1->setObjectName(QStringLiteral("QXIntEdit1"));
    QXIntEdit1->IntType = itDWord;
    QXIntEdit1->UseNrSeparator = false;
    QXIntEdit1->setGeometry(470, 8, 90, 20);
    FrameLabel(content, "P. č.:"_cz, 570, 10);
    QXStringEdit2 = new TQXStringEdit(content, "PC");
    QXStringEdit2->setObjectName(QStringLiteral("QXStringEdit2"));
    QXStringEdit2->setGeometry(610, 8, 230, 20);

    FrameLabel(content, "Výměra:"_cz, 8, 36);
    QXDoubleEdit1 = new TQXDoubleEdit(content, "Vymera");
    QXDoubleEdit1->setObjectName(QStringLiteral("QXDoubleEdit1"));
    QXDoubleEdit1->setGeometry(70, 34, 120, 20);
    FrameLabel(content, "m2", 196, 36);
    FrameLabel(content, "BPEJ:", 400, 36);
    QXIntEdit2 = new TQXIntEdit(content, "BPEJ");
    QXIntEdit2->setObjectName(QStringLiteral("QXIntEdit2"));
    QXIntEdit2->IntType = itDWord;
    QXIntEdit2->FixedDigits = 5;
    QXIntEdit2->UseNrSeparator = false;
    QXIntEdit2->setGeometry(470, 34, 90, 20);
    FrameLabel(content, "Cena:", 570, 36);
    QXDoubleEdit2 = new TQXDoubleEdit(content, "CS");
    QXDoubleEdit2->setObjectName(QStringLiteral("QXDoubleEdit2"));
    QXDoubleEdit2->DecimalPlaces = 2;
    QXDoubleEdit2->setGeometry(610, 34, 130, 20);
    FrameLabel(content, "Kč"_cz, 746, 36);

    IndexFrame = new TFAGJTCIndexFrame(this);
    IndexFrame->setParent(content);
    // Comes before the button row is placed, because the column count determines the frame height
    // that the row's position is computed from.
    IndexFrame->SetTwoColumns(true);
    IndexFrame->move(8, 64);

    const int buttons = IndexFrame->y() + IndexFrame->height() + 8;
    QXButton1 = MarketButton(content, "QXButton1", "Použít"_cz, 8, buttons, 100);
    QXButton2 = MarketButton(content, "QXButton2", "Zrušit"_cz, 116, buttons, 100);
    // The two-column frame is 2 * 420 + 6 = 846 wide, so the content becomes 862 rather than 850
    // and the window 866. The height stops at 760, and the rest is reached by scrolling.
    content->resize(std::max(850, IndexFrame->width() + 16), buttons + 34);
    resize(content->width() + 4, std::min(content->height() + 4, 760));

    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    OnCloseQuery = [this](TQXForm *, bool &canClose) { FormCloseQuery(canClose); };
    OnClose = [this](TQXForm *, TCloseAction &action) {
        action = caFree;
        FormClose();
    };
    QXStringEdit1->setFocus();
}

// Defined here, where TQXDataClassObject is a complete type: the unique_ptr holding the backup
// could not delete it from the header, which has just a forward declaration.
TFAGJTCSrovPoz::~TFAGJTCSrovPoz() = default;

// Call it after the parcel is bound, since edit mode copies the backup from GetData. In add mode
// no backup is needed: cancelling deletes the new parcel.
void TFAGJTCSrovPoz::Setup(TQXListView *view, TQXList *list)
{
    FView = view;
    FList = list;
    FAdding = list != nullptr;
    FList.OnGone = [this] {
        if (!FAbandoned)
            Abandon();
    };
    if (!list)
        if (auto *parcel = dynamic_cast<TQXDataClassObject *>(GetData()))
            FBackup = std::make_unique<TQXDataClassObject>(parcel);
}

// The order matters. FAbandoned makes FormClose return early and FCancel silences the input check;
// the parcel is fetched before unbinding clears it, and the mode is read before FAdding is reset.
// No backup is assigned here, so a listed parcel keeps the edits made so far.
void TFAGJTCSrovPoz::Abandon()
{
    FAbandoned = true;
    FCancel = true;
    // nothing may be stored into the parcel any more: a new one is the window's own, a listed
    // one is about to go with its list
    auto *parcel = dynamic_cast<TQXDataClassObject *>(GetData());
    SetDataObject(nullptr, nullptr);
    if (Adding())
        delete parcel;
    FList = nullptr;
    FAdding = false;
    CloseWindow();
}

// FCancel is false from the start, so a close that goes through neither button is handled as this
// one is: checked, then stored.
void TFAGJTCSrovPoz::QXButton1Click()
{
    FCancel = false;
    TryClose();
}

void TFAGJTCSrovPoz::QXButton2Click()
{
    FCancel = true;
    CloseWindow();
}

// Returns true when the parcel is valid or none is bound. On failure it moves the focus to the
// offending field, so that the user lands there if the close is refused.
bool TFAGJTCSrovPoz::CheckInput(std::string &error)
{
    TQXDataObject *parcel = GetData();
    if (!parcel)
        return true;
    TParcelField field = TParcelField::None;
    error = ComparableParcelError(*parcel, field);
    QWidget *focus = field == TParcelField::CadastralArea ? static_cast<QWidget *>(QXIntEdit1)
                     : field == TParcelField::ParcelNumber ? static_cast<QWidget *>(QXStringEdit2)
                     : field == TParcelField::Area         ? static_cast<QWidget *>(QXDoubleEdit1)
                     : field == TParcelField::Bpej         ? static_cast<QWidget *>(QXIntEdit2)
                     : field == TParcelField::Price        ? static_cast<QWidget *>(QXDoubleEdit2)
                                                           : nullptr;
    if (focus)
        focus->setFocus();
    return error.empty();
}

// An invalid parcel is not stored: answering yes keeps the window open for correction, while no
// sets FCancel, and FormClose then drops a new parcel or restores an edited one.
void TFAGJTCSrovPoz::FormCloseQuery(bool &canClose)
{
    canClose = true;
    if (FCancel)
        return;
    std::string error;
    if (CheckInput(error))
        return;
    const std::string question = ComparableParcelQuestion(Adding(), error);
    if (QXMessageBox(TQXString(question.c_str()), TQXString("Chyba"), MB_YESNO | MB_ICONERROR) == IDYES)
        canClose = false;
    else
        FCancel = true;
}

// Cancelling an edit still has to write, because the edits went straight into the parcel: the
// backup is assigned over them. Prices are computed before a new parcel is inserted, so the list
// receives it finished.
void TFAGJTCSrovPoz::FormClose()
{
    auto *parcel = dynamic_cast<TQXDataClassObject *>(GetData());
    if (FAbandoned || !parcel)
        return;
    if (FCancel) {
        if (Adding())
            delete parcel;
        else if (FBackup)
            parcel->Assign(FBackup.get());
    } else {
        ComputeComparableParcelPrices(*parcel);
        if (Adding())
            FList->Insert(parcel);
    }
    // The parcel may have been deleted just above, so the window must let go of the pointer before
    // it is destroyed itself.
    Data = nullptr;
    if (FView) {
        FView->GetData();
        // the list changed (or a restored parcel) without a control of the method's frame: the
        // method's value and the document's changed state follow only when told
        if (!(FCancel && Adding()))
            CallHook(&TQXConfig::DataChangedHook, FView);
    }
}
