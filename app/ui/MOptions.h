// TFOptions: the options dialog "Nastavení". Twelve pages, one per group of the options, edit a
// working copy that the dialog owns; only "Ok" (or Yes to the close question) copies it into
// the program's options. The autosave interval alone takes effect at once in the main
// window's timer, as the user edits it.
#pragma once

#include "QXHooks.h"
#include "RPForm.h"

#include <functional>
#include <memory>

class QLabel;
class QTabWidget;
class QTableWidget;
class TQXDataClassObject;
class TQXRichText;

class QComboBox;

class TFOptions : public TQXForm {
    Q_OBJECT
public:
    // The pending form data must be the working copy, which the dialog takes over.
    TFOptions(QWidget *parent, std::unique_ptr<TQXDataClassObject> workingCopy);
    ~TFOptions() override;

    // The options command: a working copy of the program's options, the dialog on it,
    // registered with the application and shown modeless.
    static TFOptions *Open(QWidget *parent);

    TQXDataObject *WorkingCopy() const;
    QTabWidget *Pages() const { return FPages; }
    // The control or label of an item on a page (object name "<group>/<item>", labels
    // "<group>/<item>:label").
    QWidget *Field(const char *group, const char *item) const;
    QTableWidget *MultiSaveGrid() const { return FMultiSave; }

    void ApplyChanges();
    void OkButtonClick();
    void CancelButtonClick();
    void ResetItemButtonClick();
    void ResetAllButtonClick();
    // The window's close box: asks whether to keep the changes.
    bool CloseQuery() override;

    // The header or footer edited last, null before any was edited.
    TQXRichText *CurrentHeaderText() const { return FCurrentHeader; }
    enum THeaderField { hfPage, hfPages, hfVyhotoveni, hfPosudek, hfDatum };
    void InsertHeaderField(THeaderField field);

    // Sets the main window's autosave timer; tests replace it.
    static TQXSeam<std::function<void(uint32_t ms)>> SetAutoSaveTimer;

private:
    void BuildPages();
    void Rebind();
    // The visibility and enabling that follow the working copy's values.
    void ApplyRules();
    void ItemChanged(const char *group, const char *item, bool fromLoad);
    // The bank's technicians into the choice; a notice when there are none (else null).
    QWidget *AddTechnicians(QComboBox &choice, QWidget *frame, const QString &name);
    void PickFolder(const char *item);
    void PickMultiSaveFolder(int row);
    void LoadMultiSave();
    void TakeSystemColors();
    // The services' addresses the user changed, checked and kept; false (the dialog stays) when
    // one is refused.
    bool KeepServiceAddresses();

    std::unique_ptr<TQXDataClassObject> FWork;
    QTabWidget *FPages = nullptr;
    QTableWidget *FMultiSave = nullptr;
    QWidget *FMultiSavePanel = nullptr;
    TQXRichText *FCurrentHeader = nullptr;
    bool FClosingByButton = false;
};
