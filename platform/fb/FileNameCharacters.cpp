#include "fb/FileNameCharacters.h"

#include <clocale>
#include <cstring>

#include <langinfo.h>

namespace fb::detail {

void useUtf8FileNames()
{
    if (std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    // C.UTF-8 comes with the C library on Debian; a system without it has one of these instead.
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "es_ES.UTF-8"})
        if (std::setlocale(LC_CTYPE, name))
            return;
}

} // namespace fb::detail
