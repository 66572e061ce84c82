// Collects what a consistency check found: errors, warnings and notes, in the order found.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <vector>

enum EQXConsistItemType : uint8_t { ciError = 0, ciWarning = 1, ciInformation = 2 };

struct TQXConsistItem {
    TQXConsistItem(EQXConsistItemType kind, const TQXString &text, const TQXString &where)
        : Kind(kind), Text(text), Where(where) {}
    TQXConsistItem(EQXConsistItemType kind, const char *text, const char *where)
        : Kind(kind), Text(text), Where(where) {}
    TQXConsistItem(EQXConsistItemType kind, const TQXString &text, const TQXString &where, unsigned long data)
        : Kind(kind), Text(text), Where(where), Data(static_cast<uint32_t>(data)) {}
    TQXConsistItem(EQXConsistItemType kind, const char *text, const char *where, unsigned long data)
        : Kind(kind), Text(text), Where(where), Data(static_cast<uint32_t>(data)) {}

    EQXConsistItemType Kind;
    TQXString Text;
    // Where the problem lies; never rendered.
    TQXString Where;
    uint32_t Data = 0;
};

class TQXConsistList {
public:
    void AddError(const TQXString &text, const TQXString &where) { AddItem(ciError, text, where); }
    void AddWarning(const TQXString &text, const TQXString &where) { AddItem(ciWarning, text, where); }
    void AddItem(EQXConsistItemType kind, const TQXString &text, const TQXString &where);
    void AddError(const char *text, const char *where) { AddItem(ciError, text, where); }
    void AddWarning(const char *text, const char *where) { AddItem(ciWarning, text, where); }
    void AddItem(EQXConsistItemType kind, const char *text, const char *where);

    bool IsError() const { return Holds(ciError); }
    bool IsWarning() const { return Holds(ciWarning); }
    bool IsEmpty() const { return FItems.empty(); }
    unsigned Count() const { return static_cast<unsigned>(FItems.size()); }
    // index must be below Count().
    TQXConsistItem GetItem(unsigned long index) const { return FItems[index]; }
    // Removes the items; the prefixes stay.
    void Clear() { FItems.clear(); }

    // At most sixteen items, for a message box.
    TQXString AsText() const;
    TQXString AsTextFull() const;

    // Put in front of the text and the where of every item added from now on.
    void SetPrefixM(const TQXString &prefix) { FPrefixM = prefix; }
    TQXString GetPrefixM() const { return FPrefixM; }
    void SetPrefixr(const TQXString &prefix) { FPrefixR = prefix; }
    TQXString GetPrefixr() const { return FPrefixR; }

private:
    bool Holds(EQXConsistItemType kind) const;

    TQXString FPrefixM;
    TQXString FPrefixR;
    std::vector<TQXConsistItem> FItems;
};
