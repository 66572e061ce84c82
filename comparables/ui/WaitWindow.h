// TFDBPorovTrhMsg: the small window that tells the user a longer operation of the comparables
// database runs. Shown without its timer around work the caller does itself, or modally for
// a random few hundred milliseconds before a local search so the user sees that it ran.
#pragma once

#include "DataModuleDPN.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class TFDBPorovTrhMsg : public QDialog, public IDpnWaitWindow {
    Q_OBJECT
public:
    explicit TFDBPorovTrhMsg(QWidget *parent = nullptr);
    ~TFDBPorovTrhMsg() override;

    void SetTexts(const TQXString &message, const TQXString &caption) override;
    void SetMessage(const TQXString &message) override;
    void SetPercentVisible(bool visible) override;
    void SetPercent(const TQXString &text) override;
    void FormStaticShow() override;
    void FormStaticHide() override;
    void Repaint() override;
    void ShowModalFor(uint32_t interval) override;
    void SetStop(std::function<void()> stop) override;
    // Modal for shortest + r mod (longest - shortest) milliseconds, r from DpnWaitRandom.
    void ShowModalTimed(uint32_t shortest, uint32_t longest);

    QLabel *StaticText1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QTimer *Timer1 = nullptr;
    // "Přerušit", shown while a stop is offered.
    QPushButton *StopButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Timer1Timer();
    std::function<void()> FStop;
};

// The comparables windows' wait window for the logic (the factory DpnWaitWindowFactory).
std::unique_ptr<IDpnWaitWindow> NewQtDpnWaitWindow();
