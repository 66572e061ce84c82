// Item rows of the valuation methods' data classes: IN rows are stored in the document, OUT
// rows are results that are computed again. A file that includes this undefines both after
// its tables.
#pragma once

#define IN(name, type)                                                                                                 \
    {                                                                                                                  \
        name, type, {}, 0, 0, true, nullptr                                                                            \
    }
#define OUT(name, type)                                                                                                \
    {                                                                                                                  \
        name, type, {}, 0, 0, false, nullptr                                                                           \
    }
