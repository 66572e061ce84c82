// The municipality lexicon on screen: the window "Lexikon měst a obcí" (TFLexikon), the pick
// list of places found by name (TFObce) and the address frame of an appraisal
// (TFAdresaFrame), which completes a property's address from the document's lexicon.
#pragma once

#include "QXHooks.h"
#include "ILexikon.h"
#include "LexikonView.h"
#include "RPForm.h"
#include "RPFrame.h"
#include "ToolWindow.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QCheckBox;
class TQXStringEdit;

class TFLexikon : public TToolWindowOf<TQXForm> {
    Q_OBJECT
public:
    // The window keeps a lexicon of its own (TQXReview::LexiconFactory makes it).
    explicit TFLexikon(QWidget *parent = nullptr);
    ~TFLexikon() override;

    // The one lexicon window, created on first use.
    static TFLexikon *Instance(QWidget *parent);
    static TFLexikon *Existing() { return FInstance; }

    // day 0: today.
    void SetDate(int32_t day);
    int32_t Datum() const;
    ILexikon &Lexicon() { return *FLexikon; }

    void FillMunicipalityList();
    void SelectMunicipality(int row);
    void SelectArea(int row);
    void ShowDetails();
    void Search(const QString &text);
    void StepBack();
    void StepForward();
    void FillCadastreTree();
    void ChooseDate();
    // The two exports; each asks for the file to write.
    void ExportPrices();
    void ExportAreas();
    // Closes with the chosen area (Enter, double click, "Přenést data do posudku").
    void TakeArea();
    void Konec();

    // The chosen cadastral area; 0 when the window was closed without one.
    uint32_t ChosenArea() const { return FResult; }

    QLineEdit *SearchEdit() const { return FSearch; }
    QListWidget *Municipalities() const { return FObce; }
    QListWidget *Areas() const { return FAreas; }
    QTreeWidget *CadastreTree() const { return FTree; }
    QTabWidget *Pages() const { return FPages; }
    QLabel *FromLabel() const { return FFrom; }
    QLabel *ToLabel() const { return FTo; }
    // A detail label by its caption ("obec:", "PSČ:", …, the price label by "cena").
    QLabel *Detail(const char *caption) const;
    QCheckBox *Equipment(int index) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void RefillAreas();
    void SetValidity(int32_t from, int32_t to);
    void SetDetail(const char *caption, const TQXString &text);

    static QPointer<TFLexikon> FInstance;
    std::unique_ptr<ILexikon> FLexikon;
    uint32_t FCurrentObec = 0;
    std::vector<TLexikonItem> FPlaces;
    std::vector<int32_t> FChanges;
    TLexikonPeriod FPeriod;
    uint32_t FResult = 0;
    uint32_t FSelectedArea = 0;
    QLineEdit *FSearch;
    QListWidget *FObce;
    QListWidget *FAreas;
    QLineEdit *FCastObce;
    QTreeWidget *FTree;
    QTabWidget *FPages;
    QLabel *FFrom;
    QLabel *FTo;
    QLabel *FVersion;
    QLabel *FPriceLabel;
    QLabel *FNoPriceMap;
    std::map<std::string, QLabel *> FDetails;
    std::vector<QCheckBox *> FEquipment;
};

// "Seznam nalezených obcí": the places found for a town name; the modal result is 10000 +
// the chosen place's id, below 10000 no choice.
class TFObce : public TToolWindowOf<TQXForm> {
    Q_OBJECT
public:
    explicit TFObce(QWidget *parent = nullptr);
    void FillList(const std::vector<TLexikonPlace> &places);
    QTreeWidget *List() const { return FList; }
    // Closes with the selected row (double click, Enter).
    void ChooseSelected();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTreeWidget *FList;
};

// The lexicon window shown modally for an address (the frame's hook), dated as the lexicon:
// the chosen area becomes the lexicon's; false when none was chosen.
bool ChooseLexikonArea(QWidget *parent, ILexikon &lexicon);
// A postal code the user typed into an address, in the edition's form ("60200" gives
// "602 00" where the edition has one); every address field shows it so.
TQXString TypedPostalCode(const TQXString &code);
// The territory of a town typed into an address: its one place, or the one chosen from the
// pick list of several (the list's hook); none when the lexicon knows no such town or
// nothing was chosen.
std::optional<uint32_t> TypedTownArea(QWidget *parent, const ILexikon &lexicon, const TQXString &town);

// The address of the valued property, completed from the document's lexicon.
class TFAdresaFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFAdresaFrame(QWidget *owner, QWidget *parent = nullptr);

    // The lexicon of the document that owns the frame; tests may set one.
    ILexikon *DocumentLexicon() const;
    void SetLexiconForTest(ILexikon *lexicon) { FTestLexicon = lexicon; }

    // The town typed by the user.
    void TownChanged(const TQXString &town);
    // A postal code typed by the user, stored in the bank's form.
    void PostalCodeTyped(const TQXString &code);
    // "Lexikon měst a obcí".
    void LexikonButtonClick();
    // Another frame's notice (code 1: fill an empty postal code).
    void Notify(QObject *sender, int32_t code, int32_t param) override;

    TQXStringEdit *Town() const { return FTown; }
    TQXStringEdit *PostalCode() const { return FPostalCode; }

private:
    void TakeArea(uint32_t area);

    TQXStringEdit *FTown;
    TQXStringEdit *FPostalCode;
    ILexikon *FTestLexicon = nullptr;
};
