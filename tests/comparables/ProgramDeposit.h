// The program's own deposit client (DpnDepositClient) pointed at the local HTTPS service: the
// service's registry values in a private registry, the deposit account in the options' group
// "DPN", both put back afterwards; a lexicon with a small tree of places for the windows.
#pragma once

#include "DepositTestSupport.h"
#include "HookGuard.h"
#include "Posudek.h"
#include "RegistryStore.h"
#include "TestSupport.h"
#include "volby.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace deposittest {

// Regions 1 and 2; districts 10 + region; municipalities 100 × district + 1, 2; areas
// 10 × municipality + 1, 2; names "Kraj 1", "Okres 11", "Obec 1101", "KU 11011".
struct TTreeLexikon : TNamedLexikon {
    static std::vector<TLexikonItem> Items(const char *prefix, std::initializer_list<int32_t> codes)
    {
        std::vector<TLexikonItem> out;
        for (int32_t code : codes)
            out.push_back({TQXString((std::string(prefix) + " " + std::to_string(code)).c_str()), code});
        return out;
    }
    std::vector<TLexikonItem> GetKraje() const override { return Items("Kraj", {1, 2}); }
    std::vector<TLexikonItem> GetOkresy(uint8_t region) const override { return Items("Okres", {10 + region}); }
    std::vector<TLexikonItem> GetObce(uint8_t, uint8_t district) const override
    {
        return Items("Obec", {100 * district + 1, 100 * district + 2});
    }
    std::vector<TLexikonItem> GetKUForObec(uint32_t municipality) const override
    {
        const auto m = static_cast<int32_t>(municipality);
        return Items("KU", {10 * m + 1, 10 * m + 2});
    }
};

class ProgramDeposit {
public:
    ProgramDeposit()
    {
        const std::string key = kDepositRegistryKey;
        EXPECT_EQ(os::RegistryStore::CreateKey(os::RegHive::CurrentUser, key), 0);
        const TDepositSettings s = DepositFixture::SettingsFor(Server);
        SetText(key, "ServiceUrl", s.ServiceUrl);
        SetText(key, "Namespace", s.Namespace);
        SetText(key, "CaFile", s.CaFile);
        Dpn = GetOptionsGroup(OG_DPN);
        OldUser = Dpn->GetString("Username");
        OldPassword = Dpn->GetString("Password");
        Dpn->SetString("Username", s.Username);
        Dpn->SetString("Password", s.Password);
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(new TTreeLexikon()); });
    }
    ~ProgramDeposit()
    {
        Dpn->SetString("Username", OldUser);
        Dpn->SetString("Password", OldPassword);
    }
    // Every request is answered by the operation's document.
    void AnswerWith(DepositFixture::TAnswers answers)
    {
        Server.SetHandler([answers](const testsupport::THttpsRequest &request) {
            testsupport::THttpsAnswer answer;
            const std::string operation = ActionOf(request);
            answer.Body = SoapAnswer(operation, answers(operation, request));
            return answer;
        });
    }

    testsupport::HookGuard Guard;
    testsupport::TempDir Registry;
    testsupport::EnvGuard RegistryDir{"VALMERO_REGISTRY_DIR", Registry.Path().c_str()};
    testsupport::HttpsFake Server;
    TQXDataObject *Dpn = nullptr;

    static void SetText(const std::string &key, const char *name, const std::string &text)
    {
        EXPECT_EQ(os::RegistryStore::SetValue(os::RegHive::CurrentUser, key, name,
                                              os::RegValue{os::REG_SZ, std::vector<uint8_t>(text.begin(), text.end())}),
                  0);
    }

private:
    TQXString OldUser, OldPassword;
};

}  // namespace deposittest
