// The editors of one item of an ownership sheet: building, unit, parcel and owner, and the
// parcel overview with which a building is linked to a parcel. Every editor writes straight
// into its item (no cancel); its "Ověřit" validates the item in the cadastre or, once it is
// validated, opens the item's browsing page.
#pragma once

#include "ILexikon.h"
#include "KatastrCodes.h"
#include "RPForm.h"
#include "SelItems.h"
#include "SheetUi.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QTreeWidget;
class TFBQLVFrame;
class TQXIntEdit;
class TQXSelection;
class TQXSheet;
class TQXStringEdit;

// The pattern the four editors share.
class TFLVItemEditor : public TQXForm {
    Q_OBJECT
public:
    // kind: the browsing page's kind ("" for none).
    TFLVItemEditor(QWidget *parent, const char *kind, const char *caption, int width, int height);

    void SetSheetFrame(TFBQLVFrame *frame);
    // After an identifying field changed: the item's own clearing, then the sheet.
    void UnValidate();
    // "Ověřit".
    void VerifyClick();

    TItemEditorButtons Buttons;
    TQXCheckBox *RegisteredCheckBox = nullptr;
    TQXStringEdit *AuxiliaryEdit = nullptr;
    QLabel *AuxiliaryLabel = nullptr;

    // What a click on a field that only manual entry opens says.
    static const char *const ManualFieldReason;

protected:
    // The controls have loaded by now: their enabling follows the item.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Fields that validation fills: while disabled, a click on one tells how to type into it.
    void ExplainManualFields(const std::vector<TQXStringEdit *> &fields);
    TQXDataObject *Item() const { return Data; }
    // Adds the registered check box and the auxiliary identification.
    void AddRegistered(const char *caption, int y);
    // Wires the shared controls; called at the end of a member's constructor.
    void Wire();

    // The member's clearing; true when the item was un-validated.
    virtual bool ClearValidation() = 0;
    virtual void ClearIdentifiers() = 0;
    virtual bool Validate(TQXString &message) = 0;
    // Controls that show what validation fills, after it changed.
    virtual void ReloadValidated();
    // Enabling by the manual switch and the registered check box.
    virtual void Enable() = 0;
    // The registered check box changed by the user (after the shared work).
    virtual void RegisteredCleared() {}
    virtual void ManualCleared() {}
    virtual void AfterValidation() {}
    // The refusal of the close query, empty when the editor may close.
    virtual TQXString CloseMessage() = 0;
    // What an allowed close writes.
    virtual void Finish() {}
    // "OK" before the close query.
    virtual void BeforeOk() {}

private:
    void ManualChanged(bool fromLoad);
    void RegisteredChanged(bool fromLoad);

    const char *FKind;
    QPointer<TFBQLVFrame> FSheetFrame;
    std::vector<TQXStringEdit *> FManualFields;
};

class TFLVStavba : public TFLVItemEditor {
    Q_OBJECT
public:
    explicit TFLVStavba(QWidget *parent = nullptr);

    TQXSelection *PartPicker, *TypePicker;
    QLabel *NumberLabel;
    TQXStringEdit *NumberEdit, *UseEdit;
    TQXSheet *PartsSheet;
    QListWidget *ParcelList;
    TQXButton *AddParcelButton, *RemoveParcelButton;

    // The parcel the overview (a modal dialog) gives; -1 for none.
    static int64_t ChooseParcel(TQXReview *review, uint32_t building);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool ClearValidation() override;
    void ClearIdentifiers() override;
    bool Validate(TQXString &message) override;
    void ReloadValidated() override;
    void Enable() override;
    void RegisteredCleared() override;
    TQXString CloseMessage() override;
    void Finish() override;

private:
    TQXReview *Review() const;
    void TypeChanged(bool fromLoad);
    void PartsChanged();
    void FillParcels();
    void AddParcelClick();
    void RemoveParcelClick();

    std::vector<TLexikonItem> FParts;
    TSelItems FPartItems;
};

class TFLVJednotka : public TFLVItemEditor {
    Q_OBJECT
public:
    explicit TFLVJednotka(QWidget *parent = nullptr);

    TQXStringEdit *EntranceEdit, *UnitNumberEdit;
    TQXIntEdit *Share1, *Share2, *LandShare1, *LandShare2;
    TQXCheckBox *DttoCheckBox;
    TQXSelection *BuildingPicker, *TypePicker, *UsePicker;
    std::vector<QWidget *> NumberControls, LandShareControls;

protected:
    bool ClearValidation() override;
    void ClearIdentifiers() override;
    bool Validate(TQXString &message) override;
    void ReloadValidated() override;
    void Enable() override;
    void RegisteredCleared() override;
    void ManualCleared() override;
    TQXString CloseMessage() override;
    void Finish() override;

private:
    TQXReview *Review() const;
    void ShareChanged(const char *share, const char *land, TQXIntEdit *landEdit, bool fromLoad);
    void DttoChanged();

    TSelItems FBuildings;
};

class TFLVPozemek : public TFLVItemEditor {
    Q_OBJECT
public:
    explicit TFLVPozemek(QWidget *parent = nullptr);

    // Supplies the territory code of the validation (the sheet, or a land frame's data).
    TQXDataObject *SheetData = nullptr;

    TQXStringEdit *StemEdit, *SubdivisionEdit, *PartEdit;
    QLabel *StLabel;
    std::vector<QWidget *> NumberControls;
    TQXSelection *RegisterPicker, *OriginPicker, *FormerTerritoryPicker, *BuildingPicker, *NumberingPicker,
        *LandKindPicker, *UsePicker, *AreaMethodPicker;
    TQXIntEdit *AreaEdit;
    std::vector<QWidget *> SimplifiedRegisterControls;

protected:
    bool ClearValidation() override;
    void ClearIdentifiers() override;
    bool Validate(TQXString &message) override;
    void ReloadValidated() override;
    void Enable() override;
    void RegisteredCleared() override;
    void AfterValidation() override;
    TQXString CloseMessage() override { return {}; }

private:
    TQXReview *Review() const;
    void CodeChanged(TQXSelection *picker, const char *textItem, const TCadastreCode *rows);

    std::unique_ptr<SelItem[]> FRegisters, FOrigins, FNumbering, FLandKinds, FUses, FAreaMethods;
    TSelItems FBuildings, FTerritories;
};

// Chooses a parcel of the document that is not linked to the building.
class TFLVPrehledParcel : public TQXForm {
    Q_OBJECT
public:
    explicit TFLVPrehledParcel(QWidget *parent = nullptr);
    void Fill(TQXReview *review, uint32_t building);
    // The chosen parcel's "Index", -1 for none.
    int64_t Result() const { return FResult; }

    QTreeWidget *List;
    TQXButton *OkButton;

private:
    int64_t FResult = -1;
};

class TFLVVlastnik : public TFLVItemEditor {
    Q_OBJECT
public:
    explicit TFLVVlastnik(QWidget *parent = nullptr);

    TQXSelection *TypePicker;
    QWidget *CompanyNumberPanel, *BirthNumbersPanel, *SharesPanel, *SjmPanel, *PersonsPanel, *CompanyPanel,
        *ButtonsPanel;
    QWidget *SecondPerson, *SecondBirthNumber;
    std::vector<TQXStringEdit *> CadastreEdits;

protected:
    bool ClearValidation() override;
    void ClearIdentifiers() override;
    bool Validate(TQXString &message) override;
    void ReloadValidated() override;
    void Enable() override;
    TQXString CloseMessage() override;
    void BeforeOk() override;

private:
    void TypeChanged(bool fromLoad);
    void Stack();
};
