// A decree table text the parser must refuse, with a message that names the fault.
#pragma once

#include "DecreeTables.h"
#include "QXException.h"

#include <gtest/gtest.h>

#include <string>

namespace rulestest
{

// Fails the test unless parsing `text` as `file` throws and the message contains `message`.
inline void ExpectTableRefused(const char *file, const char *text, const char *message)
{
    TDecreeTables tables;
    try {
        ParseDecreeTable(file, text, tables);
        ADD_FAILURE() << file << ": no error for " << text;
    } catch (const EQXException &e) {
        EXPECT_NE(QXToUtf8(e.Message()).find(message), std::string::npos) << QXToUtf8(e.Message());
    }
}

} // namespace rulestest
