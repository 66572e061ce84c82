/*
 * Keeps one lazily made module that the comparables code shares, holding the lexicon, the card
 * exporter, the wait window and the texts of the last failure. A deposit call opens the window
 * with ShowWaitWindow, ipsSOAPS1Transfer moves its percentage, and HideWaitWindow destroys it
 * unless a hold is counted. Windows come from an installable factory with a silent fallback, so
 * the same code runs without widgets. EnsureDataModuleDPN has to run before DataModuleDPN returns
 * anything but null.
 */
#include "DataModuleDPN.h"

#include "Cp1250.h"
#include "ILexikon.h"
#include "Posudek.h"
#include "QXException.h"
#include "QXFormat.h"
#include "QXHooks.h"
#include "QXMessageSink.h"
#include "QXXSDExporter.h"

#include <chrono>
#include <random>

namespace {

// The window of a run without widgets: it only keeps what it was told.
class TSilentWaitWindow final : public IDpnWaitWindow {
public:
    void SetTexts(const TQXString &, const TQXString &) override {}
    void SetMessage(const TQXString &) override {}
    void SetPercentVisible(bool) override {}
    void SetPercent(const TQXString &) override {}
    void FormStaticShow() override {}
    void FormStaticHide() override {}
    void Repaint() override {}
    void ShowModalFor(uint32_t) override {}
};

std::unique_ptr<TDataModuleDPN> &Module()
{
    // A function-local static is constructed on first use, so access does not depend on the order
    // in which other files' globals are initialised.
    static std::unique_ptr<TDataModuleDPN> module;
    return module;
}

}  // namespace

TQXSeam<TDpnWaitWindowFactory> DpnWaitWindowFactory;

TQXSeam<std::function<uint32_t()>> DpnWaitRandom = [] {
    // seeded with the time of each call, as the window's random source is
    static std::minstd_rand engine;
    engine.seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return static_cast<uint32_t>(engine() % 32768u);
};

std::unique_ptr<IDpnWaitWindow> NewDpnWaitWindow()
{
    // An unset factory and a factory that returns null both end at the silent window, so callers
    // may use the result without a null check.
    if (DpnWaitWindowFactory)
        if (std::unique_ptr<IDpnWaitWindow> window = DpnWaitWindowFactory())
            return window;
    return std::make_unique<TSilentWaitWindow>();
}

const char *DpnWaitCaption() { return "Databáze porovnatelných nemovitostí"_cz; }

uint32_t DpnWaitInterval(uint32_t shortest, uint32_t longest, uint32_t random)
{
    // With 1000, 3000 and random 4500 the result is 1000 + 4500 % 2000 = 1500; longest itself is
    // never reached.
    return longest > shortest ? shortest + random % (longest - shortest) : shortest;
}

void ShowDpnWaitModalTimed(IDpnWaitWindow &window, uint32_t shortest, uint32_t longest)
{
    window.ShowModalFor(DpnWaitInterval(shortest, longest, DpnWaitRandom ? DpnWaitRandom() : 0));
}

TQXString DpnTransferLabel(int direction, int percentDone)
{
    // Direction 1 with 50 percent done gives (100 + 50) / 2, the label "75 %"; integer division
    // drops a half, so 25 percent of the request shows as 12.
    return FormatInt((direction * 100 + percentDone) / 2, false) + " %";
}

TDataModuleDPN::TDataModuleDPN() = default;
TDataModuleDPN::~TDataModuleDPN() = default;

ILexikon &TDataModuleDPN::Lexikon1()
{
    // A failed opening is not remembered: FLexikon stays null and the next call asks the factory
    // again.
    if (!FLexikon) {
        FLexikon = TQXReview::LexiconFactory ? TQXReview::LexiconFactory() : nullptr;
        if (!FLexikon)
            throw EQXException("Lexikon obcí není k dispozici."_cz);
    }
    return *FLexikon;
}

TQXXSDExporter &TDataModuleDPN::QXXSDExporter1()
{
    if (!FExporter) {
        FExporter = std::make_unique<TQXXSDExporter>();
        FExporter->XMLFormat = TQXXSDExporter::WCP1250;
        // the card table has no element whose occurrence is decided here
        FExporter->OnEditOccurance = [](TQXXSDExporter *, const XSD::Element *, TQXDataObject *) { return 0; };
        FExporter->OnEditValue = [](TQXXSDExporter *, const XSD::Element *, AnsiString &, double &, TQXDataObject *) {
            return true;
        };
    }
    return *FExporter;
}

void TDataModuleDPN::ShowWaitWindow(const TQXString &message, bool showPercent)
{
    // Only a held window that already exists is reused and repainted. The first call inside a hold
    // still has to create and show one, because HoldWaitWindow merely counts.
    const bool shown = FWaitHolds > 0 && FWaitWindow;
    if (!shown)
        FWaitWindow = NewDpnWaitWindow();
    FWaitWindow->SetTexts(message, DpnWaitCaption());
    FWaitWindow->SetPercentVisible(showPercent);
    FWaitWindow->SetPercent("0 %");
    if (shown)
        FWaitWindow->Repaint();
    else
        FWaitWindow->FormStaticShow();
}

void TDataModuleDPN::OfferStop(std::function<void()> stop)
{
    if (FWaitWindow)
        FWaitWindow->SetStop(std::move(stop));
}

void TDataModuleDPN::HoldWaitWindow()
{
    ++FWaitHolds;
}

void TDataModuleDPN::ReleaseWaitWindow()
{
    // The count reaches zero before HideWaitWindow tests it, so the last release really closes the
    // window; a release without a hold does nothing.
    if (FWaitHolds > 0 && --FWaitHolds == 0)
        HideWaitWindow();
}

void TDataModuleDPN::HideWaitWindow()
{
    if (FWaitHolds > 0)
        return;
    if (FWaitWindow)
        FWaitWindow->FormStaticHide();
    // Once the pointer is null, late transfer events and OfferStop find no window and return
    // quietly.
    FWaitWindow.reset();
}

void TDataModuleDPN::ipsSOAPS1Transfer(int direction, int percentDone)
{
    if (!FWaitWindow)
        return;
    FWaitWindow->SetPercent(DpnTransferLabel(direction, percentDone));
    FWaitWindow->Repaint();
}

TQXString TDataModuleDPN::DepositErrorText() const
{
    return ExceptionText.IsEmpty() ? ErrorText : ErrorText + "\r\n\r\n" + ExceptionText;
}

void TDataModuleDPN::ShowDepositError() const
{
    QXMessageBox(DepositErrorText(), "Upozornění"_cz, MB_OK | MB_ICONINFORMATION);
}

void TDataModuleDPN::ClearErrors()
{
    ErrorText = TQXString();
    ExceptionText = TQXString();
}

void RecordDpnSingleton(const void *key, bool (*exists)(), void (*free)())
{
    // The outer function notes whether the object exists at that moment; the function it returns
    // frees the object only if it was absent then.
    RegisterQXHook(
        key,
        [exists, free] {
            const bool existed = exists();
            return std::function<void()>([existed, free] {
                if (!existed)
                    free();
            });
        },
        free);
}

TDataModuleDPN *DataModuleDPN() { return Module().get(); }

TDataModuleDPN &EnsureDataModuleDPN()
{
    if (!Module()) {
        // This window is local and separate from the module's FWaitWindow, which cannot exist
        // before the module does.
        std::unique_ptr<IDpnWaitWindow> wait = NewDpnWaitWindow();
        wait->SetTexts("Vytváří se základní datový modul DPN ..."_cz, DpnWaitCaption());
        wait->FormStaticShow();
        wait->Repaint();
        // the module lives until the program ends; a test's guard frees one its test made
        RecordDpnSingleton(&Module(), [] { return Module() != nullptr; }, [] { Module().reset(); });
        Module() = std::make_unique<TDataModuleDPN>();
        wait->FormStaticHide();
    }
    return *Module();
}

void FreeDataModuleDPN() { Module().reset(); }
