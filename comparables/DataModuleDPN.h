// TDataModuleDPN: what the comparables windows, the local store and the deposit client share:
// the municipality lexicon, the exporter of the deposit card XML, the wait window of a
// deposit call and the reason the last deposit call failed. One module exists from its first
// use (EnsureDataModuleDPN) until the program ends.
//
// The wait window itself is a widget; the logic reaches it through IDpnWaitWindow, made by
// the factory the comparables windows install (without one a window that shows nothing).
#pragma once

#include "QXString.h"

#include <cstdint>
#include <functional>
#include <memory>

class ILexikon;
class TQXXSDExporter;
template <class T> class TQXSeam;

// The window that tells the user a longer operation runs.
class IDpnWaitWindow {
public:
    virtual ~IDpnWaitWindow() = default;
    // The message line and the window's caption (an empty caption leaves no title text).
    virtual void SetTexts(const TQXString &message, const TQXString &caption) = 0;
    // The message line alone.
    virtual void SetMessage(const TQXString &message) = 0;
    virtual void SetPercentVisible(bool visible) = 0;
    virtual void SetPercent(const TQXString &text) = 0;
    // Shows the window without its timer and paints it at once, so it is seen before the
    // caller's work blocks the thread.
    virtual void FormStaticShow() = 0;
    virtual void FormStaticHide() = 0;
    // Lets the window paint what changed while the caller works.
    virtual void Repaint() = 0;
    // Shows the window modally until its timer closes it after interval milliseconds.
    virtual void ShowModalFor(uint32_t interval) = 0;
    // Offers "Přerušit", which calls stop; while it is offered the window takes the user's
    // input (and keeps it from every other window) whenever it paints.
    virtual void SetStop(std::function<void()> stop) { (void)stop; }
};

using TDpnWaitWindowFactory = std::function<std::unique_ptr<IDpnWaitWindow>()>;
// Installed by the comparables windows; unset, NewDpnWaitWindow makes a window that shows nothing.
extern TQXSeam<TDpnWaitWindowFactory> DpnWaitWindowFactory;
std::unique_ptr<IDpnWaitWindow> NewDpnWaitWindow();

// The caption of the comparables' wait windows.
const char *DpnWaitCaption();

// A random number 0 to 32767 for the timed wait window; a seam so tests know the interval.
extern TQXSeam<std::function<uint32_t()>> DpnWaitRandom;
// The timed window's interval: shortest + random mod (longest - shortest); shortest when the
// range is empty (the division would fail).
uint32_t DpnWaitInterval(uint32_t shortest, uint32_t longest, uint32_t random);
// Shows a wait window modally for a random time in [shortest, longest), so the user sees
// that a search ran.
void ShowDpnWaitModalTimed(IDpnWaitWindow &window, uint32_t shortest, uint32_t longest);

// The percentage label of a transfer: (direction × 100 + percent done) / 2 and " %"; the
// request (direction 0) fills 0 to 50 %, the answer (1) 50 to 100 %.
TQXString DpnTransferLabel(int direction, int percentDone);

class TDataModuleDPN {
public:
    TDataModuleDPN();
    ~TDataModuleDPN();
    TDataModuleDPN(const TDataModuleDPN &) = delete;
    TDataModuleDPN &operator=(const TDataModuleDPN &) = delete;

    // The lexicon, opened on first use; throws EQXException when it cannot be opened.
    ILexikon &Lexikon1();
    // The exporter of the deposit card: Windows-1250 output, every element's occurrence
    // left as the table says and every value accepted unchanged.
    TQXXSDExporter &QXXSDExporter1();

    // The wait window of a deposit call: the message, the percentage shown only when asked
    // (at "0 %"), the default caption.
    void ShowWaitWindow(const TQXString &message, bool showPercent);
    void HideWaitWindow();
    IDpnWaitWindow *WaitWindow() const { return FWaitWindow.get(); }
    // The shown wait window's "Přerušit".
    void OfferStop(std::function<void()> stop);
    // While held, a run of deposit calls shares one wait window: a call's show changes its
    // message, its hide leaves it open; the last release closes it.
    void HoldWaitWindow();
    void ReleaseWaitWindow();
    // The transfer event of a deposit call: the wait window's percentage.
    void ipsSOAPS1Transfer(int direction, int percentDone);

    // The message box of the last failure: "Upozornění", information icon.
    void ShowDepositError() const;
    // Its text: the error text, then an empty line and the exception text when there is one.
    TQXString DepositErrorText() const;
    // A deposit call ended well: both texts empty.
    void ClearErrors();

    // Why the last deposit call failed (the service's text, "Neidentifikovatelná chyba", an
    // export error or the SOAP fault), and the message of the exception that ended it.
    TQXString ErrorText;
    TQXString ExceptionText;

private:
    std::unique_ptr<IDpnWaitWindow> FWaitWindow;
    int FWaitHolds = 0;
    std::unique_ptr<ILexikon> FLexikon;
    std::unique_ptr<TQXXSDExporter> FExporter;
};

// The module, or null before its first use.
TDataModuleDPN *DataModuleDPN();
// Creates the module when it does not exist, behind a wait window "Vytváří se základní datový
// modul DPN ..."; a second call creates nothing and shows nothing. Returns the module.
TDataModuleDPN &EnsureDataModuleDPN();
// Frees the module (program end; a test's hook guard does it too).
void FreeDataModuleDPN();

// Records a process-wide object of the comparables (the module, the store) among the hooks:
// a test's hook guard frees it when that test made it, and leaves one made before.
void RecordDpnSingleton(const void *key, bool (*exists)(), void (*free)());
