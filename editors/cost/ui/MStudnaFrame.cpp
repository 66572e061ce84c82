// The well frame.
#include "MStudnaFrame.h"

#include "CellTable.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MKPFrame.h"
#include "MKPamatkaFrame.h"
#include "MNedostavbaFrame.h"
#include "MOpotrebeniFrame.h"
#include "MRadonFrame.h"
#include "MVPodilFrame.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "RPForm.h"
#include "Vyhlaska.h"

#include <QLabel>

namespace {

// Builds the well page as a column of panels and keeps it in step with the data. The constructor
// creates the rows, the sub-frames and two optional wear panels and lists them in Order. Choosing
// a kind shows or hides the depth and profile rows and the drilled-part panel, while ticking a
// wear box opens its three edits. Both wear triples share one pair of methods: a typed value goes
// through WearEdited, which recomputes and stores, and a loaded one only refreshes the label.
// Visibility changes end in StackAll.
constexpr uint16_t NO_WORD = 0xFFFF;

// The check row sits on the panel itself, the edits and the caption on a details panel that the
// box can hide as a whole. Both calls fill the same rows vector, and the controls go back through
// the reference parameters.
TQXPanel *WearPanel(QWidget *parent, const char *name, const char *detailsName, const char *boxName, const char *check,
                    const char *checkItem, const char *caption, const char *const items[3],
                    const char *const editNames[3], TQXCheckBox *&box, TQXPanel *&details, TQXIntEdit *edits[3],
                    QLabel *&label, const char *labelName)
{
    TQXPanel *panel = FramePanel(parent, name, 0, 640, 0);
    std::vector<TBuiltRow> rows = BuildRows(panel, {{TRowKind::Check, boxName, checkItem, check}});
    box = static_cast<TQXCheckBox *>(rows[0].Control);
    details =
        RowPanel(panel, detailsName,
                 {{TRowKind::Word, editNames[0], items[0], "Stáří:"_cz, "let", 0, 260, 60},
                  {TRowKind::Word, editNames[1], items[1], "Předpokládaná další životnost:"_cz, "let", 0, 260, 60},
                  {TRowKind::Word, editNames[2], items[2], "Celková životnost:"_cz, "let", 0, 260, 60},
                  {TRowKind::None, "Result", nullptr, caption}},
                 &rows);
    // Row 0 is the check box, so edit i is in row i + 1: the last, i = 2, comes from rows[3], and
    // rows[4] is left for the caption.
    for (int i = 0; i < 3; ++i)
        edits[i] = static_cast<TQXIntEdit *>(rows[static_cast<std::size_t>(i) + 1].Control);
    // This text stands until ShowWear finds a stored wear value.
    label = FrameLabel(rows[4].Panel, "Opotřebení: 100.00 %"_cz, 420, 5, 160);
    label->setObjectName(QString::fromLatin1(labelName));
    FitPanel(panel, {rows[0].Panel, details});
    return panel;
}

}  // namespace

TFStudnaFrame::TFStudnaFrame(QWidget *owner) : TFOtherFrame(owner, "Zatřídění"_cz, "Popis", 16)
{
    setObjectName(QStringLiteral("FStudnaFrame"));
    MainPanel = FramePanel(Content, "MainPanel", 0, 640, 0);
    // The other methods address these rows by index, so a row inserted or moved here means
    // changing them too. Rows 1 and 2 edit the same item, "Hloubka", under different captions.
    Rows = BuildRows(MainPanel,
                     {
                         {TRowKind::Selection, "QXSelection1", "Typ", "Druh:", nullptr, 0, 260, 200},
                         {TRowKind::Double, "QXDoubleEdit1", "Hloubka", "Hloubka studny:", "m"},
                         {TRowKind::Double, "QXDoubleEdit2", "Hloubka", "Hloubka studny celkem:", "m"},
                         {TRowKind::Double, "QXDoubleEdit3", "Hloubka kop", "Hloubka kopané části:"_cz, "m"},
                         {TRowKind::Word, "QXIntEdit3", "Prumer", "Profil studny:", "mm", 0, 260, 80},
                         {TRowKind::Int, "QXIntEdit4", "Man pumpa", "Ruční čerpadlo:"_cz, "ks", 0, 260, 60},
                         {TRowKind::Int, "QXIntEdit5", "El pumpa", "Elektrické čerpadlo:"_cz, "ks", 0, 260, 60},
                         {TRowKind::Check, "QXCheckBox1", "Slouzi trvale", "Studna slouží trvale svému účelu"_cz},
                     });
    QXSelection1 = static_cast<TQXSelection *>(Rows[0].Control);
    ProfileCaption = Rows[4].Caption;
    static_cast<TQXIntEdit *>(Rows[4].Control)->allowedNaN = false;

    Sub(Subs.Kp);
    Sub(Subs.Monument);
    Sub(Subs.Unfinished);
    static const char *const pumpItems[3] = {"Pumpy stari", "Pumpy predpokl ziv", "Pumpy celk ziv"};
    static const char *const pumpNames[3] = {"QXIntEdit1", "QXIntEdit2", "QXIntEdit6"};
    static const char *const kombiItems[3] = {"Kombi stari", "Kombi predpokl ziv", "Kombi celk ziv"};
    static const char *const kombiNames[3] = {"QXIntEdit7", "QXIntEdit8", "QXIntEdit9"};
    TQXIntEdit *pump[3], *kombi[3];
    CerpadlaOpotPanel =
        WearPanel(Content, "CerpadlaOpotPanel", "QXPanel6", "QXCheckBox3", "Stanovit opotřebení čerpadel samostatně"_cz,
                  "Is opotrebeni pumpy", "Opotřebení čerpadel:"_cz, pumpItems, pumpNames, QXCheckBox3, QXPanel6, pump,
                  OpotrebeniPumpLabel, "OpotrebeniPumpLabel");
    VrtOpotPanel =
        WearPanel(Content, "VrtOpotPanel", "QXPanel7", "QXCheckBox2", "Stanovit opotřebení vrtané části samostatně"_cz,
                  "Is opotrebeni kombi", "Opotřebení vrtané části studny u kombinovaných studen:"_cz, kombiItems,
                  kombiNames, QXCheckBox2, QXPanel7, kombi, OpotrebeniKombiLabel, "OpotrebeniKombiLabel");
    QXIntEdit1 = pump[0], QXIntEdit2 = pump[1], QXIntEdit6 = pump[2];
    QXIntEdit7 = kombi[0], QXIntEdit8 = kombi[1], QXIntEdit9 = kombi[2];
    // The order age, remaining, total is a contract: the index pairs an item with its edit and is
    // also cast to TWearField.
    FPumps = {{pumpItems[0], pumpItems[1], pumpItems[2]},
              "Opotrebeni pump",
              {pump[0], pump[1], pump[2]},
              OpotrebeniPumpLabel};
    FKombi = {{kombiItems[0], kombiItems[1], kombiItems[2]},
              "Opotrebeni kombi",
              {kombi[0], kombi[1], kombi[2]},
              OpotrebeniKombiLabel};
    Sub(Subs.Wear);
    Sub(Subs.Radon);
    Sub(Subs.Share);
    // The pointers are copied here, so this has to follow the Sub and WearPanel calls that set
    // them.
    Order = {MainPanel,    Subs.Kp,   Subs.Monument, Subs.Unfinished, CerpadlaOpotPanel,
             VrtOpotPanel, Subs.Wear, Subs.Radon,    Subs.Share};

    QXSelection1->OnSetParams = [](TQXSelection *s) { s->SetParams(StudnaKindSelItems()); };
    QXSelection1->SetParams(StudnaKindSelItems());
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        QXSelection1ChangeData(value, fromLoad);
    };
    QXCheckBox3->OnChangeData = [this](TQXCheckBox *, bool value, bool) {
        QXPanel6->setVisible(value);
        // The check row is found by its object name, the box's name plus "Row", so renaming the
        // box breaks the lookup. StackAll does not fit this panel, hence the fit comes first.
        FitPanel(CerpadlaOpotPanel,
                 {CerpadlaOpotPanel->findChild<QWidget *>(QStringLiteral("QXCheckBox3Row")), QXPanel6});
        StackAll();
    };
    // The box governs only the details; whether the whole panel shows depends on the kind of well.
    QXCheckBox2->OnChangeData = [this](TQXCheckBox *, bool value, bool) {
        QXPanel7->setVisible(value);
        FitPanel(VrtOpotPanel, {VrtOpotPanel->findChild<QWidget *>(QStringLiteral("QXCheckBox2Row")), QXPanel7});
        StackAll();
    };
    for (TTriple *t : {&FPumps, &FKombi})
        for (int i = 0; i < 3; ++i)
            t->Edits[i]->OnChangeData = [this, t, i](TQXIntEdit *, int64_t, bool fromLoad) {
                // A load only displays the stored wear. Treated as typing, it would recompute the
                // triple and write to the data.
                if (fromLoad)
                    ShowWear(*t);
                else
                    WearEdited(*t, static_cast<TWearField>(i));
            };
}

void TFStudnaFrame::QXSelection1ChangeData(int64_t value, bool)
{
    // Tested before the cast to uint8_t, which would turn -1 into 255, the value for no kind. The
    // first kind is selected instead and this pass leaves the layout alone.
    if (value == 255 || value < 0) {
        QXSelection1->SetFirst(false);
        return;
    }
    const TStudnaLayout l = StudnaKindLayout(static_cast<uint8_t>(value));
    Rows[1].Panel->setVisible(l.Depth);
    Rows[2].Panel->setVisible(l.TotalAndDug);
    Rows[3].Panel->setVisible(l.TotalAndDug);
    Rows[4].Panel->setVisible(l.Profile);
    // A layout without a caption keeps the one already shown.
    if (l.ProfileCaption)
        ProfileCaption->setText(ToQString(l.ProfileCaption));
    VrtOpotPanel->setVisible(l.DrilledWearPanel);
    // Both edits show "Hloubka", so the one that has just appeared must pick up what was entered
    // in the other.
    static_cast<TQXDoubleEdit *>(Rows[1].Control)->ReloadValue();
    static_cast<TQXDoubleEdit *>(Rows[2].Control)->ReloadValue();
    StackAll();
}

// Works from the data, not from the controls: the edited number is read back from its item, so the
// edit must have stored it before this is called.
void TFStudnaFrame::WearEdited(TTriple &t, TWearField field)
{
    TQXDataObject *data = GetData();
    if (!data)
        return;
    // 0xFFFF in the data means not entered and becomes an empty optional; 0 stays a real number.
    const auto get = [data](const char *item) -> std::optional<uint16_t> {
        const uint16_t w = data->GetWord(item);
        return w == NO_WORD ? std::nullopt : std::optional<uint16_t>(w);
    };
    TWearTriple w{get(t.Items[0]), get(t.Items[1]), get(t.Items[2])};
    const std::optional<uint16_t> entered = (field == TWearField::Age         ? w.Age
                                             : field == TWearField::Remaining ? w.Remaining
                                                                              : w.Total);
    // No result means leaving before anything is written, so the other items, the stored wear and
    // the label stay as they were.
    const std::optional<double> wear = EnterWearValue(w, field, entered);
    if (!wear)
        return;
    // Taken after EnterWearValue, so that the triple is written back as it stands after the call.
    const std::optional<uint16_t> values[3] = {w.Age, w.Remaining, w.Total};
    for (int i = 0; i < 3; ++i) {
        data->SetWord(t.Items[i], values[i].value_or(NO_WORD));
        // The field being edited is not reloaded, only its two companions. With Age edited, i = 0
        // is skipped and edits 1 and 2 reload.
        if (i != static_cast<int>(field))
            t.Edits[i]->ReloadValue();
    }
    // Stored before ShowWear, which reads the wear back from the data.
    data->SetDouble(t.Wear, *wear);
    ShowWear(t);
}

// Without data or a stored wear the label keeps its previous text.
void TFStudnaFrame::ShowWear(const TTriple &t)
{
    if (TQXDataObject *data = GetData(); data && data->TestData(t.Wear))
        t.Label->setText(ToQString(WearLabelText(data->GetDouble(t.Wear))));
}

void TFStudnaFrame::StackAll()
{
    // The main panel gets its new height first, since the panels below it are placed by Stack.
    FitPanel(MainPanel, {Rows[0].Panel, Rows[1].Panel, Rows[2].Panel, Rows[3].Panel, Rows[4].Panel, Rows[5].Panel,
                         Rows[6].Panel, Rows[7].Panel});
    Stack();
}

void TFStudnaFrame::UpdateFrame(int32_t, int32_t)
{
    // The decree decides which add-on sub-frames a well offers and in what mode, so they are set
    // before stacking.
    const uint8_t D = Decree();
    ApplySubFrames(OtherSubFrameModes(TOtherKind::Studna, D), D);
    StackAll();
}

TQXComponent *CreateStudnaFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateOtherFrame<TFStudnaFrame>(method, owner);
}
