// The printed report against the document's computation: each shape of appraisal is opened in
// the program, its report composed and written as PDF, and its text read back. One check holds for
// every shape: a figure printed for an object is its computed price (in haléře: one rounded to
// crowns shows), an object has one price in the whole report, a label the check reads is there, a
// price that leads to a value is no "0,00", no row prints for an element with nothing in it, the
// recapitulation's table adds up to its total and lists what that counts, an object whose check
// fails is said to be incomplete, and a sentence saying that sums agree is true. Beside it the
// report's own arithmetic (PrintArithmetic.h) holds whatever the document computed.
#include "AppraisalShapes.h"
#include "BankWindowFixture.h"
#include "PrintArithmetic.h"
#include "SpzAppraisals.h"

#include "Cp1250.h"
#include "MMainWindow.h"
#include "PdfText.h"
#include "PhotoLayouts.h"
#include "Posudek.h"
#include "PrepareData.h"
#include "QXConsistList.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXReporter.h"
#include "QuickValues.h"
#include "ReportCompose.h"
#include "ShellRegistry.h"
#include "SummaryLists.h"
#include "TestSupport.h"
#include "WPPageRenderer.h"
#include "volby.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A figure as the report prints it: blanks between thousands, a decimal comma.
std::string Figure(double value, int decimals)
{
    const double scale = decimals == 2 ? 100.0 : 1.0;
    const long long whole = std::llround(std::fabs(value) * scale);
    std::string digits = std::to_string(whole / static_cast<long long>(scale));
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), " ");
    if (decimals == 2) {
        const long long cents = whole % 100;
        digits += (cents < 10 ? ",0" : ",") + std::to_string(cents);
    }
    return (value < 0 ? "-" : "") + digits;
}

// The text with its unbreakable blanks, those between thousands, as plain ones.
std::string PlainBlanks(std::string text)
{
    for (size_t at = text.find("\xC2\xA0"); at != std::string::npos; at = text.find("\xC2\xA0", at))
        text.replace(at, 2, " ");
    return text;
}

// The figure that starts at the text's position (groups of three digits after blanks, a decimal
// comma); none when no digit stands there.
std::optional<double> FigureAt(const std::string &text, size_t at, size_t *end = nullptr)
{
    auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    if (!digit(at))
        return std::nullopt;
    std::string number;
    size_t i = at;
    while (digit(i))
        number += text[i++];
    while (i + 3 < text.size() + 1 && text[i] == ' ' && digit(i + 1) && digit(i + 2) && digit(i + 3) && !digit(i + 4)) {
        number += text.substr(i + 1, 3);
        i += 4;
    }
    if (i < text.size() && text[i] == ',' && digit(i + 1)) {
        number += '.';
        ++i;
        while (digit(i))
            number += text[i++];
    }
    if (end)
        *end = i;
    return std::stod(number);
}

// The figures that follow each occurrence of the label (and a blank).
std::vector<double> FiguresAfter(const std::string &text, const std::string &label, size_t from = 0,
                                 size_t to = std::string::npos)
{
    std::vector<double> figures;
    for (size_t at = text.find(label + " ", from); at != std::string::npos && at < to;
         at = text.find(label + " ", at + 1))
        if (const auto f = FigureAt(text, at + label.size() + 1))
            figures.push_back(*f);
    return figures;
}

// What the report prints in place of the valuation of an object whose check fails.
const char *const kIncomplete = "Ocenění není úplné:";

bool Same(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

std::string ObjectName(TQXObject &o)
{
    return QXToUtf8(o.Data.GetString("Name"));
}

// An object whose check finds an error: the report says that its valuation is incomplete. Among a
// section's objects it counts by what its computation gives; on a building's own list of
// structures the building's valuation leaves its row at 0, and it counts so.
bool Incomplete(TQXObject &o)
{
    for (uint16_t m = 0; m < o.GetMethodCount(); ++m)
        if (TQXMethod *method = o.GetMethod(m); method && method->Used) {
            TQXConsistList check;
            method->IsConsistent(check);
            if (check.IsError())
                return true;
        }
    return false;
}

std::vector<TQXObject *> UsedObjects(TQXReview &review)
{
    std::vector<TQXObject *> used;
    TQXList *objects = review.Objects(false);
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i)
        if (auto *o = dynamic_cast<TQXObject *>(objects->GetItem(i)); o && o->Data.GetBool("Is used"))
            used.push_back(o);
    return used;
}

// The part of the report an object's own section takes: from its heading to the next heading of
// another object.
std::pair<size_t, size_t> SectionOf(const std::string &text, const std::vector<TQXObject *> &objects, size_t index)
{
    const size_t valuation = text.find("2. Ocenění");
    const size_t from = text.find(ObjectName(*objects[index]), valuation == std::string::npos ? 0 : valuation);
    size_t to = text.find("3. Rekapitulace", from);
    // the sections print in the methodology's order of sections, not the list's
    for (size_t j = 0; j < objects.size() && from != std::string::npos; ++j)
        if (j != index)
            to = std::min(to, text.find(ObjectName(*objects[j]), from + 1));
    return {from, to};
}

double UnitSum(TQXDataObject &overview, const char *item)
{
    double sum = 0;
    for (const char *list : {"Byty", "Nebyty", "Garaze"})
        for (uint16_t i = 0; overview.GetList(list) && i < overview.GetList(list)->GetSize(); ++i)
            if (auto *u = dynamic_cast<TQXDataObject *>(overview.GetList(list)->GetItem(i));
                u && !std::isnan(u->GetDouble(item)))
                sum += u->GetDouble(item);
    return sum;
}

// The names the recapitulation's table must list: every used object its total counts (the cost
// approach's objects and land, and the structures valued on a building's own list), each by its
// name or, unnamed, by its section's caption as its heading prints it.
std::vector<std::string> CountedNames(TQXReview &review)
{
    std::vector<std::string> names;
    for (TQXObject *o : UsedObjects(review)) {
        const TQXString &group = o->Section->GroupCode;
        if (group != "SG_OBJEKTY" && group != "SG_OSTATNI" && group != "SG_PRISLUSENSTVI" && group != "SG_POZEMKY")
            continue;
        const std::string name = ObjectName(*o);
        names.push_back(name.empty() ? QXToUtf8(o->Section->Caption) : name);
        for (uint16_t m = 0; m < o->GetMethodCount(); ++m) {
            TQXDataObject &in = o->GetMethod(m)->Data;
            if (TQXList *own = in.TestData("Prislusenstvi objekty") ? in.GetList("Prislusenstvi objekty") : nullptr)
                for (uint16_t r = 0; r < own->GetSize(); ++r)
                    if (auto *row = dynamic_cast<TQXDataObject *>(own->GetItem(r)); row && row->GetInt8("Status") == -1)
                        names.push_back(row->GetString("Name").IsEmpty() ? "Ostatní stavba" : QXToUtf8(row->GetString("Name")));
        }
    }
    return names;
}

// The recapitulation's table of objects, where the report prints one: each row names what it
// counts, the rows add up to the printed total "Cena celkem", which is the cost value the
// recapitulation states, and every object that total counts has its row.
std::vector<std::string> RecapitulationTableFaults(TQXReview &review, const std::vector<std::string> &lines)
{
    static const std::regex chapter(R"(^\d+\. Rekapitulace$)");
    std::vector<std::string> faults;
    size_t at = 0;
    while (at < lines.size() && !std::regex_search(lines[at], chapter))
        ++at;
    if (at == lines.size() || ++at == lines.size() || lines[at].rfind("Objekt Cena", 0) != 0)
        return faults;
    std::vector<std::string> rows;
    std::optional<double> total;
    double sum = 0;
    for (++at; at < lines.size() && lines[at] != "Hodnoty nemovitosti"; ++at) {
        const std::vector<printarithmetic::TFigure> f = printarithmetic::Figures(lines[at]);
        if (lines[at].rfind("Cena celkem", 0) == 0 && !f.empty()) {
            total = f.back().Value;
            break;
        }
        if (f.empty())
            continue;
        if (f.front().At == 0) {
            faults.push_back("the recapitulation's row \"" + lines[at] + "\" has no name");
            continue;
        }
        sum += f.back().Value;
        rows.push_back(lines[at].substr(0, f.back().At));
    }
    const double stated = review.Data.GetDouble("Vecna celkem SS");
    if (!total) {
        faults.push_back("the recapitulation's table prints no total \"Cena celkem\"");
    } else {
        if (std::fabs(sum - *total) > 0.005 * (rows.size() + 1))
            faults.push_back("the recapitulation's rows sum to " + Figure(sum, 2) + ", its total is " + Figure(*total, 2));
        if (std::fabs(*total - (std::isnan(stated) ? 0 : stated)) >= 1)
            faults.push_back("the recapitulation's total " + Figure(*total, 2) + " is not the cost value " + Figure(stated, 2));
    }
    const std::vector<std::string> counted = CountedNames(review);
    for (const std::string &name : counted)
        if (std::none_of(rows.begin(), rows.end(), [&](const std::string &row) { return row.rfind(name + " ", 0) == 0; }))
            faults.push_back("the recapitulation's table leaves out " + name + ", which its total counts");
    for (const std::string &row : rows)
        if (std::none_of(counted.begin(), counted.end(), [&](const std::string &name) { return row.rfind(name + " ", 0) == 0; }))
            faults.push_back("the recapitulation's table lists \"" + row + "\", which its total does not count");
    return faults;
}

// What the printed text says against what the document computed; one line per disagreement.
std::vector<std::string> PrintAgainstComputation(TQXReview &review, const std::string &text,
                                                 const std::vector<std::string> &lines)
{
    std::vector<std::string> faults;
    auto fault = [&](const std::string &what) { faults.push_back(what); };
    // the document's values as the status bar states them: a method computed again below (its
    // summary cell) writes its own figure there, which the recapitulation's step then replaces
    std::map<std::string, double> stated;
    for (const char *item : {"Vecna celkem SS", "Porovnavaci SS", "Vynosova SS", "Obvykla cena SS"})
        stated[item] = review.Data.GetDouble(item);
    const std::vector<TQXObject *> objects = UsedObjects(review);
    for (size_t i = 0; i < objects.size(); ++i) {
        TQXObject &o = *objects[i];
        const std::string name = ObjectName(o);
        const bool incompleteObject = Incomplete(o);
        const double price = o.GetPrice();
        // its own section: the price it ends with, and no "0,00" on the rows that lead to it
        const auto [from, to] = SectionOf(text, objects, i);
        if (from == std::string::npos) {
            fault(name + ": no section");
            continue;
        }
        // a structure's section ends at its price ("Věcná hodnota stavby" by the indicators), or
        // says that its valuation is incomplete
        std::vector<double> ends = FiguresAfter(text, "Cena objektu", from, to);
        if (ends.empty())
            ends = FiguresAfter(text, "Věcná hodnota stavby", from, to);
        const bool incomplete = text.substr(from, to - from).find(kIncomplete) != std::string::npos;
        const TQXString &group = o.Section->GroupCode;
        if (incompleteObject != incomplete)
            fault(name + (incompleteObject ? ": its check fails, and its section does not say that it is incomplete"
                                           : ": its section says that it is incomplete"));
        if (ends.empty() && !incomplete && (group == "SG_OBJEKTY" || group == "SG_OSTATNI" || group == "SG_PRISLUSENSTVI"))
            fault(name + ": its section prints no Cena objektu");
        for (double printed : ends)
            if (!Same(printed, price))
                fault(name + ": its section ends at " + Figure(printed, 2) + ", computed " + Figure(price, 2));
        for (const char *leads : {"Jednotková cena pozemků", "Cena pozemků", "Jednotková cena"})
            for (double printed : FiguresAfter(text, leads, from, to))
                if (printed == 0 && price != 0)
                    fault(name + ": " + leads + " 0,00 beside the price " + Figure(price, 2));
        // a row of nothing: three zero figures in a row
        for (size_t at = from; at < to && at != std::string::npos; at = text.find(" 0", at + 1)) {
            size_t end = at + 1;
            int zeros = 0;
            while (zeros < 3) {
                const auto f = FigureAt(text, end, &end);
                if (!f || *f != 0)
                    break;
                ++zeros;
                ++end;
            }
            if (zeros == 3 && end <= to) {
                fault(name + ": a row of zeros at \"" + text.substr(at, 40) + "\"");
                break;
            }
        }
        // each used method prints its price in the section, and the summary list of the section
        // shows it as the report groups it
        std::vector<double> methodPrices;
        const TSummaryRow summary = SummaryFillRow(&o, true, TSummaryStyle::General);
        const size_t firstCell =
            summary.Cells.size() >= o.GetMethodCount() ? summary.Cells.size() - o.GetMethodCount() : 0;
        for (uint16_t m = 0; m < o.GetMethodCount() && firstCell > 0; ++m)
            if (TQXMethod *method = o.GetMethod(m); method && method->Used) {
                TQuickValues values;
                methodPrices.push_back(method->Calc(values));
                const std::string shown = PlainBlanks(QXToUtf8(summary.Cells[firstCell + m]));
                if (shown != Figure(methodPrices.back(), 0) + " Kč")
                    fault(name + ": its summary row shows " + shown + ", computed " + Figure(methodPrices.back(), 2));
            }
        for (double printed : FiguresAfter(text, "Cena pozemků", from, to))
            if (std::none_of(methodPrices.begin(), methodPrices.end(), [&](double p) { return Same(p, printed); }))
                fault(name + ": Cena pozemků " + Figure(printed, 2) + " is the price of none of its methods");
        // every object of the report prints the same price wherever its name stands beside a figure
        for (size_t at = text.find(name + " "); at != std::string::npos; at = text.find(name + " ", at + 1))
            if (const auto f = FigureAt(text, at + name.size() + 1); f && !Same(*f, price))
                fault(name + ": " + Figure(*f, 2) + " beside its name, computed " + Figure(price, 2));
        // each priced comparable prints its coefficients, an empty one nothing
        for (uint16_t m = 0; m < o.GetMethodCount(); ++m) {
            TQXDataObject &in = o.GetMethod(m)->Data;
            if (TQXList *comparables = in.TestData("Seznam") ? in.GetList("Seznam") : nullptr) {
                size_t priced = 0;
                for (uint16_t c = 0; c < comparables->GetSize(); ++c)
                    if (auto *row = dynamic_cast<TQXDataObject *>(comparables->GetItem(c));
                        row && !std::isnan(row->GetDouble("Cena")) && row->GetDouble("Cena") != 0)
                        ++priced;
                const size_t printed = FiguresAfter(text, "KC", from, to).size();
                if (printed != 0 && printed != priced)
                    fault(name + ": coefficients of " + std::to_string(printed) + " comparables, " +
                          std::to_string(priced) + " priced");
            }
            // the structures valued on a building's own list print with their prices
            if (TQXList *structures = in.TestData("Prislusenstvi objekty") ? in.GetList("Prislusenstvi objekty") : nullptr)
                for (uint16_t r = 0; r < structures->GetSize(); ++r)
                    if (auto *row = dynamic_cast<TQXDataObject *>(structures->GetItem(r))) {
                        // its own object's price, as that object's method gives it
                        auto *structure = dynamic_cast<TQXObject *>(row->GetBasic("Object"));
                        const double own = structure && !Incomplete(*structure) ? structure->GetPrice() : 0;
                        // a row without a name prints as what it is
                        std::string rowName = QXToUtf8(row->GetString("Name"));
                        if (rowName.empty())
                            rowName = "Ostatní stavba";
                        if (structure && Incomplete(*structure)) {
                            rowName += " (ocenění není úplné)";
                            if (text.find(rowName, from) >= to)
                                fault(name + ": its structure " + rowName + " fails its check, and the report does not say so");
                        }
                        const std::vector<double> printed = FiguresAfter(text, rowName, from, to);
                        if (own != 0 && (printed.empty() || !Same(printed.front(), own)))
                            fault(name + ": its structure " + rowName + " prints not its price " + Figure(own, 2));
                    }
            // a rent row prints the kind of its space, "Neuvedeno" when none was chosen
            if (TQXList *rents = in.TestData("Vynosy") ? in.GetList("Vynosy") : nullptr)
                for (uint16_t r = 0; r < rents->GetSize(); ++r)
                    if (auto *row = dynamic_cast<TQXDataObject *>(rents->GetItem(r))) {
                        const std::string rowName = QXToUtf8(row->GetString("Nazev"));
                        const size_t at = text.find(rowName + " ", from);
                        if (at != std::string::npos && at < to && FigureAt(text, at + rowName.size() + 1))
                            fault(name + ": the rent row " + rowName + " prints no kind of space");
                    }
        }
    }
    // the other structures count once in the cost value: the objects of their sections, those valued
    // on a building's own list and those valued with the land
    double structures = 0;
    for (TQXObject *o : objects) {
        const TQXString &group = o->Section->GroupCode;
        if (group == "SG_OSTATNI" || group == "SG_PRISLUSENSTVI")
            structures += o->GetPrice();
        for (uint16_t m = 0; m < o->GetMethodCount(); ++m) {
            TQXDataObject &in = o->GetMethod(m)->Data;
            if (group == "SG_POZEMKY" && !std::isnan(in.GetDouble("VHO")))
                structures += in.GetDouble("VHO");
            if (TQXList *own = in.TestData("Prislusenstvi objekty") ? in.GetList("Prislusenstvi objekty") : nullptr)
                for (uint16_t r = 0; r < own->GetSize(); ++r)
                    if (auto *row = dynamic_cast<TQXDataObject *>(own->GetItem(r)))
                        if (auto *structure = dynamic_cast<TQXObject *>(row->GetBasic("Object"));
                            structure && !Incomplete(*structure))
                            structures += structure->GetPrice();
        }
    }
    // no value above what the buildings and structures would cost new; each reproduction value is
    // rounded to thousands, so half a thousand per structure may stand above it
    {
        size_t counted = 0;
        for (TQXObject *o : objects) {
            const TQXString &group = o->Section->GroupCode;
            counted += group == "SG_OBJEKTY" || group == "SG_OSTATNI" || group == "SG_PRISLUSENSTVI";
            for (uint16_t m = 0; m < o->GetMethodCount(); ++m)
                if (TQXList *own = o->GetMethod(m)->Data.TestData("Prislusenstvi objekty")
                                       ? o->GetMethod(m)->Data.GetList("Prislusenstvi objekty")
                                       : nullptr)
                    counted += own->GetSize();
        }
        const auto figure = [&](const char *item) {
            const double v = review.Data.GetDouble(item);
            return std::isnan(v) ? 0.0 : v;
        };
        const double worn = figure("Vecna stav SS") + figure("Vecna prisl SS"), fresh = figure("Reprodukcni SS");
        if (worn > fresh + 500.0 * static_cast<double>(counted))
            fault("the buildings' cost value " + Figure(worn, 2) + " is above their reproduction value " + Figure(fresh, 2));
    }
    const size_t values = text.find("Hodnoty nemovitosti");
    const auto total = [&](const char *label) {
        const std::vector<double> printed = FiguresAfter(text, label, values);
        return printed.empty() ? 0.0 : printed.front();
    };
    // the values of the property as the document states them, the status bar's
    for (const auto &[label, item] : {std::pair{"Věcná hodnota celkem", "Vecna celkem SS"},
                                      std::pair{"Porovnávací hodnota", "Porovnavaci SS"},
                                      std::pair{"Výnosová hodnota", "Vynosova SS"}}) {
        const double value = std::isnan(stated[item]) ? 0 : stated[item];
        if (std::fabs(total(label) - value) >= 1)
            fault(std::string(label) + " " + Figure(total(label), 0) + " printed, " + Figure(value, 2) + " stated");
    }
    const double others = total("Věcná hodnota ostatních staveb a příslušenství");
    if (std::fabs(others - structures) >= 1)
        fault("the other structures print " + Figure(others, 0) + ", their prices sum to " + Figure(structures, 2));
    const double parts = total("Hodnota pozemků") + total("Věcná hodnota staveb") + others;
    if (std::fabs(total("Věcná hodnota celkem") - parts) >= 2)
        fault("Věcná hodnota celkem " + Figure(total("Věcná hodnota celkem"), 0) + ", its parts " + Figure(parts, 0));
    // the recapitulation's table adds no prices of different approaches into one, and the
    // recapitulation prints no usual price of 0 for one not given
    for (const std::string &f : RecapitulationTableFaults(review, lines))
        fault(f);
    for (double printed : FiguresAfter(text, "Obvyklá cena", values, text.find("4. Závěr")))
        if (printed == 0)
            fault("the recapitulation prints a usual price of 0 for none given");
    // the conclusion states the usual price or says that none is given
    const size_t conclusion = text.find("4. Závěr");
    const double usual = stated["Obvykla cena SS"];
    if (conclusion == std::string::npos)
        fault("no conclusion");
    else if (!std::isnan(usual) && usual != 0 ? text.find("činí " + Figure(usual, 0) + " Kč", conclusion) == std::string::npos
                                              : text.find("nebyla stanovena", conclusion) == std::string::npos)
        fault("the conclusion states no usual price and does not say that none is given");
    // the units' sums said to agree with the recapitulation's values
    // the units' sums said to agree with the recapitulation's values, and said so where they do
    if (text.find("Přehled oceňovaných jednotek") != std::string::npos) {
        TQXDataObject &overview = *review.Data.GetDataObject("Přehled jednotek"_cz);
        const bool said = text.find("součty odpovídají hodnotám metod v rekapitulaci") != std::string::npos;
        const struct {
            const char *Label, *Units;
        } sums[] = {{"Porovnávací hodnota", "UC"}, {"Výnosová hodnota", "CV"}, {"Věcná hodnota staveb", "VHS"}};
        bool agree = true;
        for (const auto &s : sums) {
            const double units = UnitSum(overview, s.Units);
            for (double printed : FiguresAfter(text, s.Label, values))
                if (std::fabs(printed - units) >= 1) {
                    agree = false;
                    if (said)
                        fault(std::string(s.Label) + " " + Figure(printed, 0) + " in the recapitulation, the units " +
                              Figure(units, 2));
                }
        }
        if (agree && !said)
            fault("the units' sums are the recapitulation's values, and the report does not say so");
    }
    return faults;
}

// The printed valuation cut into its blocks: each object's section and each section's heading
// block, from its numbered heading to the next one or the chapter's end.
std::vector<std::vector<std::string>> ValuationBlocks(const std::vector<std::string> &lines)
{
    static const std::regex chapter(R"(^\d+\. \S)"), heading(R"(^\d+\.\d+(\.\d+)? \S)");
    std::vector<std::vector<std::string>> blocks;
    bool inside = false;
    for (const std::string &line : lines) {
        if (std::regex_search(line, chapter) && !std::regex_search(line, heading)) {
            inside = line.find("Ocenění") != std::string::npos;
            continue;
        }
        if (!inside)
            continue;
        if (line.rfind("Přehled oceňovaných jednotek", 0) == 0 || line.rfind("Analýza tržního nájemného", 0) == 0) {
            inside = false;
            continue;
        }
        if (std::regex_search(line, heading) || blocks.empty())
            blocks.emplace_back();
        blocks.back().push_back(line);
    }
    return blocks;
}

// The report's own arithmetic, whatever the document computed: every object section's printed
// chain leads to its printed price, no heading stands without content and no word is broken. (The
// recapitulation's table, which the document's total decides, is PrintAgainstComputation's.)
std::vector<std::string> PrintedArithmetic(const TWPDocument &doc, const std::string &text)
{
    std::vector<std::string> faults;
    for (const std::vector<std::string> &block : ValuationBlocks(printarithmetic::DocumentLines(doc)))
        for (const std::string &f : printarithmetic::ChainFaults(block))
            faults.push_back(block.front() + ": " + f);
    for (const std::string &f : printarithmetic::HeadingsWithoutContent(doc))
        faults.push_back(f);
    for (const std::string &f : printarithmetic::BrokenWords(doc, text))
        faults.push_back(f);
    return faults;
}

class PrintAgainstComputationTest : public banktest::MainWindowTest {
public:
    PrintAgainstComputationTest() : MainWindowTest({.ShippedLexicon = true})
    {
        SetBQExpertOptionsProc(&spzappraisals::Expert);
        OpenMainWindow();
    }
    ~PrintAgainstComputationTest() override
    {
        CloseMainWindow();
        SetBQExpertOptionsProc(nullptr);
    }

    // The appraisal of the shape opened from its file as the user opens it, and its report as PDF,
    // read back; null when it did not open.
    TQXReview *Print(uint16_t type, void (*fill)(TQXReview &), const std::string &name, std::string &text)
    {
        TPrinted printed;
        TQXReview *review = Print(type, fill, name, printed);
        text = printed.Text;
        return review;
    }

    // The report as composed, its PDF's text in one line and in its laid-out lines.
    struct TPrinted {
        TWPDocument Document;
        std::string Text;
        std::vector<std::string> Lines;
    };
    TQXReview *Print(uint16_t type, void (*fill)(TQXReview &), const std::string &name, TPrinted &printed)
    {
        apptest::CloseDocumentWindows(*Window);
        fs::create_directories(Docs() + name);
        auto review = spzappraisals::Appraisal(Docs() + name, type, 0);
        fill(*review);
        review->WriteToFile(review->FileName);
        Window->ValApplication().OpenDocument(review->FileName);
        QCoreApplication::processEvents();
        auto *opened = dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument());
        if (opened == nullptr)
            return nullptr;
        TQXReporter &reporter = Window->QXReporter1();
        SetReporterSymbols(reporter, GetOptionsGroup(OG_PRINT));
        TWPDocument &doc = printed.Document;
        EXPECT_TRUE(ComposeReport(reporter, *opened, doc)) << QXToUtf8(reporter.LastError());
        const std::string pdf = Docs() + name + "/report.pdf";
        EXPECT_GT(WPWritePdf(doc, pdf), 0);
        printed.Text = PlainBlanks(testsupport::PdfText(pdf));
        printed.Lines = printarithmetic::PdfLines(pdf);
        if (const char *keep = std::getenv("VALMERO_REPORT_PDF_DIR"))
            fs::copy_file(pdf, fs::path(keep) / (name + ".pdf"), fs::copy_options::overwrite_existing);
        return opened;
    }

    spzappraisals::FixedClock Clock;
};

TEST_F(PrintAgainstComputationTest, EveryShapePrintsWhatItComputes)
{
    for (const appraisalshapes::TShape &s : appraisalshapes::CheckedShapes()) {
        SCOPED_TRACE(s.Name);
        TPrinted printed;
        TQXReview *review = Print(s.Type, s.Fill, s.Name, printed);
        ASSERT_TRUE(review);
        const std::string &text = printed.Text;
        const std::vector<std::string> faults = PrintAgainstComputation(*review, text, printed.Lines);
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults) << "\n" << text;
        // and the report's own arithmetic, whatever the document computed
        const std::vector<std::string> own = PrintedArithmetic(printed.Document, text);
        EXPECT_TRUE(own.empty()) << ::testing::PrintToString(own) << "\n" << text;
        // the status bar, once the document is recalculated, states the cost value printed
        Globals->DataChangedHook(nullptr);
        QCoreApplication::processEvents();
        const std::string panels = PlainBlanks(apptest::StatusPanelTexts(*Window));
        for (double printed : FiguresAfter(text, "Věcná hodnota celkem", text.find("Hodnoty nemovitosti")))
            EXPECT_NE(panels.find("VH celk. = " + Figure(printed, 0) + " Kč"), std::string::npos) << panels;
    }
}

// An attachment of one photo sheet, which the report prints as its photo documentation.
void AddPhotoSheet(TQXReview &review)
{
    TQXDataObject &attachments = *review.Data.GetDataObject("Podklady");
    TQXDataObject *attachment = bankhouses::AddRow(attachments, "Podklady");
    attachment->SetString("Text", "Fotodokumentace nemovitosti."_cz);
    attachment->SetBool("Příloha"_cz, true);
    TQXDataObject *sheet = bankhouses::AddRow(*attachment, "Soubory");
    sheet->SetByte("Druh podkladu", 1);
    sheet->SetString("Titulek", "Pohled z ulice"_cz);
    banktest::StorePicture(*sheet, PhotoLayoutOfKind(1)->Slots.front().File, "ulice.png", QColor(40, 90, 160),
                           QSize(400, 300));
}

void NothingValued(TQXReview &) {}

void NothingValuedWithPhotos(TQXReview &review)
{
    AddPhotoSheet(review);
}

void HouseWithPhotos(TQXReview &review)
{
    appraisalshapes::House(review);
    AddPhotoSheet(review);
}

// The number each chapter's title stands after ("3. Rekapitulace" gives 3 for "Rekapitulace"),
// every occurrence; a title that occurs without a number is not counted.
std::map<std::string, std::vector<int>> ChapterNumbers(const std::string &text)
{
    static const std::regex chapter(
        R"((?:^|\s)(\d+)\. (Identifikace nemovitosti|Ocenění|Rekapitulace|Závěr|Fotodokumentace|Seznam příloh)(?=\s|$))");
    std::map<std::string, std::vector<int>> numbers;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), chapter); it != std::sregex_iterator(); ++it)
        numbers[(*it)[2].str()].push_back(std::stoi((*it)[1].str()));
    return numbers;
}

// The table of contents the text editor composes over the appraisal lists each chapter the report
// prints, under the number its heading has: with the valuation and the photo documentation each
// there or left out.
TEST_F(PrintAgainstComputationTest, TheContentsNumberEachChapterAsItsHeadingDoes)
{
    const struct {
        const char *Name;
        void (*Fill)(TQXReview &);
        bool Valued, Photos;
    } shapes[] = {
        {"nothing-valued", &NothingValued, false, false},
        {"nothing-valued-photos", &NothingValuedWithPhotos, false, true},
        {"house", &appraisalshapes::House, true, false},
        {"house-photos", &HouseWithPhotos, true, true},
    };
    for (const auto &s : shapes) {
        SCOPED_TRACE(s.Name);
        std::string report;
        TQXReview *review = Print(100, s.Fill, s.Name, report);
        ASSERT_TRUE(review);
        TWPDocument contents;
        ASSERT_TRUE(ComposeTemplate(Window->QXReporter1(), review, "Obsah", contents))
            << QXToUtf8(Window->QXReporter1().LastError());
        const std::string pdf = Docs() + s.Name + "/contents.pdf";
        ASSERT_GT(WPWritePdf(contents, pdf), 0);
        if (const char *keep = std::getenv("VALMERO_REPORT_PDF_DIR"))
            fs::copy_file(pdf, fs::path(keep) / (std::string(s.Name) + "-contents.pdf"), fs::copy_options::overwrite_existing);
        const std::map<std::string, std::vector<int>> listed = ChapterNumbers(PlainBlanks(testsupport::PdfText(pdf)));
        const std::map<std::string, std::vector<int>> headed = ChapterNumbers(report);
        EXPECT_EQ(headed.count("Fotodokumentace"), s.Photos ? 1u : 0u) << "the fixture's photo documentation";
        EXPECT_EQ(headed.count("Ocenění"), s.Valued ? 1u : 0u) << "the fixture's valuation";
        // the contents list a chapter once, under its heading's number; no heading goes unlisted
        EXPECT_EQ(listed.size(), headed.size()) << testing::PrintToString(listed) << "\n" << testing::PrintToString(headed);
        for (const auto &[title, numbers] : headed) {
            SCOPED_TRACE(title);
            ASSERT_EQ(numbers.size(), 1u) << testing::PrintToString(numbers);
            const auto at = listed.find(title);
            ASSERT_NE(at, listed.end()) << "not in the contents";
            EXPECT_EQ(at->second, numbers);
        }
    }
}

// The report of a document without its usual price says that none is given; the warning before an
// output names the missing price among what the report will show as not assessed, for each state
// the conclusion reads.
TEST_F(PrintAgainstComputationTest, TheOutputWarningNamesAMissingUsualPrice)
{
    const struct {
        uint32_t State;
        double Now, Later;
        const char *Named;  // null: nothing about the usual price
    } cases[] = {
        {0, 3100000, NAN, nullptr},
        {0, 0, 3400000, "Musí být vyplněna obvyklá cena."},
        {0, NAN, NAN, "Musí být vyplněna obvyklá cena."},
        {1, NAN, 3400000, nullptr},
        {2, 0, NAN, "Musí být vyplněna budoucí obvyklá cena."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.State);
        SCOPED_TRACE(c.Now);
        auto review = spzappraisals::Appraisal(Docs(), 100, c.State);
        banktest::AnswerReasoningAndRisks(review->Data);
        review->Data.SetDouble("Obvykla cena SS", c.Now);
        review->Data.SetDouble("Obvykla cena BS", c.Later);
        const std::string warning = QXToUtf8(ShellRegistry().OutputWarning(review.get()));
        if (c.Named)
            EXPECT_NE(warning.find(c.Named), std::string::npos) << warning;
        else
            EXPECT_EQ(warning.find("obvyklá cena"), std::string::npos) << warning;
    }
}

}  // namespace
