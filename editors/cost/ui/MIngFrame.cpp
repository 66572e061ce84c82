// The engineering-structure frame.
#include "MIngFrame.h"

#include "CellTable.h"
#include "CostUi.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "InzenyrskeTables.h"
#include "MAditionalFrame.h"
#include "MKPFrame.h"
#include "MKPamatkaFrame.h"
#include "MNedostavbaFrame.h"
#include "MOpotrebeniFrame.h"
#include "MRadonFrame.h"
#include "MVPodilFrame.h"
#include "OtherStructures.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"

#include <QLabel>

#include <algorithm>
#include <utility>

namespace {

constexpr uint32_t BANK_METHODOLOGY = 256;

}  // namespace

TFIngFrame::TFIngFrame(QWidget *owner) : TFOtherFrame(owner, "Zatřídění"_cz, "Popis", 10)
{
    setObjectName(QStringLiteral("FIngFrame"));
    ClassPanel = FramePanel(Content, "ClassPanel", 0, 720, 0);
    // The order of these rows is fixed: Rows[0] to Rows[4] are addressed by index here, in the
    // kind handler and in UpdateFrame.
    Rows = BuildRows(
        ClassPanel,
        {
            {TRowKind::Selection, "IngMainSelection", "MainTyp", "Inženýrská stavba:"_cz, nullptr, 0, 200, 240},
            {TRowKind::Selection, "IngSelection1", "Typ", "Typ stavby:", nullptr, 0, 200, 480},
            {TRowKind::Selection, "IngSelection2", "Objekt", "Objekt:", nullptr, 0, 200, 420},
            {TRowKind::Selection, "IngSelection3", "Konstrukce", "Jnenovitá světlost potrubí DN:"_cz, nullptr, 0, 200,
             420},
            {TRowKind::Double, "IngDoubleEdit1", "Hloubka", "Hloubka uložení potrubí:"_cz, "m", 2, 200, 110},
        },
        720);
    IngMainSelection = static_cast<TQXSelection *>(Rows[0].Control);
    IngSelection1 = static_cast<TQXSelection *>(Rows[1].Control);
    IngSelection2 = static_cast<TQXSelection *>(Rows[2].Control);
    IngSelection3 = static_cast<TQXSelection *>(Rows[3].Control);
    IngMainSelection->AlwaysChange = true;
    // The captions of the object and construction rows are kept because their texts change with
    // the chosen kind; the ones given above only stand until then.
    IngLabel1 = Rows[2].Caption;
    IngLabel1->setObjectName(QStringLiteral("IngLabel1"));
    IngLabel2 = Rows[3].Caption;
    IngLabel2->setObjectName(QStringLiteral("IngLabel2"));
    QXButton1 = new TQXButton(Rows[0].Panel, ToQString("Převzít data ze stávajícího stavu"_cz));
    QXButton1->setObjectName(QStringLiteral("QXButton1"));
    QXButton1->setGeometry(450, 1, 240, 22);
    // Hidden until UpdateFrame finds the bank methodology and data marked "Is FullFuture".
    QXButton1->hide();

    std::vector<TBuiltRow> quantity;
    QuantityPanel = RowPanel(
        Content, "QuantityPanel",
        {{TRowKind::Expression, "QXExpEdit1", "Mnozstvi", "Množství:"_cz, nullptr, 2, 200, 120},
         {TRowKind::Double, "IngCena", "Jed cena", "Jednotková cena:"_cz, "Kč/m3 zastavěné plochy"_cz, 2, 200, 120},
         {TRowKind::Check, "QXCheckBox1", "Stavba movita", "Stavba bez základů"_cz}},
        &quantity, 720);
    static_cast<TQXExpEdit *>(quantity[0].Control)->ResultText = TQXString("= % jedn.");
    // The unit beside the price is replaced whenever a kind is applied, so its label is kept too.
    IngLabel = quantity[1].Unit;
    IngLabel->setObjectName(QStringLiteral("IngLabel"));
    Sub(Subs.Kp);
    Sub(FAditionalFrame1)->ForEngineeringStructure();
    // Shown by UpdateFrame under the bank methodology only.
    FAditionalFrame1->hide();
    Sub(Subs.Monument);
    Sub(Subs.Unfinished);
    Sub(Subs.Wear);
    Sub(Subs.Radon);
    Sub(Subs.Share);
    Order = {ClassPanel,      QuantityPanel, Subs.Kp,    FAditionalFrame1, Subs.Monument,
             Subs.Unfinished, Subs.Wear,     Subs.Radon, Subs.Share};

    // The roles do not depend on the decree, so they are read once. The other lists are read again
    // on each request, from the decree and the current data. All four are held in members so that
    // the pointers given to the selections outlive the handlers.
    FRoles = GetBuildingRoleSelItems();
    IngMainSelection->SetParams(FRoles.Data());
    IngMainSelection->OnSetParams = [this](TQXSelection *s) { s->SetParams(FRoles.Data()); };
    IngSelection1->OnSetParams = [this](TQXSelection *s) {
        FKinds = GetEngineeringStructureSelItems(Decree());
        s->SetParams(FKinds.Data());
    };
    // Without data, or when the kind has no objects, the selection gets a null list and FObjects
    // is emptied.
    IngSelection2->OnSetParams = [this](TQXSelection *s) {
        TQXDataObject *data = GetData();
        std::optional<TSelItems> objects =
            data ? GetEngineeringStructureObjects(Decree(), data->GetByte("Typ")) : std::nullopt;
        FObjects = objects ? *objects : TSelItems();
        s->SetParams(objects ? FObjects.Data() : nullptr);
    };
    // Reads both the kind and the object from the data, so these must be up to date before the
    // handler is called. Without data the previous list stays.
    IngSelection3->OnSetParams = [this](TQXSelection *s) {
        if (TQXDataObject *data = GetData()) {
            FConstructions =
                GetEngineeringStructureConstructions(Decree(), data->GetByte("Typ"), data->GetByte("Objekt"));
            s->SetParams(FConstructions.Data());
        }
    };
    // The load flag is dropped: the role sets up the coefficient sub-frame in the same way on a
    // load and on a user's choice.
    IngMainSelection->OnChangeData = [this](TQXSelection *, int64_t value, bool) { IngMainSelectionChangeData(value); };
    IngSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        IngSelection1ChangeData(value, fromLoad);
    };
    IngSelection2->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        IngSelection2ChangeData(value, fromLoad);
    };
    IngSelection3->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        IngSelection3ChangeData(value, fromLoad);
    };
    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
}

// A negative value means that no role is chosen and leaves the coefficient sub-frame as it was.
void TFIngFrame::IngMainSelectionChangeData(int64_t value)
{
    if (value < 0)
        return;
    ApplyKpCall(Subs.Kp, IngRoleKpCall(Decree(), static_cast<uint8_t>(value)));
    Subs.Kp->QXCheckBox1->ChangeData(false);
}

// Applies a new kind from the top down: captions, object and construction lists, price, unit and
// finally the layout. On a load the stored object, construction and price are kept; on a user's
// change they start again from the first entries.
void TFIngFrame::IngSelection1ChangeData(int64_t value, bool fromLoad)
{
    TQXDataObject *data = GetData();
    if (!data || value < 0)
        return;
    // 255 is not used as a kind: the selection moves to its first entry, and no catalogue lookup
    // below runs with 255.
    if (value == 255) {
        IngSelection1->SetFirst(false);
        return;
    }
    const uint8_t d = Decree();
    const auto kind = static_cast<uint32_t>(value);
    // The depth row is shown for some kinds only, which is why the panel is fitted again at the
    // end.
    Rows[4].Panel->setVisible(IngDepthRow(kind));
    IngLabel1->setText(ToQString(IngObjectCaption(GetEngineeringStructureObjectLabel(d, kind))));
    IngLabel2->setText(ToQString(IngConstructionCaption(GetEngineeringStructureConstructionLabel(d, kind))));
    // each selection moves to 10 pixels right of its caption
    for (auto [label, selection] : {std::pair{IngLabel1, IngSelection2}, std::pair{IngLabel2, IngSelection3}}) {
        // The label must take the width of its new text before that width is used. A caption at x
        // = 8 that is 230 wide puts the selection at 248; one 150 wide would give 168, so the
        // selection stays at 200.
        label->adjustSize();
        selection->move(std::max(200, label->x() + label->width() + 10), selection->y());
    }
    // The old object and construction numbers belong to the previous kind. They are cleared before
    // the lists are refilled, because the construction list is chosen by the stored object.
    if (!fromLoad) {
        data->SetByte("Objekt", 0);
        data->SetByte("Konstrukce", 0);
    }
    IngSelection2->OnSetParams(IngSelection2);
    IngSelection3->OnSetParams(IngSelection3);
    // The values are reloaded only once the new lists are in place, so that they are looked up
    // among the right entries.
    IngSelection2->ReloadValue();
    IngSelection3->ReloadValue();
    if (!fromLoad) {
        IngSelection2->SetFirst(false);
        IngSelection3->SetFirst(false);
        // Object 0 and construction 0 match the values reset above. The price is written after
        // both SetFirst calls, so it is the one that remains.
        data->SetDouble("Jed cena", GetEngineeringStructureUnitPrice(d, kind, 0, 0));
    }
    ReloadPrice();
    IngLabel->setText(ToQString(GetEngineeringStructureUnitText(d, kind, true)));
    IngLabel->adjustSize();
    // The list of the inflation selection is taken from the hosted method, so it is asked for
    // again after the kind has changed.
    Subs.Kp->RefreshInflationList(fromLoad);
    FitPanel(ClassPanel, {Rows[0].Panel, Rows[1].Panel, Rows[2].Panel, Rows[3].Panel, Rows[4].Panel});
    Stack();
}

// The same steps as for a kind, one level lower: only the construction is reset, and the captions,
// unit and layout stay.
void TFIngFrame::IngSelection2ChangeData(int64_t value, bool fromLoad)
{
    TQXDataObject *data = GetData();
    if (!data || value < 0)
        return;
    const uint8_t d = Decree();
    // Cleared before both the list and the price are worked out. On a user's change the price
    // below is therefore that of construction 0; on a load it is worked out from the stored
    // construction but not written.
    if (!fromLoad)
        data->SetByte("Konstrukce", 0);
    IngSelection3->OnSetParams(IngSelection3);
    const double price = GetEngineeringStructureUnitPrice(d, data->GetByte("Typ"), static_cast<uint32_t>(value),
                                                          data->GetByte("Konstrukce"));
    IngSelection3->ReloadValue();
    if (!fromLoad) {
        // SetFirst comes before the price is stored, so the price worked out above has the last
        // word.
        IngSelection3->SetFirst(false);
        data->SetDouble("Jed cena", price);
    }
    ReloadPrice();
    Subs.Kp->RefreshInflationList(fromLoad);
}

// A load is ignored, so that a stored unit price, perhaps typed by hand, is not overwritten by the
// catalogue. On a user's change the kind and object come from the data and the construction from
// the new value.
void TFIngFrame::IngSelection3ChangeData(int64_t value, bool fromLoad)
{
    TQXDataObject *data = GetData();
    if (!data || value < 0 || fromLoad)
        return;
    data->SetDouble("Jed cena",
                    GetEngineeringStructureUnitPrice(Decree(), data->GetByte("Typ"), data->GetByte("Objekt"),
                                                     static_cast<uint32_t>(value)));
    ReloadPrice();
}

void TFIngFrame::ReloadPrice()
{
    // The price edit has no member of its own and is found by the object name given to its row in
    // the constructor. If the row is renamed there, the shown price silently stops following the
    // data.
    if (auto *price = findChild<TQXDoubleEdit *>(QStringLiteral("IngCena")))
        price->ReloadValue();
}

// Copies the data of the first building method of the current state over this frame's data.
// Nothing happens without a document, a matching method or data of its own.
void TFIngFrame::QXButton1Click()
{
    TQXReview *document = FrameOwnerReview(this);
    TQXMethod *m = document ? FindCurrentBuildingMethod(document) : nullptr;
    if (!m || !GetData())
        return;
    GetData()->Assign(&m->Data);
    // Assign changes the data behind the controls, so they are all reloaded before the change is
    // reported.
    ReloadControls();
    CallHook(&TQXConfig::DataChangedHook, QXButton1);
}

void TFIngFrame::UpdateFrame(int32_t, int32_t)
{
    const uint8_t D = Decree();
    ApplySubFrames(OtherSubFrameModes(TOtherKind::Ing, D), D);
    TQXReview *document = FrameOwnerReview(this);
    // Each pointer is tested before it is followed, so a frame without a document or methodology
    // counts as not being under the bank.
    const bool bank = document && document->Methodology && document->Methodology->Type == BANK_METHODOLOGY;
    // TestData comes first so that the flag is read only from data that has it.
    const bool future =
        bank && GetData() && GetData()->TestData("Is FullFuture") && GetData()->GetBool("Is FullFuture");
    QXButton1->setVisible(future);
    // The second tab, index 1, belongs to the bank methodology alone.
    QXPageControl1->setTabVisible(1, bank);
    FAditionalFrame1->setVisible(bank);
    if (bank) {
        // The bank entry depends on the state being valued: 16 for the full future state,
        // otherwise 15. It supplies both arguments for the additional frame.
        const TBankEntry entry = BankEntryOf(this, future ? 16 : 15);
        FAditionalFrame1->UpdateFrame(entry.PropertyType, entry.Mode);
    }
    FitPanel(ClassPanel, {Rows[0].Panel, Rows[1].Panel, Rows[2].Panel, Rows[3].Panel, Rows[4].Panel});
    Stack();
}

TQXMethod *FindCurrentBuildingMethod(TQXReview *document)
{
    for (uint16_t i = 0; i < document->GetObjectCount(); ++i) {
        TQXObject *object = document->GetObject(i);
        // An object without a section is skipped before its group code is read.
        if (!object || !object->Section || object->Section->GroupCode != TQXString("SG_OBJEKTY"))
            continue;
        // The first match in document order wins. When no method of a building object fits, the
        // search goes on with the next object.
        for (uint16_t k = 0; k < object->GetMethodCount(); ++k)
            if (TQXMethod *m = object->GetMethod(k);
                m && m->Variant && (m->Variant->Kind == 210 || m->Variant->Kind <= 6))
                return m;
    }
    return nullptr;
}

TQXComponent *CreateIngFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateOtherFrame<TFIngFrame>(method, owner);
}
