// The price coefficient sub-frame.
#include "MKPFrame.h"

#include "Cp1250.h"
#include "FrameKit.h"
#include "Ki.h"
#include "Posudek.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXUpDown.h"
#include "FrameContext.h"
#include "Vyhlaska.h"

namespace {

// The position in this list is part of the stored data: entry i is tied to bit i + 1 of "Map KP".
// Reordering the texts would give saved documents other kinds. The last entry, index 12, is also
// shown and hidden separately by Apply.
const char *const kKinds[13] = {"Výroba"_cz, "Obchod", "Doprava a spoje", "Školy a kultura"_cz, "Zdavotnictví"_cz,
                                "Zemědělství"_cz, "Bytové domy"_cz, "Sklady", "Inženýrské stavby"_cz, "Garáže"_cz,
                                "Rodinné domy"_cz, "Chaty", "Byty"};

}  // namespace

// QXPanel4 is the parent of three other panels and must exist before them. C++ initialises members
// in the order of their declaration in the class, not of this list, so the declarations have to
// keep that order. The positions given here are provisional, as Apply stacks the panels anew.
TFKPFrame::TFKPFrame(QWidget *owner)
    : TQXFrame(owner), QXPanel2(FramePanel(this, "QXPanel2", 0, 600, 24)), QXPanel4(FramePanel(this, "QXPanel4", 24, 600, 200)),
      QXPanel1(FramePanel(QXPanel4, "QXPanel1", 0, 600, 24)), QXPanel3(FramePanel(QXPanel4, "QXPanel3", 24, 600, 128)),
      KiPanel(FramePanel(QXPanel4, "KiPanel", 152, 600, 48)), KorekceKPPanel(FramePanel(this, "KorekceKPPanel", 224, 600, 50)),
      QXPanel5(FramePanel(this, "QXPanel5", 344, 600, 24))
{
    setObjectName(QStringLiteral("FKPFrame1"));
    Hint = "KP";
    resize(600, 368);
    QXCheckBox15 = new TQXCheckBox(QXPanel2, "Is prislusenstvi");
    QXCheckBox15->setObjectName(QStringLiteral("QXCheckBox15"));
    QXCheckBox15->setText(ToQString("Stavba je příslušenstvím jiné stavby"_cz));
    QXCheckBox15->setGeometry(8, 2, 300, 20);

    // The box gets no text here, because its caption depends on the layout and is set in Apply.
    QXCheckBox1 = new TQXCheckBox(QXPanel1, "No automaticky KP");
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setGeometry(8, 2, 230, 20);
    QXLabel6 = FrameLabel(QXPanel1, "Koeficient KP se nyní přebírá od stavby:"_cz, 250, 3);
    NameLabel = FrameLabel(QXPanel1, "", 500, 3, 100, true);
    NameLabel->setObjectName(QStringLiteral("NameLabel"));

    FrameLabel(QXPanel3, "Pro zjištění koeficientu Kp je nutné zadat typy objektů stojících na stejném pozemku."_cz, 8, 2);
    FrameLabel(QXPanel3, "Program sám zajistí výběr správného koeficientu Kp pro danou obec."_cz, 8, 20);
    for (int i = 0; i < 13; ++i) {
        KindBoxes[i] = new TQXCheckBox(QXPanel3, "Map KP");
        KindBoxes[i]->IntType = citDword;
        // All thirteen boxes share one double word and each owns one bit: the first is QXCheckBox2
        // with bit 1, the last QXCheckBox14 with bit 13.
        KindBoxes[i]->BitNr = i + 1;
        KindBoxes[i]->setObjectName(QStringLiteral("QXCheckBox%1").arg(i + 2));
        KindBoxes[i]->setText(ToQString(kKinds[i]));
        // Three boxes to a row: i = 4 falls in column 1 of row 1, at x = 198 and y = 59. The last
        // box, i = 12, starts at y = 110 and ends at 127, just inside the panel's height of 128.
        KindBoxes[i]->setGeometry(8 + (i % 3) * 190, 42 + (i / 3) * 17, 180, 17);
    }

    FrameLabel(KiPanel, "Zatřídění objektu dle SKP:"_cz, 8, 3);
    QXSelection1 = new TQXSelection(KiPanel, "Sel Ki");
    QXSelection1->setObjectName(QStringLiteral("QXSelection1"));
    QXSelection1->IntType = itDWord;
    QXSelection1->setGeometry(200, 2, 380, 20);
    FrameLabel(KiPanel, "Hodnota koeficientu Ki:"_cz, 8, 27);
    QXDoubleEdit2 = new TQXDoubleEdit(KiPanel, "Val Ki");
    QXDoubleEdit2->setObjectName(QStringLiteral("QXDoubleEdit2"));
    QXDoubleEdit2->DecimalPlaces = 3;
    // Not meant for typing: the value is filled in from the chosen SKP entry below.
    QXDoubleEdit2->setEnabled(false);
    QXDoubleEdit2->setGeometry(200, 26, 80, 20);

    QXCheckBox16 = new TQXCheckBox(KorekceKPPanel, "Is korekce KP");
    QXCheckBox16->setObjectName(QStringLiteral("QXCheckBox16"));
    QXCheckBox16->setText(ToQString("Korekce koeficientu Kp"));
    QXCheckBox16->setGeometry(8, 2, 200, 20);
    CorrectionLabel = FrameLabel(KorekceKPPanel, "Korekce koeficientu Kp:", 8, 27);
    QXDoubleEdit1 = new TQXDoubleEdit(KorekceKPPanel, "Korekce KP");
    QXDoubleEdit1->setObjectName(QStringLiteral("QXDoubleEdit1"));
    QXDoubleEdit1->DecimalPlaces = 1;
    // Starting limits only; SetupLayout replaces them with those of the layout.
    QXDoubleEdit1->MinValue = -10;
    QXDoubleEdit1->MaxValue = 10;
    QXDoubleEdit1->setGeometry(160, 26, 60, 20);
    QXUpDown1 = new TQXUpDown(KorekceKPPanel);
    QXUpDown1->setObjectName(QStringLiteral("QXUpDown1"));
    QXUpDown1->setGeometry(220, 26, 16, 20);
    QXUpDown1->SetAssociate(QXDoubleEdit1);
    QXRichText1 = new TQXRichText(KorekceKPPanel, "Zduvodneni");
    QXRichText1->setObjectName(QStringLiteral("QXRichText1"));
    QXRichText1->setGeometry(8, 50, 584, 60);

    FrameLabel(QXPanel5, "Koeficient inflace Ki:", 8, 3);
    // Bound to the same "Sel Ki" field as QXSelection1, so a choice in either one is stored in the
    // same place.
    QXSelection2 = new TQXSelection(QXPanel5, "Sel Ki");
    QXSelection2->setObjectName(QStringLiteral("QXSelection2"));
    QXSelection2->IntType = itDWord;
    QXSelection2->AlwaysSetParams = true;
    QXSelection2->setGeometry(200, 2, 380, 20);

    // The three layout boxes work alike: a rule updates Layout from the flags in the data, then
    // Apply shows the result. The load flag is ignored, so loading a value lays out the frame just
    // as a click does.
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool, bool) {
        KPManualChanged(Layout, Inputs());
        Apply();
    };
    QXCheckBox15->OnChangeData = [this](TQXCheckBox *, bool, bool) {
        KPAccessoryChanged(Layout, Inputs());
        Apply();
    };
    QXCheckBox16->OnChangeData = [this](TQXCheckBox *, bool, bool) {
        KPCorrectionChanged(Layout, Inputs());
        Apply();
    };
    QXSelection1->OnSetParams = [this](TQXSelection *s) {
        FSkp = GetSkpSelItems(Decree());
        s->SetParams(FSkp.Data());
    };
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        // A load keeps the stored Ki, and -1 means that no SKP entry is chosen, so there is
        // nothing to look up.
        if (fromLoad || value == -1 || !GetData())
            return;
        // The value goes into the data first and the disabled edit then reloads it from there.
        GetData()->SetDouble("Val Ki", GetKiForSkpCode(Decree(), static_cast<uint32_t>(value)));
        QXDoubleEdit2->ReloadValue();
    };
    QXSelection2->OnSetParams = [this](TQXSelection *s) {
        TQXMethod *method = HostMethod();
        std::optional<TSelItems> items = method ? GetObjectSkpSelItems(method) : std::nullopt;
        // Without a host method, or when the method offers no list, the SKP list for decree number
        // 16 is used.
        FInflation = items ? *items : GetSkpSelItems(16);
        s->SetParams(FInflation.Data());
    };
    QXSelection2->OnChangeData = [](TQXSelection *s, int64_t value, bool fromLoad) {
        // An empty choice made by the user is replaced by the first entry; on a load it is left
        // alone.
        if (!fromLoad && value == -1)
            s->SetFirst(false);
    };
    // Both selections start with the list for 16 because the constructor does not ask for the
    // decree; their OnSetParams handlers put in the proper lists later.
    FSkp = GetSkpSelItems(16);
    QXSelection1->SetParams(FSkp.Data());
    FInflation = GetSkpSelItems(16);
    QXSelection2->SetParams(FInflation.Data());
}

uint8_t TFKPFrame::Decree()
{
    return FrameDecree(this);
}

TQXMethod *TFKPFrame::HostMethod()
{
    return FrameHostMethod(this);
}

// Reads the flags afresh on each call, so the layout rules work with the current data. Without
// data the defaults of TKPInputs are returned. A main object counts only if the document can give
// a name for the stored "UID".
TKPInputs TFKPFrame::Inputs()
{
    TKPInputs in;
    if (TQXDataObject *kp = GetData()) {
        in.NoAutomaticKp = kp->GetBool("No automaticky KP");
        in.IsAccessory = kp->GetBool("Is prislusenstvi");
        in.IsCorrection = kp->GetBool("Is korekce KP");
        TQXReview *review = FrameOwnerReview(this);
        in.HasMainObject = review && review->GetObjectName(kp->GetDword("UID")) != nullptr;
    }
    return in;
}

// Called by a host when its classification changes. The list is replaced first; then a load
// restores the stored choice, while a user's change moves to the first entry, as the old choice
// may not be in the new list.
void TFKPFrame::RefreshInflationList(bool fromLoad)
{
    if (!QXSelection2->OnSetParams)
        return;
    QXSelection2->OnSetParams(QXSelection2);
    if (fromLoad)
        QXSelection2->ReloadValue();
    else
        QXSelection2->SetFirst(true);
}

void TFKPFrame::UpdateFrame(int32_t mode, int32_t level)
{
    SetupLayout(mode, level, true);
}

// Works out the whole layout from the mode, the level, the decree and the stored flags, then shows
// it. The correction limits are taken over here only, not when a box is clicked.
void TFKPFrame::SetupLayout(int mode, int level, bool inflation)
{
    KPSetupLayout(Layout, mode, level, inflation, Decree(), Inputs());
    QXDoubleEdit1->MinValue = Layout.CorrectionMin;
    QXDoubleEdit1->MaxValue = Layout.CorrectionMax;
    Apply();
    // the three boxes' events ran as user changes: the method is recomputed
    CallHook(&TQXConfig::DataChangedHook, QXCheckBox16);
}

// Only turns Layout into visible controls and sizes; the decisions are made by the KP rules
// beforehand. It can therefore be called after any change of Layout.
void TFKPFrame::Apply()
{
    const TKPLayoutState &s = Layout;
    QXCheckBox1->setText(ToQString(s.ManualAndKiCaption ? "Stanovit koeficient Kp a Ki " : "Stanovit koeficient Kp manuálně"_cz));
    ShowIf(QXPanel2, s.AccessoryPanel);
    ShowIf(QXPanel4, s.KpPanel);
    ShowIf(QXPanel3, s.KindPanel);
    ShowIf(KiPanel, s.KiPanel);
    ShowIf(KindBoxes[12], s.BytyBox);
    ShowIf(KorekceKPPanel, s.CorrectionPanel);
    for (QWidget *w : {static_cast<QWidget *>(CorrectionLabel), static_cast<QWidget *>(QXDoubleEdit1),
                       static_cast<QWidget *>(QXUpDown1), static_cast<QWidget *>(QXRichText1)})
        ShowIf(w, s.CorrectionControls);
    // With its controls the panel needs 114 pixels: the text box starts at 50, is 60 high and has
    // 4 below it. Without them 26 is enough for the check box alone.
    KorekceKPPanel->resize(KorekceKPPanel->width(), s.CorrectionControls ? 114 : 26);
    ShowIf(QXPanel5, s.InflationPanel);
    ShowIf(QXLabel6, s.MainObjectName);
    ShowIf(NameLabel, s.MainObjectName);
    // The name is looked up only when it is shown. If the document has no name for the object, the
    // label keeps its previous text.
    if (s.MainObjectName)
        if (TQXReview *review = FrameOwnerReview(this); review && GetData())
            if (const TQXString *name = review->GetObjectName(GetData()->GetDword("UID")))
                NameLabel->setText(ToQString(*name));
    // The inner panel is sized before the outer ones are stacked, because their positions depend
    // on its height. With all three parts shown it is 24 + 128 + 48 = 200 pixels high.
    QXPanel4->resize(QXPanel4->width(), StackPanels({QXPanel1, QXPanel3, KiPanel}, 0));
    // The inflation panel goes on top, although it was created at the bottom. The frame takes the
    // stacked height, so a host must stack its own panels after this.
    resize(width(), StackPanels({QXPanel5, QXPanel2, QXPanel4, KorekceKPPanel}, 0));
}
