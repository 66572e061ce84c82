// The shipped report catalogue against what names its templates: the bank methodology's
// whole report and variants, the pages' and windows' commands. Apart from the report suites,
// whose doubles register variants of the same names.
#include "BankReview.h"
#include "Protocols.h"
#include "QXRegReviewHierarchy.h"
#include "QXReportCatalog.h"
#include "QXReporter.h"
#include "RisksPage.h"
#include "Rules.h"

#include "Cp1250.h"
#include "QXString.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Every template a report can ask for by name is in the shipped catalogue: the whole report
// of the methodology, each variant a section of the bank's methodology allows or its decree
// method holds, the conditions behind the risks and recapitulation pages' icons, each
// inspection protocol type and the text editor's composed fields.
TEST(BankCatalogueTest, EveryTemplateAVariantPageOrCommandNamesIsShipped)
{
    RegisterRules();
    TQXMReview *bank = GetBQReview();
    TQXReporter reporter;
    reporter.InitProfiles(true, false);
    ASSERT_TRUE(reporter.Catalogue);
    std::map<std::string, std::string> names;  // template, who names it
    const auto add = [&names](const char *name, const std::string &who) {
        ASSERT_NE(name, nullptr) << who;
        ASSERT_NE(*name, '\0') << who << " names no template";
        names.emplace(QXToUtf8(TQXString(name)), who);
    };
    add(bank->TemplateName.ToCharPtr(), "the methodology");
    // the variants a section allows, and those of its decree method (the other editions')
    for (TQXMSection *section : bank->Sections)
        for (TQXMethodDesc *descriptor : section->Descriptors) {
            for (TQXMVariant *variant : descriptor->Variants)
                add(variant->Template.ToCharPtr(), "variant " + QXToUtf8(variant->Id));
            if (descriptor->DecreeMethod != nullptr)
                for (TQXMVariant *variant : descriptor->DecreeMethod->Variants)
                    if (!variant->Template.IsEmpty())
                        add(variant->Template.ToCharPtr(), "decree variant " + QXToUtf8(variant->Id));
        }
    for (std::size_t icon = 0; icon < BQConditionIconCount; ++icon)
        if (const char *name = BQConditionIconTemplate(icon))
            add(name, "risks icon " + std::to_string(icon));
    for (const uint32_t type : {0u, 3u, 5u})
        add(MakeBQRisksLayout(type, 0).CadastreTemplate, "risks page of type " + std::to_string(type));
    add(BQConditionsSummaryTemplate, "recapitulation page");
    for (int type = 0; type < 256; ++type)
        if (TBQProtocolReportType report{}; GetBQProtocolReportType(static_cast<uint8_t>(type), report))
            add(report.Template, "protocol type " + std::to_string(type));
    for (const char *field : {"Informace o nemovitosti", "Obsah"})
        add(field, "text editor field");
    for (const char *farmland : {"AG bpejporov", "AG jtcporov", "AG hrre", "AG les", "BQ Pozemek"})
        EXPECT_EQ(names.count(farmland), 1u) << farmland << " is not named by the registry any more";
    for (const auto &[name, who] : names)
        EXPECT_TRUE(reporter.Catalogue->SablonaExistuje(Utf8ToQX(name).ToAnsiString())) << name << " (" << who << ")";
}

}  // namespace
