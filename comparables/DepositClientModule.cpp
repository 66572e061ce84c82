// The program's deposit client over the deposit data module.
#include "DataModuleDPN.h"
#include "DepositClient.h"
#include "HttpClient.h"
#include "LocalStore.h"
#include "ProgramOptions.h"
#include "QXMessageSink.h"

#include <exception>

namespace {

// The host keeps no state. Each callback fetches the module again through EnsureDataModuleDPN(),
// so no pointer to it or to its wait window lives from one callback to the next.
class TModuleHost : public IDepositHost {
public:
    void ShowWaitWindow(const TQXString &message, bool showPercent) override
    {
        EnsureDataModuleDPN().ShowWaitWindow(message, showPercent);
    }
    void HideWaitWindow() override { EnsureDataModuleDPN().HideWaitWindow(); }
    void OfferStop(std::function<void()> stop) override { EnsureDataModuleDPN().OfferStop(std::move(stop)); }
    void Waiting() override
    {
        // A call can also run with no wait window open. WaitWindow() then gives null and there is
        // nothing to repaint.
        if (IDpnWaitWindow *window = EnsureDataModuleDPN().WaitWindow())
            window->Repaint();
    }
    void Transfer(int direction, int percentDone) override
    {
        TDataModuleDPN &module = EnsureDataModuleDPN();
        module.ipsSOAPS1Transfer(direction, percentDone);
        if (IDpnWaitWindow *window = module.WaitWindow())
            window->Repaint();
    }
    void ShowWarning(const TQXString &caption, const TQXString &text) override
    {
        QXMessageBox(text, caption, MB_OK | MB_ICONWARNING);
    }
    ILexikon *Lexicon() override
    {
        try {
            return &EnsureDataModuleDPN().Lexikon1();
        } catch (const std::exception &) {
            // no lexicon: a search fails with its own text, a card keeps its area unset
            return nullptr;
        }
    }
    bool MakeThumbnail(TQXFile &photo, TQXFile &target) override { return MakeMiniPhoto(photo, target); }
    void ErrorsChanged(const TQXString &error, const TQXString &exception) override
    {
        TDataModuleDPN &module = EnsureDataModuleDPN();
        module.ErrorText = error;
        module.ExceptionText = exception;
    }
};

}  // namespace

TDepositClient &DpnDepositClient()
{
    // The client holds references to the host and the transport, so both are declared before it:
    // local statics are destroyed in reverse order and the client goes first.
    static TModuleHost host;
    static const std::unique_ptr<net::IHttpClient> http = net::MakeCurlHttpClient();
    static TDepositClient client(*http, host, TDepositSettings());
    // Runs at every use, not just the first, so an address or password changed in the options
    // applies to the next call without a new client.
    client.SetSettings(LoadDepositSettings(OptionsGroup(OG_DPN)));
    return client;
}
