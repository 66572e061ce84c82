// The cadastre's and the deposit's service addresses set by the user in "Volby", page
// "Komunikace" (offscreen): shown as they are in force, checked when confirmed (https only;
// a refused one keeps the dialog open on it), kept in the user's settings, where the services
// then take them from; an emptied one gives the machine's address back.
#include "ComparablesUi.h"
#include "DepositClient.h"
#include "HookGuard.h"
#include "Katastr.h"
#include "KatastrEvalWindow.h"
#include "MMainWindow.h"
#include "MOptions.h"
#include "ProgramFolders.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "RegistryStore.h"
#include "TestSupport.h"
#include "ShellStartup.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class ServiceAddressesTest : public ::testing::Test {
public:
    ServiceAddressesTest()
        : FRegistry("VALMERO_REGISTRY_DIR", (FFolders.Root / "reg").c_str()),
          FSink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return QXDefaultButton(flags);
          })
    {
        std::filesystem::create_directories(FFolders.Root / "reg");
        // the machine's settings carry the deposit's address, not the cadastre's
        std::ofstream(FFolders.Root / "reg" / "machine.reg")
            << "VALMERO-REGISTRY 1\n[Software\\Korvel\\ValmeroBQ\\DPN]\nServiceUrl=sz:https://dpn.example/dpn.asmx\n";
        RegisterValmero();
        RegisterKatastrEvalWindow();
        RegisterComparablesWindows();
        FreeOptions();
        Window = std::make_unique<TFMainWindow>();
        Window->show();
    }
    ~ServiceAddressesTest() override
    {
        Window.reset();
        FreeOptions();
    }

    // "Volby" opened from the menu, on its page "Komunikace"; the two address edits.
    TFOptions *OpenOptions(QLineEdit *&cadastre, QLineEdit *&deposit)
    {
        Window->Action(QStringLiteral("Options1"))->trigger();
        QCoreApplication::processEvents();
        auto *options = Window->findChild<TFOptions *>();
        if (!options)
            return nullptr;
        options->Pages()->setCurrentIndex(9);
        cadastre = deposit = nullptr;
        for (QLabel *label : options->findChildren<QLabel *>()) {
            if (label->text() == QString::fromUtf8("Adresa služby katastru:"))
                cadastre = qobject_cast<QLineEdit *>(label->buddy());
            if (label->text() == QString::fromUtf8("Adresa služby DPN:"))
                deposit = qobject_cast<QLineEdit *>(label->buddy());
        }
        return options;
    }

    apptest::ProgramFolders FFolders;
    testsupport::EnvGuard FRegistry;
    testsupport::HookGuard FHooks;
    TQXMessageSinkGuard FSink;
    std::vector<std::string> Boxes;
    std::unique_ptr<TFMainWindow> Window;
};

TEST_F(ServiceAddressesTest, SetCheckedAndKeptInTheUsersSettings)
{
    const struct {
        const char *What, *Cadastre, *Deposit;
        const char *Refusal;  // the message of a refused address; null: taken
        const char *CadastreAfter, *DepositAfter;  // what the services then use
    } cases[] = {
        {"an http address", "http://katastr.example/isknws/vyhledavani", nullptr,
         "Upozornění: Adresa služby katastru musí začínat https://", "", "https://dpn.example/dpn.asmx"},
        {"not an address at all", nullptr, "dpn.example", "Upozornění: Adresa služby DPN musí začínat https://", "",
         "https://dpn.example/dpn.asmx"},
        {"both set", "https://katastr.example/isknws/vyhledavani", "https://dpn2.example/dpn.asmx", nullptr,
         "https://katastr.example/isknws/vyhledavani", "https://dpn2.example/dpn.asmx"},
        {"the user's deposit address emptied: the machine's again", nullptr, "", nullptr,
         "https://katastr.example/isknws/vyhledavani", "https://dpn.example/dpn.asmx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Boxes.clear();
        QLineEdit *cadastre = nullptr, *deposit = nullptr;
        TFOptions *options = OpenOptions(cadastre, deposit);
        ASSERT_TRUE(options);
        ASSERT_TRUE(cadastre && deposit);
        // the addresses in force are shown
        EXPECT_EQ(cadastre->text().toStdString(), KatastrAddress());
        EXPECT_EQ(deposit->text().toStdString(), DepositAddress());
        if (c.Cadastre)
            cadastre->setText(QString::fromUtf8(c.Cadastre));
        if (c.Deposit)
            deposit->setText(QString::fromUtf8(c.Deposit));
        options->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        QCoreApplication::processEvents();
        if (c.Refusal) {
            EXPECT_EQ(Boxes, std::vector<std::string>{c.Refusal});
            // still open, on the page of the address
            ASSERT_EQ(Window->findChild<TFOptions *>(), options);
            EXPECT_EQ(options->Pages()->currentIndex(), 9);
            options->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            EXPECT_TRUE(Boxes.empty()) << Boxes.front();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(Window->findChild<TFOptions *>());
        }
        EXPECT_EQ(LoadKatastrSettings(nullptr).Endpoint, c.CadastreAfter);
        EXPECT_EQ(LoadDepositSettings(nullptr).ServiceUrl, c.DepositAfter);
    }
    // the user's file holds only what the user set
    EXPECT_EQ(os::RegistryStore::TextValue("Software\\Korvel\\ValmeroBQ\\DPN", "ServiceUrl"), "https://dpn.example/dpn.asmx");
    os::RegValue own;
    EXPECT_NE(os::RegistryStore::GetValue(os::RegHive::CurrentUser, "Software\\Korvel\\ValmeroBQ\\DPN", "ServiceUrl", own), 0);
}

}  // namespace
