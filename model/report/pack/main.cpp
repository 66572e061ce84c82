// valmero-catalogue-pack <source folder> <output folder>: packs the report catalogue.
#include "CataloguePack.h"
#include "QXException.h"
#include "QXString.h"

#include <cstdio>

// Exit codes tell a calling script what happened: 2 for wrong arguments, 1 for a source or output
// that failed, 0 when all three files were written.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: valmero-catalogue-pack <data/report> <output folder>\n");
        return 2;
    }
    try {
        WritePackedCatalogue(argv[1], argv[2]);
    } catch (const EQXException &e) {
        std::fprintf(stderr, "%s\n", QXToUtf8(e.Message()).c_str());
        return 1;
    }
    return 0;
}
