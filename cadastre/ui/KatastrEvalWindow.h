// TFKatastrEval: the window of a verification run in the cadastre. It shows which item of how
// many is being verified, lets the user pick the right record when a search gives several, and
// lists the problems at the end. While it asks, the rest of the program takes no input (the
// window is application-modal and waits in a nested event loop); closing it answers a choice
// as its second button and the problem list as OK.
#pragma once

#include "SheetValidation.h"

#include <QDialog>

class QEventLoop;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
struct TKatastrChoice;

class TFKatastrEval : public QDialog, public IKatastrEval {
    Q_OBJECT
public:
    explicit TFKatastrEval(QWidget *parent = nullptr);
    ~TFKatastrEval() override;

    void StartValidation(int total) override;
    void ShowPosition(int position) override;
    int ChoosePerson(const std::vector<ISKNSubjektDef> &records, const TQXString &firstColumn, int kind) override;
    int ChooseParcel(const std::vector<ISKNParcelaDef> &records) override;
    void ShowProblems(const std::vector<TQXString> &problems) override;
    void EndValidation() override;

    // Called once a wait has begun, from inside it (tests answer through it).
    std::function<void(TFKatastrEval *)> OnWaiting;

    QLabel *PositionLabel() const { return FPosition; }
    QLabel *HeadingLabel() const { return FHeading; }
    QLabel *InstructionLabel() const { return FInstruction; }
    QTreeWidget *List() const { return FList; }
    QPushButton *OkButton() const { return FOk; }
    QPushButton *NextButton() const { return FNext; }
    QPlainTextEdit *Memo() const { return FMemo; }
    QPushButton *ProblemsOkButton() const { return FProblemsOk; }
    QWidget *ChoicePanel() const { return FChoicePanel; }
    QWidget *ProblemsPanel() const { return FProblemsPanel; }
    bool Waiting() const { return FLoop != nullptr; }

    // Escape: as closing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int Choose(const TKatastrChoice &choice);
    // Runs the nested loop until a button (or closing) answers.
    void Wait();
    void Answer(int answer);
    void Busy(bool busy);
    void Place();

    QLabel *FPosition;
    QLabel *FHeading;
    QLabel *FInstruction;
    QWidget *FChoicePanel;
    QTreeWidget *FList;
    QPushButton *FOk;
    QPushButton *FNext;
    QWidget *FProblemsPanel;
    QPlainTextEdit *FMemo;
    QPushButton *FProblemsOk;
    int FTotal = 1;
    // 0 while waiting, 1 after OK, 2 after the second button
    int FAnswer = 0;
    // the value closing the window answers while it waits
    int FCloseAnswer = 2;
    QEventLoop *FLoop = nullptr;
    bool FBusy = false;
};

// Makes the program's window the one the validators use and lets the searches repaint the
// windows while they wait, without taking input. The program's start-up then makes the window
// and the cadastre module (one of each, kept until the end; the module goes at the exit).
void RegisterKatastrEvalWindow();
