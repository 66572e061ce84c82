// TStartFMainWindow: the launcher's only window, a borderless splash that stays on top.
// It reads the installed version, offers an update left on disk or asks the update server
// (through the update worker), runs the installer on request, then starts Valmero and shows
// its start-up progress until Valmero says it is ready.
#pragma once

#include "RPForm.h"
#include "StartAktualizaceThread.h"
#include "ValmeroVersion.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QFrame;
class QPlainTextEdit;
class QProcess;
class QPushButton;
namespace os
{
class TProgressReceiver;
}

struct TLauncherSetup {
    QString ProgramPath;      // Valmero, by absolute path
    std::string VersionFile;  // "version.ini"
    std::string ProgressPath; // the progress channel's socket
    TUpdateSettings Update;   // server, certificates, update folder
    // Pauses of the start-up sequence (tests shorten them).
    int StepPauseMs = 1000;  // after the first action line
    int PollMs = 50;         // between two reads of the progress channel
    int SilentPolls = 100;   // this many empty polls in a row end the wait (Valmero died)
    int ClosePauseMs = 1000; // after "END", before the window closes
    int ErrorPauseMs = 4000; // a refused installer's message stays this long before Valmero starts
};

class TStartFMainWindow : public TQXForm
{
    Q_OBJECT
  public:
    TStartFMainWindow(TLauncherSetup setup, net::IHttpClient &http, QWidget *parent = nullptr);
    ~TStartFMainWindow() override;

    // The one-shot start-up sequence, run on the first idle moment after the window shows.
    void StartUp();
    bool CheckReadyUpdate();
    void AnimateInfoPanel();
    void WaitForUpdateThread();

    void QXButton1AClick();
    void QXButton1BClick();
    void QXButton2Click();
    void QXButton3Click();

    // The update worker's reports, on the window's thread.
    void ShowConnectionFailed();
    void ShowNoUpdate();
    void ShowUpdateFound();
    void ShowDownloadProgress(int percent);
    void ShowUpdateError();

    // Runs the installer only when it verifies against its signature and the keys; a refused
    // one is deleted and reported.
    void RunUpdateInstaller();
    // The installer's exit code; -1 when none ran. 0 removes "Update.exe".
    int WaitForUpdateInstaller();
    // At most once in a run of the launcher.
    void StartMainProgram();
    void WaitForMainProgramReady();

    bool MainProgramStarted() const { return FMainStarted; }
    // The sequence has ended and the window has been closed.
    bool Closed() const { return FClosing; }
    bool UpdateWorkerRunning() const;
    // Waits for the workers a skip let go: whatever they report is queued once this returns.
    void JoinRetiredWorkers() { FRetired.clear(); }

    TValmeroVersion InstalledVersion;
    TValmeroVersion FoundVersion;
    std::vector<TQXString> Changes;
    TQXString SizeText;
    TQXString ErrorText;

  Q_SIGNALS:
    // Every text the action line shows, in order.
    void ActionLineChanged(const QString &text);

  private:
    class TReport;

    void BuildControls();
    void SetAction(const QString &text);
    void Pause(int ms);
    void StartWorker(uint32_t mode);
    void RetireWorker();
    bool Stopped() const { return FClosing || FSkipped; }
    void Finish();
    // "Spouští se program Valmero", then Valmero and its progress.
    void StartCurrentVersion();
    // Runs a step; an exception that escapes is shown and ends the step.
    template <class F> void Guarded(F &&step);
    // A message box of the launcher: the splash, otherwise on top of every window, lets it
    // above itself while it is shown.
    int Say(const TQXString &text, const TQXString &caption, unsigned flags);

    TLauncherSetup FSetup;
    net::IHttpClient &FHttp;
    // reports outlive the workers that call them (workers are joined first)
    std::vector<std::unique_ptr<TReport>> FReports;
    std::unique_ptr<TAktualizaceThread> FWorker;
    const TAktualizaceThread *FCurrentWorker = nullptr; // whose reports the window takes
    std::vector<std::unique_ptr<TAktualizaceThread>> FRetired;
    std::unique_ptr<os::TProgressReceiver> FChannel;
    QProcess *FInstaller = nullptr;
    bool FStartedUp = false;
    bool FMainStarted = false;
    bool FWaitingForMain = false;
    bool FSkipped = false;
    bool FClosing = false;

    QFrame *Panel1;
    QLabel *Image1, *Image2;
    QLabel *Label1, *Label2, *Label3, *Label4;
    QPushButton *SpeedButton1, *QXButton1, *QXButton2, *QXButton3;
    QFrame *QXPanel1;
    QLabel *QXLabel4, *QXLabel5, *QXLabel6, *QXLabel7, *QXLabel8;
    QPlainTextEdit *Memo1;
};
