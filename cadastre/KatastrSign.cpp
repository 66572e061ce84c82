// Detached signatures of export streams with a certificate the user chooses.
#include "Katastr.h"

#include "CmsSigner.h"
#include "QXFormat.h"
#include "RegistryStore.h"
#include "Streams.h"

namespace {

TQXString DateText(const crypto::TCertDate &date)
{
    return FormatDate(date.Day, date.Month, date.Year);
}

// Turns a failed load into the message shown to the user; LoadPkcs12's own detail appears only for
// a file that cannot be read. The switch has no default, so a refusal value without a case here
// ends in the empty text, which callers take for a silent cancel.
TQXString RefusalText(const crypto::TLoadedIdentity &loaded, const std::string &path)
{
    using crypto::TSignRefusal;
    const TQXString file = Utf8ToQX(path);
    const TQXString detail = Utf8ToQX(loaded.Detail);
    switch (loaded.Refusal) {
    case TSignRefusal::None: break;
    case TSignRefusal::ReadFailed: return TQXString("Soubor certifikátu "_cz) + file + " nelze přečíst: "_cz + detail;
    case TSignRefusal::NotPkcs12:
        return TQXString("Soubor "_cz) + file + " není certifikát ve formátu PKCS#12 nebo je poškozen."_cz;
    case TSignRefusal::WrongPassword: return "Heslo k certifikátu není správné."_cz;
    case TSignRefusal::NoCertificate: return TQXString("Soubor "_cz) + file + " neobsahuje žádný certifikát."_cz;
    case TSignRefusal::NoKey:
        return TQXString("Soubor "_cz) + file + " neobsahuje soukromý klíč certifikátu, nelze jím podepisovat."_cz;
    case TSignRefusal::KeyMismatch: return "Soukromý klíč v souboru nepatří k certifikátu."_cz;
    case TSignRefusal::NotYetValid:
        return TQXString("Certifikát ještě neplatí, platnost začíná "_cz) + DateText(loaded.NotBefore) + ".";
    case TSignRefusal::Expired: return TQXString("Platnost certifikátu skončila "_cz) + DateText(loaded.NotAfter) + ".";
    case TSignRefusal::KeyUsage: return "Certifikát není určen k podepisování."_cz;
    }
    return TQXString();
}

}  // namespace

std::string RememberedCertificate()
{
    os::RegValue value;
    if (os::RegistryStore::GetValue(os::RegHive::CurrentUser, kKatastrRegistryKey, "Certificate", value) != 0 ||
        value.Type != os::REG_SZ)
        return {};
    // The value comes back as raw bytes, usually with its terminator. Trailing zeros are stripped
    // before the conversion to UTF-8, so an empty value gives an empty path.
    std::string text(value.Data.begin(), value.Data.end());
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return QXToUtf8(TQXString(text.c_str()));
}

void RememberCertificate(const std::string &path)
{
    const TQXString text = Utf8ToQX(path);
    os::RegValue value;
    value.Type = os::REG_SZ;
    // The + 1 stores the terminating zero that REG_SZ data carries; RememberedCertificate strips
    // it again.
    value.Data.assign(text.ToCharPtr(), text.ToCharPtr() + text.Length() + 1);
    // remembering is a convenience: a registry that cannot be written changes nothing else
    if (os::RegistryStore::CreateKey(os::RegHive::CurrentUser, kKatastrRegistryKey) == 0)
        os::RegistryStore::SetValue(os::RegHive::CurrentUser, kKatastrRegistryKey, "Certificate", value);
}

// Hands out a pointer that FIdentity keeps owning, valid until that is reset. Null with an empty
// reason means the user cancelled, null with a text means a failure to report.
const crypto::TSigningIdentity *TFKatastr::Identity(TQXString &reason)
{
    if (FIdentity)
        return FIdentity.get();
    if (FChoiceCancelled)
        return nullptr;
    if (!FChooser) {
        reason = "Výběr certifikátu pro podpis není k dispozici."_cz;
        return nullptr;
    }
    std::string path = RememberedCertificate(), password;
    if (!FChooser->Choose(path, password)) {
        // The password is wiped on both ways out, here and right after loading, so no later return
        // leaves it in memory.
        crypto::Wipe(password);
        // one refusal is enough for the rest of the command
        FChoiceCancelled = FCommands > 0;
        return nullptr;
    }
    // Stored before the file is loaded, so a mistyped password still leaves the path ready for the
    // next choice.
    RememberCertificate(path);
    crypto::TLoadedIdentity loaded = crypto::LoadPkcs12(path, password);
    crypto::Wipe(password);
    if (!loaded.Identity) {
        reason = RefusalText(loaded, path);
        return nullptr;
    }
    FIdentity = std::move(loaded.Identity);
    return FIdentity.get();
}

// Returns the signature as a new stream owned by the caller, or null with the meaning of reason
// described at Identity.
std::unique_ptr<TMemoryStream> TFKatastr::SignStream(TMemoryStream &content, TQXString &reason)
{
    reason.Clear();
    const crypto::TSigningIdentity *identity = Identity(reason);
    std::unique_ptr<TMemoryStream> signature;
    if (identity) {
        std::string der, detail;
        if (crypto::SignDetached(*identity, content.Memory(), static_cast<size_t>(content.Size()), der, detail)) {
            signature = std::make_unique<TMemoryStream>();
            signature->WriteBuffer(der.data(), static_cast<int64_t>(der.size()));
            // Writing leaves the position at the end; without the rewind a reader would get no
            // bytes.
            signature->Seek(0, TSeekOrigin::soBeginning);
        } else {
            reason = TQXString("Podpis se nepodařilo vytvořit: "_cz) + Utf8ToQX(detail);
        }
    }
    // Outside a TSigningCommand the identity serves one signature and the next call asks again.
    // Inside one it stays for the following streams.
    if (FCommands == 0)
        FIdentity.reset();
    return signature;
}

// The count lets commands nest: only the outermost destructor drops the identity and forgets a
// cancelled choice. The katastr object must outlive the command.
TSigningCommand::TSigningCommand(TFKatastr &katastr) : FKatastr(katastr)
{
    ++FKatastr.FCommands;
}

TSigningCommand::~TSigningCommand()
{
    if (--FKatastr.FCommands == 0) {
        FKatastr.FIdentity.reset();
        FKatastr.FChoiceCancelled = false;
    }
}
