// TFStudnaFrame: a well ("Studna"): its kind, depths, profile and pumps, the separate wear of
// the pumps and of a combined well's drilled part, and the add-on sub-frames.
#pragma once

#include "MOtherFrame.h"
#include "CellTable.h"
#include "OtherStructures.h"

class QLabel;
class TQXCheckBox;
class TQXIntEdit;
class TQXSelection;

class TFStudnaFrame : public TFOtherFrame {
    Q_OBJECT
public:
    explicit TFStudnaFrame(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t param) override;
    void QXSelection1ChangeData(int64_t value, bool fromLoad);

    TQXPanel *MainPanel, *VrtOpotPanel, *CerpadlaOpotPanel, *QXPanel6, *QXPanel7;
    TQXSelection *QXSelection1;
    TQXCheckBox *QXCheckBox2, *QXCheckBox3;
    TQXIntEdit *QXIntEdit1, *QXIntEdit2, *QXIntEdit6, *QXIntEdit7, *QXIntEdit8, *QXIntEdit9;
    QLabel *OpotrebeniPumpLabel, *OpotrebeniKombiLabel, *ProfileCaption;
    std::vector<TBuiltRow> Rows;  // kind, depth, total depth, dug depth, profile, hand pump, electric pump, permanent

private:
    // One triple of the wear edits: its items, its edits and its label.
    struct TTriple {
        const char *Items[3];
        const char *Wear;
        TQXIntEdit *Edits[3];
        QLabel *Label;
    };
    void WearEdited(TTriple &t, TWearField field);
    void ShowWear(const TTriple &t);
    void StackAll();
    void Restack() override { StackAll(); }
    TTriple FPumps{}, FKombi{};
};

TQXComponent *CreateStudnaFrame(TQXMethod *method, TQXComponent *owner);
