// valmero-lexicon-build FOLDER TARGET: the build step that makes the lexicon database from
// the register's CSV files (LexikonBuilder.h).
#include "LexikonBuilder.h"

#include "QXException.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER TARGET_DB\n", argv[0]);
        return 2;
    }
    try {
        BuildLexikon(argv[1], argv[2]);
    } catch (const EQXException &e) {
        std::fprintf(stderr, "%s\n", QXToUtf8(e.Message()).c_str());
        return 1;
    }
    return 0;
}
