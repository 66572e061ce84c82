/*
 * Joins folder and file names, and finds an unused ".err" name beside a file by trying numbered
 * variants in turn.
 */
#include "UserFolder.h"

#include "System.h"

#include <cerrno>
#include <sys/stat.h>

std::string InFolder(const std::string &dir, const char *name)
{
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string AsideName(const std::string &path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "a.b/store" becomes "a.b/store.err".
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (extension ? path.substr(0, dot) : path) + ".err";
}

std::string NumberedAsideName(const std::string &path, int number)
{
    std::string name = AsideName(path);
    // Inserts before the four characters of ".err": number 2 turns "zasobnik.err" into
    // "zasobnik-2.err".
    if (number > 1)
        name.insert(name.size() - 4, "-" + std::to_string(number));
    return name;
}

std::string FreeAsideName(const std::string &path)
{
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        const std::string name = NumberedAsideName(path, n);
        struct stat st {};
        // Only ENOENT counts as free; after any other stat failure the next number is tried, and
        // an empty result means none was found.
        if (os::System().Stat(name, st, false) != 0 && errno == ENOENT)
            return name;
    }
    return {};
}
