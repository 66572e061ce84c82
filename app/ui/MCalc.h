// TFCalc: the calculator window "Kalkulačka". The key pad, memory, solids and the expression
// list are TCalculator's; the window shows them and transfers the result into the control
// that had the focus when it was opened.
#pragma once

#include "Calculator.h"
#include "ToolWindow.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFCalc : public TToolWindowOf<QWidget> {
    Q_OBJECT
public:
    explicit TFCalc(QWidget *parent = nullptr);
    ~TFCalc() override;

    // The control that receives the result (a data-bound control, else nothing happens).
    void SetTarget(QWidget *target) { FTarget = target; }
    QWidget *Target() const { return FTarget; }
    // A key of the pad by its caption (see TCalculator::Key).
    void PressKey(const QString &key);
    // Chooses a solid of the table by its row, a variant button (1..6), and "Přidat".
    void SelectSolid(int row);
    void PressVariant(int button);
    void Add();
    // "Přenes": true when the value went into the target (the window then closes).
    bool Transfer();
    // "Standardní" (false) or "Stavařská" (true), stored in "Calc special".
    void SetSpecialView(bool special);
    bool SpecialView() const { return FSpecial; }

    QLineEdit *Display() const { return FDisplay; }
    QLineEdit *Input(int i) const { return FInputs[static_cast<std::size_t>(i)]; }
    QLabel *InputLabel(int i) const { return FLabels[static_cast<std::size_t>(i)]; }
    QPushButton *VariantButton(int i) const { return FVariants[static_cast<std::size_t>(i - 1)]; }
    QListWidget *Lines() const { return FList; }
    QLabel *SumLabel() const { return FSum; }
    QLabel *ErrorLabel() const { return FError; }
    QLabel *MemoryLabel() const { return FMemory; }
    const TCalculator &Calculator() const { return FCalc; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildSolidsPanel();
    void Refresh();
    void SetupInputs(const char *variantText);
    void HideInputs();

    TCalculator FCalc;
    QPointer<QWidget> FTarget;
    bool FSpecial = false;
    QLineEdit *FDisplay;
    QLabel *FError;
    QLabel *FMemory;
    QWidget *FKeyPad;
    QWidget *FSolidsPanel;
    QLabel *FPicture;
    std::array<QLabel *, 10> FLabels{};
    std::array<QLineEdit *, 10> FInputs{};
    std::array<QPushButton *, 6> FVariants{};
    QPushButton *FAdd;
    QListWidget *FList;
    QLabel *FSum;
    QAction *FStandard;
    QAction *FStavarska;
    const TSolidEntry *FSolid = nullptr;
};

// The open calculator (null when none); the window clears it when it closes.
extern TFCalc *WCalc;
// Opens the calculator once, registers it as a popup window and makes it active.
TFCalc *ShowCalculator(QWidget *target);
