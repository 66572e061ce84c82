/*
 * Runs a value through a chain of facets. Evaluate performs a link's own check, or hands it to the
 * attached evaluator, and then passes the same holder on, so a correction made by one link is what
 * the next one sees. The facets settle their results through Passed and Failed, which apply the
 * evaluator's modifier bits. The call operators turn a prototype facet into a bound link and
 * record it in one process-wide list that owns it; operator| merely points at such links, while
 * the copy constructor builds a chain that owns its links.
 */
#include "Xsdrestriction.h"

#include "QXException.h"
#include "XSDPattern.h"
#include "XsdNumber.h"
#include "Xsdlog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace XSD {

// A single shared object: appending a link to it would lengthen the chain for everyone who holds
// pnoRestr.
Restriction noRestr;

namespace {

// The links made by the call operators; whatever is left is freed at exit.
struct TGarbage {
    std::vector<Restriction *> links;
    ~TGarbage()
    {
        // Links made by the call operators have ownsChain false, so deleting one does not follow
        // next, and a link that hangs in a chain is still freed once.
        for (Restriction *link : links)
            delete link;
    }
};

std::vector<Restriction *> &Garbage()
{
    // Built on first use, so a call operator can run from another file's static initialiser,
    // whatever the order in which the files are initialised.
    static TGarbage garbage;
    return garbage.links;
}

AnsiString Num(int32_t n)
{
    return std::to_string(n);
}

double StepOf(const BasicType &v)
{
    // The fallback when the step text does not start with a number.
    double step = 1.0;
    ReadNumberPrefix(v.GetStep(), step);
    return step;
}

}  // namespace

// ---- value holders ----

AnsiString BasicTypeEx<double>::GetString() const
{
    return FixedPoint(m_value, m_precision);
}

void BasicTypeEx<double>::SetString(const AnsiString &text, bool)
{
    ReadNumberPrefix(text, m_value);
}

void BasicTypeEx<double>::SetStep(const AnsiString &text)
{
    ReadNumberPrefix(text, m_step);
}

AnsiString BasicTypeEx<double>::GetStep() const
{
    return General6(m_step);
}

void BasicTypeEx<AnsiString>::SetString(const AnsiString &text, bool asIs)
{
    if (asIs) {
        m_value = text;
        return;
    }
    std::size_t end = 0;
    // The cast is required: isspace is undefined for negative values, which accented Windows-1250
    // letters have where char is signed. A text that begins with a blank ends the loop at once and
    // leaves an empty value.
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    m_value = text.substr(0, end);
}

double BasicTypeEx<AnsiString>::GetDouble() const
{
    double v = 0;
    return ReadNumberText(m_value, v) ? v : NAN;
}

void BasicTypeEx<AnsiString>::SetStep(const AnsiString &text)
{
    std::size_t end = 0;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    m_step = text.substr(0, end);
}

// ---- the chain ----

Restriction::Restriction(const Restriction &chain) : ownsChain(true)
{
    // GetCopy returns a lone link of the facet's own class, so the loop has to rebuild the order.
    // Marking each copy as owning lets the deletion of the head run down the whole new chain; the
    // source chain stays untouched.
    Restriction *last = this;
    for (const Restriction *link = &chain; link != nullptr; link = link->next) {
        Restriction *copy = link->GetCopy();
        copy->ownsChain = true;
        last->next = copy;
        last = copy;
    }
}

Restriction::~Restriction()
{
    // A borrowed chain is left alone, because its links belong to the garbage list or to some
    // other owner.
    if (ownsChain)
        delete next;
}

Restriction *Restriction::GetCopy() const
{
    return new Restriction(evaluator, message);
}

bool Restriction::EvaluateChild(BasicType &)
{
    return true;
}

bool Restriction::Evaluate(BasicType &value)
{
    bool own = evaluator && evaluator->IsSet(AltRestrEvaluator::ByPass) ? evaluator->EvaluateAlt(value)
                                                                          : EvaluateChild(value);
    // Run before the results are combined. Writing own && EvaluateNext(value) would stop at the
    // first failure, and the later links would neither log nor correct anything.
    bool rest = EvaluateNext(value);
    return own && rest;
}

bool Restriction::EvaluateNext(BasicType &value)
{
    return next == nullptr || next->Evaluate(value);
}

Restriction &Restriction::operator|(Restriction &other)
{
    if (&other != this)
        pushBack(&other);
    return *this;
}

// The link must not be in this chain already: last->next would then close a loop that this walk
// and Evaluate never leave. Ownership does not pass to the chain unless its last link has
// ownsChain set.
void Restriction::pushBack(Restriction *link)
{
    Restriction *last = this;
    while (last->next != nullptr)
        last = last->next;
    last->next = link;
}

void Restriction::PutIntoGarbage(Restriction *link)
{
    Garbage().push_back(link);
}

// Call this only when no chain still refers to links from the call operators, since their next
// pointers would dangle. The list is cleared afterwards so that the deletion at exit does not free
// the links again.
void Restriction::EmptyGarbage()
{
    for (Restriction *link : Garbage())
        delete link;
    Garbage().clear();
}

std::size_t Restriction::GarbageSize()
{
    return Garbage().size();
}

// The evaluator's answer counts for a passing value only when CallOnValid and ReturnResult are
// both set; with CallOnValid alone it is called and its answer dropped.
bool Restriction::Passed(BasicType &value)
{
    if (evaluator && IsAltCallOnValid()) {
        bool answer = evaluator->EvaluateAlt(value);
        return IsAltReturnResult() ? answer : true;
    }
    return true;
}

// An attached evaluator is called on every failure, and with ReturnResult it can turn the failure
// into a pass. The facets call this last, so by then the value may be corrected and the message
// logged.
bool Restriction::Failed(BasicType &value)
{
    if (evaluator) {
        bool answer = evaluator->EvaluateAlt(value);
        return IsAltReturnResult() ? answer : false;
    }
    return false;
}

void Restriction::Report(const AnsiString &generated)
{
    if (IsAltBlockLog())
        return;
    Log::AppendMessage(message.empty() ? generated.c_str() : message.c_str());
}

void Restriction::Correct(BasicType &value, const AnsiString &text, bool asIs)
{
    if (!IsAltNotChangeData())
        value.SetString(text, asIs);
}

void Restriction::Terminate()
{
    if (!IsAltBlockLog())
        Log::SetTerminate(true);
}

Restriction *ValuedRestriction::operator()(int32_t bound, AltRestrEvaluator *e, const AnsiString &m) const
{
    // The cast holds because each facet overrides GetCopy to return its own class. The prototype
    // is not changed, so one prototype can produce many links; the caller gets a pointer it must
    // not delete.
    auto *link = static_cast<ValuedRestriction *>(GetCopy());
    link->value = bound;
    link->evaluator = e;
    link->message = m;
    PutIntoGarbage(link);
    return link;
}

Restriction *ValuedRestrictionDouble::operator()(double bound, AltRestrEvaluator *e, const AnsiString &m) const
{
    auto *link = static_cast<ValuedRestrictionDouble *>(GetCopy());
    link->value = bound;
    link->evaluator = e;
    link->message = m;
    PutIntoGarbage(link);
    return link;
}

Restriction *SymbolicRestriction::operator()(const char *text, AltRestrEvaluator *e, const AnsiString &m) const
{
    auto *link = static_cast<SymbolicRestriction *>(GetCopy());
    link->SetSymbols(text);
    link->evaluator = e;
    link->message = m;
    PutIntoGarbage(link);
    return link;
}

// The tolerance follows the holder's decimals: at precision 2 it is 0.01, so 5 and 5.004 are
// equal; at precision 0 it is 1, so 5 and 4.5 are equal and a minimum of 5 accepts 4.5. If either
// side is NaN, both comparisons are false and the result is -1, which the minimum facets accept
// and the maximum facets refuse.
int CompareWithPrecision(double a, double b, int precision)
{
    double tolerance = 1.0 / std::pow(10.0, precision);
    if (std::fabs(a - b) < tolerance)
        return 0;
    return a > b ? 1 : -1;
}

// ---- the facets ----

#define XSD_COPY(Name)                                                                                 \
    Restriction *Name::GetCopy() const { return new Name(value, evaluator, message); }
// Every facet needs its own GetCopy. The inherited one makes a plain Restriction, which would drop
// the bound and break the cast in the call operators.
XSD_COPY(TEMPMaxLen)
XSD_COPY(TEMPMaxTextLen)
XSD_COPY(TEMPMinLen)
XSD_COPY(TEMPLength)
XSD_COPY(TEMPTotalDgts)
XSD_COPY(TEMPFracDigits)
XSD_COPY(TEMPMinExcl)
XSD_COPY(TEMPMinIncl)
XSD_COPY(TEMPMaxExcl)
XSD_COPY(TEMPMaxIncl)
#undef XSD_COPY

Restriction *TEMPEnum::GetCopy() const
{
    return new TEMPEnum(GetSymbols(), evaluator, message);
}

Restriction *TEMPPattern::GetCopy() const
{
    return new TEMPPattern(GetSymbols(), evaluator, message);
}

bool TEMPMaxLen::EvaluateChild(BasicType &v)
{
    // A negative bound is raised to 0 first, since the cast to size_t would turn it into a huge
    // limit.
    if (v.GetTokensLen() <= static_cast<std::size_t>(std::max(value, 0)))
        return Passed(v);
    AnsiString cut = v.GetString().substr(0, static_cast<std::size_t>(std::max(value, 0)));
    // Stored as is, because the cut may contain blanks: "ab cd" with bound 4 becomes "ab c",
    // whereas the other mode would keep just "ab". The link still fails after the correction, but
    // does not set the terminate flag.
    Correct(v, cut, true);
    Report("Řetězec musí být pro odeslání zarovnán na délku "_cz + Num(value) + " znaků."_cz +
           "Zarovnaný řetězec=\""_cz + cut + "\"");
    return Failed(v);
}

// Cuts silently: nothing is logged and the link passes even when text was lost. Of the evaluator's
// bits only ByPass has an effect here, through Evaluate.
bool TEMPMaxTextLen::EvaluateChild(BasicType &v)
{
    std::size_t limit = static_cast<std::size_t>(std::max(value, 0));
    if (v.GetTokensLen() > limit)
        v.SetString(v.GetString().substr(0, limit), true);
    return true;
}

bool TEMPMinLen::EvaluateChild(BasicType &v)
{
    // Compared as signed 64-bit numbers, so a negative bound stays negative and accepts every
    // length. A text that is too short cannot be corrected, so it is only reported.
    if (static_cast<int64_t>(v.GetTokensLen()) >= value)
        return Passed(v);
    Report("Řetězec musí mít minimální délku "_cz + Num(value) + " znaků."_cz + " Hodnota=\"" + v.GetString() +
           "\"");
    Log::SetTerminate(true);
    return Failed(v);
}

bool TEMPLength::EvaluateChild(BasicType &v)
{
    if (static_cast<int64_t>(v.GetTokensLen()) == value)
        return Passed(v);
    Report("Řetězec musí mít délku "_cz + Num(value) + " znaků."_cz + " Hodnota=" + v.GetString());
    Terminate();
    return Failed(v);
}

bool TEMPMinIncl::EvaluateChild(BasicType &v)
{
    if (CompareWithPrecision(value, v.GetDouble(), v.GetPrecision()) != 1)
        return Passed(v);
    // Kept before Correct, because the message shows both values. The new one is read back from
    // the holder and so appears with the holder's own decimals.
    AnsiString old = v.GetString();
    Correct(v, General6(value), false);
    Report("Hodnota musí být pro odeslání upravena minimálně na "_cz + v.GetString() + ". " + "Hodnota=" + old);
    return Failed(v);
}

bool TEMPMinExcl::EvaluateChild(BasicType &v)
{
    if (CompareWithPrecision(value, v.GetDouble(), v.GetPrecision()) == -1)
        return Passed(v);
    AnsiString old = v.GetString();
    // The nearest allowed value is one step above the bound. TEMPFracDigits sets step and
    // precision, so it has to come earlier in the chain: with 2 decimals a value of 0 against
    // bound 0 becomes 0.01, without it the step is 1 and the result is 1.
    Correct(v, General6(value + StepOf(v)), false);
    Report("Hodnota musí být pro odeslání upravena minimálně na "_cz + v.GetString() + "." + " Hodnota=" + old);
    return Failed(v);
}

bool TEMPMaxIncl::EvaluateChild(BasicType &v)
{
    if (CompareWithPrecision(value, v.GetDouble(), v.GetPrecision()) != -1)
        return Passed(v);
    AnsiString old = v.GetString();
    Correct(v, General6(value), false);
    Report("Hodnota musí být pro odeslání upravena maximálně na "_cz + v.GetString() + "." + " Hodnota=" + old);
    // Unlike the minimum facets, the two maximum facets also set the terminate flag, although the
    // value has been lowered to an allowed one.
    Terminate();
    return Failed(v);
}

bool TEMPMaxExcl::EvaluateChild(BasicType &v)
{
    if (CompareWithPrecision(value, v.GetDouble(), v.GetPrecision()) == 1)
        return Passed(v);
    AnsiString old = v.GetString();
    Correct(v, General6(value - StepOf(v)), false);
    Report("Hodnota musí být pro odeslání upravena maximálně na "_cz + v.GetString() + "." + " Hodnota=" + old);
    Terminate();
    return Failed(v);
}

void TEMPFracDigits::SetStep(BasicType &v) const
{
    // Only the initial step is replaced, so a step set earlier, by the caller or another link, is
    // kept.
    if (v.GetStep() == "1")
        v.SetStep(General6(1.0 / std::pow(10.0, value)));
}

bool TEMPFracDigits::EvaluateChild(BasicType &v)
{
    SetStep(v);
    // Must come before GetString, since a number holder formats its text with this precision. A
    // text holder ignores it, and the padding and cutting below do the work.
    v.SetPrecision(value);
    AnsiString s = v.GetString();
    std::size_t dot = s.find('.');
    int32_t f = dot == AnsiString::npos ? -1 : static_cast<int32_t>(s.size() - dot - 1);
    if (f < value) {
        if (dot == AnsiString::npos)
            s += '.';
        // The max keeps the -1 that marks a missing point from adding a zero too many. With value
        // 2, "12" becomes "12.00" and "12.5" becomes "12.50".
        s.append(static_cast<std::size_t>(value - std::max(f, 0)), '0');
        Correct(v, s, false);
        return Passed(v);
    }
    if (f == value)
        return Passed(v);
    AnsiString old = s;
    // Surplus digits are cut off, not rounded: "12.345" with value 2 gives "12.34".
    AnsiString cut = s.substr(0, s.size() - static_cast<std::size_t>(f - value));
    Correct(v, cut, false);
    Report("Hodnota musí být pro odeslání upravena na hodnotu s platným počtem "_cz + Num(value) +
           " desetinných míst:"_cz + cut + ".Hodnota = " + old);
    return Failed(v);
}

bool TEMPTotalDgts::EvaluateChild(BasicType &v)
{
    AnsiString s = v.GetString();
    std::size_t first = s.find_first_not_of('0');
    AnsiString t = first == AnsiString::npos ? AnsiString() : s.substr(first);
    // Leading zeros and the point do not count, trailing zeros do: "007.50" is stripped to "7.50"
    // and counts 3 digits.
    int64_t count = static_cast<int64_t>(t.size()) - (s.find('.') != AnsiString::npos ? 1 : 0);
    if (count > value) {
        Report("Hodnota neobsahuje platný počet číslic:"_cz + Num(value) + ". Hodnota=" + s);
        Terminate();
        return Failed(v);
    }
    Correct(v, t, false);
    return Passed(v);
}

bool TEMPEnum::EvaluateChild(BasicType &v)
{
    AnsiString text = GetSymbols() ? GetSymbols() : "";
    std::vector<AnsiString> alternatives;
    std::size_t start = 0;
    // A bar at the very end adds no empty alternative, because start then equals the size: "A|B|"
    // gives A and B. Missing or empty symbols give no alternatives, and every value is refused.
    while (start < text.size()) {
        std::size_t bar = text.find('|', start);
        if (bar == AnsiString::npos)
            bar = text.size();
        alternatives.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    // "A||B": the empty alternative in the middle matches an empty value.
    AnsiString value = v.GetString();
    for (const AnsiString &alternative : alternatives)
        if (alternative == value)
            return Passed(v);
    if (!IsAltBlockLog()) {
        if (!message.empty()) {
            Log::AppendMessage(message.c_str());
        } else {
            AnsiString list;
            for (const AnsiString &alternative : alternatives)
                list += alternative + ",";
            Log::AppendMessage(("Povolený obsah: "_cz + list + "\n").c_str());
            Log::AppendMessage((".Hodnota=" + value).c_str());
        }
    }
    Terminate();
    return Failed(v);
}

bool TEMPPattern::EvaluateChild(BasicType &v)
{
    bool match = false;
    try {
        match = MatchPattern(TQXString(GetSymbols() ? GetSymbols() : ""), TQXString(v.GetString()));
    } catch (const Exception &) {
        // A pattern that does not compile refuses every value rather than letting it through.
        match = false;
    }
    if (match)
        return Passed(v);
    Report(AnsiString("Hodnota nevyhovuje požadovanému vzoru"_cz) + ". Hodnota=" + v.GetString());
    Terminate();
    return Failed(v);
}

}  // namespace XSD
