// Schema element tables: the records that describe an XML document to the exporter.
//
// A table is a run of Element records ended by a record with a null name (kind End).
// Child, choice, alternative and attribute tables are runs of their own, reached through
// nextElement and attributes. A schema is entered through a root run holding one Complex
// record and the End record.
#pragma once

#include "Xsdrestriction.h"

#include <cstdint>

namespace XSD {

enum ElementKind : int32_t {
    Complex = 0,        // child elements from nextElement
    Integer = 1,        // a number written without decimals
    Year = 2,           // four digits ("-" and four digits when negative)
    Text = 3,
    Number = 4,         // as Integer; a Double item keeps its decimals (coordinates)
    Empty = 5,          // attributes only
    List = 6,           // nextElement once per list entry; an empty name adds no wrapper
    Choice = 7,         // nextElement is an ElementArrayDefs table selected by the value
    BitSet = 8,         // nextElement once per set bit
    BookCodeItem = 9,   // attributes "key" and "cis_p1" from the BookCodeRow table in attributes
    Date = 10,          // "yyyy-mm-dd"
    Binary = 11,        // an embedded file as Base64
    Decimal = 12,       // two decimals
    Special = 13,       // content from the exporter's special-type handler
    HandlerChoice = 14, // the exporter's choice handler picks an alternative of nextElement
    End = 15,
};

enum Occurance : int32_t {
    Required = 0,  // must get content
    Optional = 1,  // left out when empty
    Omitted = 2,   // neither checked nor written
    NotSet = 3,    // the exporter asks its occurrence handler
};

struct Element {
    const char *name = nullptr;
    ElementKind kind = End;
    Restriction *restriction = pnoRestr;
    const char *dataPath = nullptr;
    uint8_t itemType = 0;
    void *nextElement = nullptr;  // Element run, ElementArrayDefs table or alternatives
    void *attributes = nullptr;   // Element run, or BookCodeRow table for BookCodeItem
    Occurance occur = Required;
    const char *value = nullptr;
    const char *hlaska = nullptr;
    uint32_t reserved = 0;

    Element *Children() const { return static_cast<Element *>(nextElement); }
    Element *Attributes() const { return static_cast<Element *>(attributes); }
};

struct ElementArrayDefs {
    int32_t value;             // -1 ends the table
    Element *elements;
};

struct BookCodeRow {
    int32_t code;
    const char *text;          // null ends the table
};

// The "key" and "cis_p1" attribute records of every BookCodeItem element, then End.
extern Element CodeListAttributes[3];

// Clears the preset value of every record of the run and, first, of its attribute and
// child runs. Not for tables holding Choice or HandlerChoice records.
void ResetValues(Element *table);

}  // namespace XSD
