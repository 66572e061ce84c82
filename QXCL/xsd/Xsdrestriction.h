// Restriction chains: facet checks (after the XML Schema facets) that test, report and,
// where they can, correct the value the exporter is about to write; and the value holder
// XSD::BasicType that carries a number or a text through one check.
//
// A failed facet appends its Czech message to XSD::Log, may set the log's terminate flag
// (the exporter then refuses the value without asking) and answers false. Every link of
// a chain runs, even after a failure, so the log holds every message.
#pragma once

#include "QXString.h"

#include <cstdint>

namespace XSD {

class BasicType {
public:
    virtual ~BasicType() = default;
    virtual int GetPrecision() const = 0;
    // The value as it will be written.
    virtual AnsiString GetString() const = 0;
    virtual void SetString(const AnsiString &text, bool asIs) = 0;
    virtual double GetDouble() const = 0;
    virtual bool operator<(double) const { return true; }
    virtual bool operator>(double) const { return true; }
    virtual bool operator==(double) const { return true; }
    virtual void SetStep(const AnsiString &text) = 0;
    virtual void SetPrecision(int precision) = 0;
    virtual AnsiString GetStep() const = 0;
    std::size_t GetTokensLen() const { return GetString().size(); }
};

template <class T> class BasicTypeEx;

// A number, written in fixed notation with m_precision decimals and a full stop.
template <> class BasicTypeEx<double> : public BasicType {
public:
    BasicTypeEx() = default;
    explicit BasicTypeEx(double value) : m_value(value) {}
    int GetPrecision() const override { return m_precision; }
    AnsiString GetString() const override;
    // Reads the number at the start of the text ("." decimal point); a text that does not
    // start with a number keeps the value. asIs makes no difference for a number.
    void SetString(const AnsiString &text, bool asIs) override;
    double GetDouble() const override { return m_value; }
    bool operator<(double v) const override { return m_value < v; }
    bool operator>(double v) const override { return m_value > v; }
    bool operator==(double v) const override { return m_value == v; }
    void SetStep(const AnsiString &text) override;
    void SetPrecision(int precision) override { m_precision = precision; }
    // General notation, six significant digits: "1", "0.01".
    AnsiString GetStep() const override;

private:
    double m_value = 0.0;
    double m_step = 1.0;
    int m_precision = 0;
};

// A text; the precision is kept but changes nothing.
template <> class BasicTypeEx<AnsiString> : public BasicType {
public:
    explicit BasicTypeEx(const AnsiString &value) : m_value(value) {}
    int GetPrecision() const override { return m_precision; }
    AnsiString GetString() const override { return m_value; }
    // asIs: the whole text; otherwise the text up to its first white space.
    void SetString(const AnsiString &text, bool asIs) override;
    // The text read as a number (blanks dropped, decimal comma or point); NaN when it is none.
    double GetDouble() const override;
    void SetStep(const AnsiString &text) override;
    void SetPrecision(int precision) override { m_precision = precision; }
    AnsiString GetStep() const override { return m_step; }

private:
    AnsiString m_value;
    AnsiString m_step = "1";
    int m_precision = 0;
};

// An evaluator a caller may attach to a link. None is attached anywhere in the program.
class AltRestrEvaluator {
public:
    enum Modifier : uint16_t {
        ReturnResult = 1,   // the evaluator's answer becomes the link's result
        NotChangeData = 2,  // set: the facet leaves the value as it is
        BlockLog = 4,       // set: the facet writes nothing to the log
        CallOnValid = 8,    // the evaluator is called also when the value passes
        ByPass = 16,        // the evaluator replaces the link's own check
    };
    explicit AltRestrEvaluator(uint16_t mask = 0) : modifiers(mask) {}
    virtual ~AltRestrEvaluator() = default;
    virtual bool EvaluateAlt(BasicType &value) = 0;
    bool IsSet(Modifier bit) const { return (modifiers & bit) != 0; }
    uint16_t modifiers;
};

// One link of a chain; the plain class always passes.
class Restriction {
public:
    Restriction() = default;
    Restriction(AltRestrEvaluator *e, const AnsiString &m) : message(m), evaluator(e) {}
    // An owning copy: a head link that always passes, then a copy of every link of chain.
    Restriction(const Restriction &chain);
    Restriction &operator=(const Restriction &) = delete;
    virtual ~Restriction();

    // A new link of the same class with the same bound, message and evaluator, alone.
    virtual Restriction *GetCopy() const;
    // The check of this link alone.
    virtual bool EvaluateChild(BasicType &value);

    // This link and the rest of the chain; true only when every link passed.
    bool Evaluate(BasicType &value);
    bool EvaluateNext(BasicType &value);

    // Appends other at the end of the chain (unless it is this link); returns this link.
    Restriction &operator|(Restriction &other);
    void pushBack(Restriction *link);

    Restriction *GetNext() const { return next; }
    const AnsiString &GetMessageText() const { return message; }

    static void PutIntoGarbage(Restriction *link);
    // Deletes every link the call operators made.
    static void EmptyGarbage();
    static std::size_t GarbageSize();

protected:
    bool IsAltReturnResult() const { return evaluator && evaluator->IsSet(AltRestrEvaluator::ReturnResult); }
    bool IsAltNotChangeData() const { return evaluator && evaluator->IsSet(AltRestrEvaluator::NotChangeData); }
    bool IsAltBlockLog() const { return evaluator && evaluator->IsSet(AltRestrEvaluator::BlockLog); }
    bool IsAltCallOnValid() const { return evaluator && evaluator->IsSet(AltRestrEvaluator::CallOnValid); }

    // The common result rules of the facets.
    bool Passed(BasicType &value);
    bool Failed(BasicType &value);
    // Appends the link's own message, or the generated one, unless the log is blocked.
    void Report(const AnsiString &generated);
    // Stores a corrected value unless changing it is forbidden.
    void Correct(BasicType &value, const AnsiString &text, bool asIs);
    void Terminate();

    AnsiString message;
    AltRestrEvaluator *evaluator = nullptr;
    Restriction *next = nullptr;
    bool ownsChain = false;
};

class ValuedRestriction : public Restriction {
public:
    ValuedRestriction() = default;
    ValuedRestriction(int32_t bound, AltRestrEvaluator *e, const AnsiString &m) : Restriction(e, m), value(bound) {}
    int32_t GetValue() const { return value; }
    // A new link with this bound, recorded in the garbage list.
    Restriction *operator()(int32_t bound, AltRestrEvaluator *e = nullptr, const AnsiString &m = AnsiString()) const;

protected:
    int32_t value = 0;
};

class ValuedRestrictionDouble : public Restriction {
public:
    ValuedRestrictionDouble() = default;
    ValuedRestrictionDouble(double bound, AltRestrEvaluator *e, const AnsiString &m) : Restriction(e, m), value(bound) {}
    double GetValue() const { return value; }
    Restriction *operator()(double bound, AltRestrEvaluator *e = nullptr, const AnsiString &m = AnsiString()) const;

protected:
    double value = 0.0;
};

class SymbolicRestriction : public Restriction {
public:
    SymbolicRestriction() = default;
    SymbolicRestriction(const char *text, AltRestrEvaluator *e, const AnsiString &m) : Restriction(e, m)
    {
        SetSymbols(text);
    }
    const char *GetSymbols() const { return hasSymbols ? symbols.c_str() : nullptr; }
    void SetSymbols(const char *text)
    {
        hasSymbols = text != nullptr;
        symbols = text ? text : "";
    }
    Restriction *operator()(const char *text, AltRestrEvaluator *e = nullptr, const AnsiString &m = AnsiString()) const;

protected:
    AnsiString symbols;
    bool hasSymbols = false;
};

#define XSD_FACET(Name, Base, Bound)                                                                   \
    class Name : public Base {                                                                         \
    public:                                                                                            \
        Name() = default;                                                                              \
        Name(Bound bound, AltRestrEvaluator *e, const AnsiString &m) : Base(bound, e, m) {}            \
        Restriction *GetCopy() const override;                                                         \
        bool EvaluateChild(BasicType &v) override;                                                     \
    };

XSD_FACET(TEMPMaxLen, ValuedRestriction, int32_t)
XSD_FACET(TEMPMaxTextLen, ValuedRestriction, int32_t)
XSD_FACET(TEMPMinLen, ValuedRestriction, int32_t)
XSD_FACET(TEMPLength, ValuedRestriction, int32_t)
XSD_FACET(TEMPTotalDgts, ValuedRestriction, int32_t)
XSD_FACET(TEMPMinExcl, ValuedRestrictionDouble, double)
XSD_FACET(TEMPMinIncl, ValuedRestrictionDouble, double)
XSD_FACET(TEMPMaxExcl, ValuedRestrictionDouble, double)
XSD_FACET(TEMPMaxIncl, ValuedRestrictionDouble, double)
XSD_FACET(TEMPEnum, SymbolicRestriction, const char *)
XSD_FACET(TEMPPattern, SymbolicRestriction, const char *)

#undef XSD_FACET

class TEMPFracDigits : public ValuedRestriction {
public:
    TEMPFracDigits() = default;
    TEMPFracDigits(int32_t bound, AltRestrEvaluator *e, const AnsiString &m) : ValuedRestriction(bound, e, m) {}
    Restriction *GetCopy() const override;
    bool EvaluateChild(BasicType &v) override;
    // Gives a holder still at its initial step "1" the step of N decimals ("0.01" for 2).
    void SetStep(BasicType &v) const;
};

// 0 when |a - b| < 1 / 10^precision, else 1 when a > b and -1 when a is less.
int CompareWithPrecision(double a, double b, int precision);

// The link that always passes, and the pointer the tables carry.
extern Restriction noRestr;
inline constexpr Restriction *pnoRestr = &noRestr;

}  // namespace XSD
